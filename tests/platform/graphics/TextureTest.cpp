/*
 * Checks textures whose picture is drawn late, by a painter function that waits until the pixels
 * are first needed. One table runs each kind of access on a new texture and expects a single run
 * of the painter. The other tests cover moving a texture that still waits for its painter, and the
 * cases in which a painter is refused.
 */
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/graphics/Texture.h"
#include "support/ThrownMessage.h"

using namespace Platform;

namespace {

// A 2x2 texture whose painter counts its runs and writes one red pixel over the white it was made with.
struct Painted {
    int runs = 0;
    Texture texture{2, 2, "Dot"};

    Painted() {
        // The painter keeps a pointer to this object for its counter, so the object must stay
        // alive and in place until the painter has run. It draws through its argument, which lets
        // it work on a texture that has since been moved.
        texture.PaintOnFirstUse([this](Texture& drawn) {
            ++runs;
            drawn.SetPixel(1, 0, {1.0f, 0.0f, 0.0f, 1.0f});
        });
    }
};

} // namespace

// Whatever touches the pixels first finds the picture drawn, exactly once; nothing else draws it.
TEST(Texture, APainterRunsOnceBeforeTheFirstUseOfThePixels) {
    const std::string png = (std::filesystem::temp_directory_path() / "streakline-texture-test.png").string();
    struct Use {
        const char* what;
        std::function<void(Texture&)> use;
    };
    // Byte 4 is the red of pixel (1, 0): one pixel of four bytes comes before it.
    const Use uses[] = {
        {"read", [](Texture& t) { EXPECT_EQ(t.Pixels()[4], 255u); }},
        {"one pixel read", [](Texture& t) { EXPECT_EQ(t.GetPixel(1, 0), glm::vec4(1, 0, 0, 1)); }},
        {"written over", [](Texture& t) { t.SetPixel(0, 0, glm::vec4(0.0f)); }},
        {"written in place", [](Texture& t) { t.MutablePixels()[0] = 0; }},
        {"copied", [](Texture& t) { EXPECT_EQ(Texture(t).GetPixel(1, 0), glm::vec4(1, 0, 0, 1)); }},
        {"assigned",
         [](Texture& t) {
             Texture other(1, 1);
             other = t;
             EXPECT_EQ(other.GetPixel(1, 0), glm::vec4(1, 0, 0, 1));
         }},
        {"saved", [&](Texture& t) { t.WritePng(png); }},
    };
    for (const Use& use : uses) {
        Painted painted;
        // Asking for the size, version or painted state does not count as a use.
        EXPECT_FALSE(painted.texture.Painted()) << use.what;
        EXPECT_EQ(painted.texture.Width(), 2) << use.what;
        EXPECT_EQ(painted.texture.Version(), 0u) << use.what;
        EXPECT_EQ(painted.runs, 0) << use.what;
        use.use(painted.texture);
        EXPECT_EQ(painted.runs, 1) << use.what;
        EXPECT_TRUE(painted.texture.Painted()) << use.what;
        EXPECT_GT(painted.texture.Version(), 0u) << use.what;
        // The red pixel is there under any later write, and the painter never runs again.
        EXPECT_EQ(painted.texture.Pixels()[4], 255u) << use.what;
        // Green is 0 only where the painter wrote; the white underneath would give 255.
        EXPECT_EQ(painted.texture.Pixels()[5], 0u) << use.what;
        EXPECT_EQ(painted.runs, 1) << use.what;
    }
    std::remove(png.c_str());
}

// A moved texture takes its painter along.
TEST(Texture, AMovedTextureTakesItsPainterAlong) {
    Painted painted;
    // The move itself must not draw. The count still goes up in the original object, which
    // outlives the run.
    Texture moved = std::move(painted.texture);
    EXPECT_EQ(painted.runs, 0);
    EXPECT_EQ(moved.GetPixel(1, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(painted.runs, 1);
}

TEST(Texture, APainterIsRefusedWhenEmptyOrWhenThePixelsWereTouched) {
    Texture touched(2, 2, "Touched");
    touched.SetPixel(0, 0, glm::vec4(0.0f));
    EXPECT_NE(Testing::ThrownMessage([&] { touched.PaintOnFirstUse([](Texture&) {}); }).find("Touched"),
              std::string::npos);
    Texture waiting(2, 2, "Waiting");
    // Nothing has touched these pixels yet, but a painter already waits, so a second one is
    // refused too.
    waiting.PaintOnFirstUse([](Texture&) {});
    EXPECT_NE(Testing::ThrownMessage([&] { waiting.PaintOnFirstUse([](Texture&) {}); }).find("Waiting"),
              std::string::npos);
    Texture empty(2, 2, "Empty");
    EXPECT_NE(Testing::ThrownMessage([&] { empty.PaintOnFirstUse(nullptr); }).find("Empty"),
              std::string::npos);
}
