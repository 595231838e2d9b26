#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "flow/GameMain.h"
#include "platform/graphics/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "support/TempDir.h"
#include "ui/competition/RaceHudScene.h"
#include "ui/competition/UICompetitionResult.h"
#include "ui/main/MainHudSession.h"

namespace {

// Relative luminance of an sRGB colour, as the contrast guidelines define it.
float Luminance(glm::vec3 color) {
    const auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

float Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The colours a text may stand on: its image's colour (under a button, its tint) times every opaque pixel of
// its picture under the text's line (the band of the font's size across the text's rectangle), laid over
// black and over white where it lets the world through.
std::vector<glm::vec3> BackingColors(const Platform::Image& image, const Platform::Text& text) {
    glm::vec4 tint = image.Color();
    if (const Platform::Button* button = image.GetGameObject().GetComponent<Platform::Button>())
        tint *= button->CurrentTint();
    std::vector<glm::vec4> faces;
    if (const Platform::Sprite& sprite = image.GetSprite(); sprite) {
        const Platform::Texture& texture = *sprite.texture;
        const Platform::Rect under = image.GetTransform().As<Platform::RectTransform>()->CanvasRect();
        const Platform::Rect line = text.GetTransform().As<Platform::RectTransform>()->CanvasRect();
        const float band = std::min(line.height, text.FontSize());
        const float bottom = line.y + 0.5f * (line.height - band);
        const auto column = [&](float x) {
            return std::clamp(
                static_cast<int>((x - under.x) / under.width * static_cast<float>(texture.Width())), 0,
                texture.Width() - 1);
        };
        // Picture rows run from the top.
        const auto row = [&](float y) {
            return std::clamp(static_cast<int>((1.0f - (y - under.y) / under.height) *
                                               static_cast<float>(texture.Height())),
                              0, texture.Height() - 1);
        };
        for (int y = row(bottom + band); y <= row(bottom); ++y)
            for (int x = column(line.x); x <= column(line.x + line.width); ++x)
                if (const glm::vec4 pixel = texture.GetPixel(x, y); pixel.a > 0.9f)
                    faces.push_back(tint * pixel);
    } else {
        faces.push_back(tint);
    }
    std::vector<glm::vec3> colors;
    for (const glm::vec4& face : faces)
        for (const glm::vec3& under : {glm::vec3(0.0f), glm::vec3(1.0f)})
            colors.push_back(glm::vec3(face) * face.a + under * (1.0f - face.a));
    return colors;
}

// Every label under the root, shown or not, reads at 4.5:1 at least: against its own outline where it has
// a solid one, otherwise against the nearest image under it that is not see-through.
void ExpectLegible(const Platform::Transform& root, int& checked) {
    for (const Platform::Transform* child : root.Children())
        ExpectLegible(*child, checked);
    const Platform::Text* text = root.GetGameObject().GetComponent<Platform::Text>();
    if (!text)
        return;
    ++checked;
    const glm::vec3 ink(text->Color());
    if (text->OutlineWidth() >= 2.0f && text->OutlineColor().a > 0.9f) {
        EXPECT_GE(Contrast(ink, glm::vec3(text->OutlineColor())), 4.5f) << root.GetGameObject().Name();
        return;
    }
    for (const Platform::Transform* under = &root; under; under = under->Parent()) {
        const Platform::Image* image = under->GetGameObject().GetComponent<Platform::Image>();
        if (!image || image->Color().a < 0.5f)
            continue;
        float worst = 100.0f;
        for (const glm::vec3& backing : BackingColors(*image, *text))
            worst = std::min(worst, Contrast(ink, backing));
        EXPECT_GE(worst, 4.5f) << "'" << text->GetText() << "' in " << root.GetGameObject().Name() << " on "
                               << under->GetGameObject().Name();
        return;
    }
    ADD_FAILURE() << root.GetGameObject().Name() << " has neither an outline nor anything under it";
}

// The race's screens, the results with an opponent's row and the player's among the ranks.
TEST(HudContrastTest, EveryRaceTextReadsOnItsBacking) {
    Testing::RaceHudScene scene;
    for (const char* name : {"Ace", "Bolt", "Comet", "Dash"})
        scene.AddRacer(name, false, 1000.0f);
    scene.AddRacer("You", true, 500.0f);
    for (const char* name : {"Flash", "Gale", "Hex"})
        scene.AddRacer(name, false, 100.0f);
    MyGame::UICompetitionResult& result = *scene.hud.result;
    result.Reset();
    result.SetUpPlayers(scene.racers);
    int checked = 0;
    ExpectLegible(scene.hud.mainCanvas->GetTransform(), checked);
    ExpectLegible(*result.GetTransform().Parent(), checked);
    EXPECT_GT(checked, 30);
}

// The main HUD, the bag with its trails and characters, the settings and the level-complete screen.
TEST(HudContrastTest, EveryMainTextReadsOnItsBacking) {
    const Testing::TempDir data;
    Testing::MainHudSession::WriteSave(data, {.money = 100});
    Testing::MainHudSession game(data);
    ASSERT_TRUE(game.RunUntil(
        [] {
            return MyGame::GameMain::Instance().HasState() &&
                   MyGame::GameMain::Instance().State() == MyGame::GameMain::States::Main;
        },
        5.0));
    game.Tap("BagButton");
    game.Run(0.6);
    // Every canvas, with the screens on it that are not shown now.
    std::vector<Platform::Canvas*> canvases;
    game.session->Engine().FindObjectsOfType(canvases);
    int checked = 0;
    for (const Platform::Canvas* canvas : canvases)
        ExpectLegible(canvas->GetTransform(), checked);
    EXPECT_GT(checked, 60);
}

} // namespace
