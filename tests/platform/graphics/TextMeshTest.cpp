#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/Error.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/TextMesh.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "support/AllocationCounter.h"
#include "support/ThrownMessage.h"

using namespace Platform;

namespace {

// Three cells of 20 x 40 pixels: glyph cells are half as wide as they are tall.
std::shared_ptr<const GlyphStrip> Strip() {
    auto strip = std::make_shared<GlyphStrip>();
    strip->texture = std::make_shared<Texture>(60, 40);
    strip->characters = "01m";
    strip->advances = {0.8f, 0.5f, 1.0f};
    return strip;
}

class TextMeshTest : public ::testing::Test {
protected:
    TextMeshTest() : label(engine.CreateObject("Label").AddComponent<TextMesh>()) {
        label.Configure(Strip(), 4, 2.0f); // cells 1 wide, 2 tall
    }

    // The quad of one glyph slot.
    glm::vec3 Corner(std::size_t slot, std::size_t corner) const {
        return label.GetMesh()->vertices[slot * 4 + corner];
    }

    Engine engine;
    TextMesh& label;
};

} // namespace

TEST_F(TextMeshTest, ALineIsCentredWithEachGlyphOnItsCell) {
    ASSERT_EQ(label.GetGameObject().GetComponent<MeshFilter>()->GetMesh(), label.GetMesh());
    label.SetText("10m");
    EXPECT_EQ(label.Text(), "10m");
    EXPECT_FLOAT_EQ(label.Width(), 0.5f + 0.8f + 1.0f);
    const Mesh& mesh = *label.GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 16u);
    ASSERT_EQ(mesh.subMeshes.at(0).size(), 24u);
    // '1' takes [-1.15, -0.65]; its cell, one wide, is centred on that.
    EXPECT_NEAR(Corner(0, 0).x, -0.9f - 0.5f, 1e-5f);
    EXPECT_NEAR(Corner(0, 2).x, -0.9f + 0.5f, 1e-5f);
    EXPECT_NEAR(Corner(0, 0).y, -1.0f, 1e-5f);
    EXPECT_NEAR(Corner(0, 2).y, 1.0f, 1e-5f);
    // 'm' ends the line at +1.15.
    EXPECT_NEAR(0.5f * (Corner(2, 0).x + Corner(2, 2).x), 1.15f - 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.uv[0].x, 1.0f / 3.0f, 1e-5f); // '1' is the second cell
    EXPECT_NEAR(mesh.uv[2].x, 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(mesh.uv[2].y, 1.0f, 1e-5f);
    EXPECT_EQ(mesh.normals[0], glm::vec3(0, 0, -1));
    // The slot left over shows nothing.
    EXPECT_EQ(Corner(3, 0), Corner(3, 2));

    // A character the strip lacks leaves a blank one cell wide.
    label.SetText("1?1");
    EXPECT_FLOAT_EQ(label.Width(), 0.5f + 1.0f + 0.5f);
    EXPECT_EQ(Corner(1, 0), Corner(1, 2));
}

TEST_F(TextMeshTest, NewTextRewritesTheMeshInPlaceWithoutAllocating) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    label.SetText("0");
    const std::uint64_t version = label.GetMesh()->Version();
    Testing::AllocationCounter counter;
    counter.Start();
    label.SetText("100m");
    label.SetText("1m");
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_GT(label.GetMesh()->Version(), version);
}

// A marker sets its text every frame: the same text leaves the mesh and its version alone, and a
// configured label shows its empty line from the start.
TEST_F(TextMeshTest, TheSameTextAgainLeavesTheMeshAlone) {
    const std::uint64_t empty = label.GetMesh()->Version();
    EXPECT_GT(empty, 0u);
    label.SetText("");
    EXPECT_EQ(label.GetMesh()->Version(), empty);
    label.SetText("10m");
    const std::uint64_t shown = label.GetMesh()->Version();
    EXPECT_GT(shown, empty);
    const std::string same = "10m";
    label.SetText(same);
    EXPECT_EQ(label.GetMesh()->Version(), shown);
    label.SetText("11m");
    EXPECT_GT(label.GetMesh()->Version(), shown);
    EXPECT_EQ(label.Text(), "11m");

    // Configured again, the label lays out its empty line afresh.
    label.Configure(Strip(), 4, 2.0f);
    const std::uint64_t again = label.GetMesh()->Version();
    EXPECT_GT(again, 0u);
    label.SetText("11m");
    EXPECT_GT(label.GetMesh()->Version(), again);
}

TEST_F(TextMeshTest, TextLongerThanTheRoomOrABrokenSetUpIsRefused) {
    label.SetText("11");
    EXPECT_NE(Testing::ThrownMessage([&] { label.SetText("1000m"); }).find("1000m"), std::string::npos);
    EXPECT_EQ(label.Text(), "11"); // unchanged

    TextMesh& bare = engine.CreateObject("Bare").AddComponent<TextMesh>();
    EXPECT_THROW(bare.SetText("1"), Error);
    auto uneven = std::make_shared<GlyphStrip>(*Strip());
    uneven->advances.pop_back();
    EXPECT_THROW(bare.Configure(uneven, 4, 1.0f), Error);
    EXPECT_THROW(bare.Configure(Strip(), 0, 1.0f), Error);
    EXPECT_THROW(bare.Configure(Strip(), 4, 0.0f), Error);
}
