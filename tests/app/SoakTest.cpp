/*
 * Drives an in-process session with the soak player, turns each violation it recorded into a test
 * failure, then checks that enough levels, purchases and bag visits happened for the run to mean
 * something.
 */
#include <gtest/gtest.h>

#include "app/Session.h"
#include "app/Soak.h"
#include "content/StreaklineGame.h"
#include "support/TempDir.h"

// Ten minutes of restless play: the long soak (scripts/soak.sh) runs the same player for hours.
TEST(Soak, TenMinutesOfRestlessPlayKeepTheGameWhole) {
    Testing::TempDir data;
    Session::Options options;
    options.dataDir = data.Path();
    options.seed = 11;
    options.autoNext = false;
    Session session(options, std::make_unique<MyGame::StreaklineGame>());
    session.Boot();
    Soak soak(session, 11);
    const Soak::Result& result = soak.Run(600.0);
    for (const std::string& violation : result.violations)
        ADD_FAILURE() << violation;
    // 600 s at 60 frames a second makes 36000.
    EXPECT_EQ(result.frames, 600 * 60) << "as many frames as the plain run of the same length";
    EXPECT_GE(result.levelsCompleted, 3);
    EXPECT_GE(result.purchases, 2);
    EXPECT_GE(result.bagVisits, 3);
    session.Quit();
}
