#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "content/StreaklineGame.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/io/DataFolder.h"
#include "support/TempDir.h"

// A run nobody draws skips the drawing-only work (trail ribbons, figure poses, the world's dressing)
// and plays exactly the same game: a keen player's first minutes, through whole races, end in the same
// report either way.
TEST(Session, ARunNobodyDrawsPlaysTheSameGameWithoutTheDrawingOnlyWork) {
    std::string reports[2];
    std::size_t ribbonPoints[2] = {0, 0};
    for (const bool presenting : {true, false}) {
        Testing::TempDir data;
        Session::Options options;
        options.dataDir = data.Path();
        options.seed = 1;
        options.tapsPerSecond = 4.0;
        options.autoBuy = true;
        options.presenting = presenting;
        Session session(options, std::make_unique<MyGame::StreaklineGame>());
        session.Boot();
        EXPECT_EQ(session.Engine().Presenting(), presenting);
        for (int frame = 0; frame < 60 * 340; ++frame) {
            session.Step();
            std::vector<Platform::TrailRenderer*> trails;
            session.Engine().FindObjectsOfType(trails);
            for (const Platform::TrailRenderer* trail : trails)
                ribbonPoints[presenting] += trail->PointCount();
        }
        session.Quit();
        reports[presenting] = session.Report().dump();
        Platform::DataFolder::SetOverride({});
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_GE(nlohmann::json::parse(reports[1])["lastRace"]["races"].get<int>(), 1) << reports[1];
    EXPECT_GT(ribbonPoints[1], 0u);
    EXPECT_EQ(ribbonPoints[0], 0u);
}

// A run that never leaves the main mode reports it: the state is looked up, not only asked of a
// controller some earlier call happened to reach.
TEST(Session, AReportFromTheMainModeNamesIt) {
    Testing::TempDir data;
    Session::Options options;
    options.dataDir = data.Path();
    options.seed = 1;
    Session session(options, std::make_unique<MyGame::StreaklineGame>());
    session.Boot();
    for (int frame = 0; frame < 90; ++frame)
        session.Step();
    EXPECT_EQ(session.Report()["state"], "Main");
    session.Quit();
    Platform::DataFolder::SetOverride({});
}
