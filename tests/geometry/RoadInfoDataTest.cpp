/*
 * Checks that a road look hands back what it was given, and that sizes a road cannot use are
 * refused on construction.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "geometry/RoadInfoData.h"
#include "platform/base/Error.h"

using MyGame::RoadInfoData;

TEST(RoadInfoData, KeepsItsLook) {
    const auto texture = std::make_shared<Platform::Texture>(2, 2);
    // Thickness 0 is still allowed, whereas unit length has to be above zero because the path's
    // length is divided by it.
    RoadInfoData look(texture, 5.0f, 0.0f);
    EXPECT_EQ(look.RoadTexture(), texture);
    EXPECT_EQ(look.UnitLength(), 5.0f);
    EXPECT_EQ(look.Thickness(), 0.0f);
    look.SetThickness(0.3f);
    EXPECT_EQ(look.Thickness(), 0.3f);
}

TEST(RoadInfoData, RejectsLengthsThatCannotTileOrThicknessBelowZero) {
    struct Case {
        float unitLength;
        float thickness;
        const char* message;
    };
    // NaN and infinity have their own cases because neither is below zero: a check for negative
    // values alone would accept both.
    const Case cases[]{
        {0.0f, 0.1f, "UnitLength 0 is not a positive length"},
        {-2.0f, 0.1f, "UnitLength -2"},
        {std::nanf(""), 0.1f, "UnitLength nan"},
        {1.0f, -0.1f, "Thickness -0.1 is below zero"},
        {1.0f, INFINITY, "Thickness inf"},
    };
    for (const Case& c : cases) {
        try {
            RoadInfoData(nullptr, c.unitLength, c.thickness);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Platform::Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}
