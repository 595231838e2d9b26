#include "content/layouts/CompetitionHudLayout.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/templates/CharacterTemplates.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "run/Character.h"
#include "run/CompetitionPlayer.h"
#include "ui/competition/RaceHudScene.h"
#include "ui/competition/UICompetitionMiniMap.h"
#include "ui/competition/UICompetitionResult.h"
#include "ui/competition/UICompetitionTop3.h"

namespace {

using Platform::Rect;

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// In both orientations every part of the results screen and of the mini-map is on screen, the results'
// parts do not cover each other, and the claim button is a full touch target in the bottom third.
TEST(CompetitionHudLayoutTest, ScreensFitLandscapeAndPortrait) {
    struct Case {
        int width, height;
    };
    for (const Case c :
         {Case{1280, 720}, Case{720, 1280}, Case{1920, 1080}, Case{1080, 2340}, Case{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Testing::RaceHudScene scene(c.width, c.height);
        const Rect screen{0.0f, 0.0f, static_cast<float>(c.width), static_cast<float>(c.height)};
        const Platform::Transform& result = scene.hud.result->GetTransform();

        std::vector<std::string> parts{"MoneyPanel", "Place1",      "Place2",    "Place3",
                                       "RankItem4",  "RankItem5",   "RankItem6", "RankItem7",
                                       "RankItem8",  "RewardPanel", "ClaimGroup"};
        std::vector<Rect> rects;
        for (const std::string& name : parts) {
            const Platform::Transform* part = result.Find(name);
            if (!part) // the podium places and the rows sit one level down
                for (const Platform::Transform* child : result.Children())
                    if ((part = child->Find(name)))
                        break;
            ASSERT_NE(part, nullptr) << name;
            rects.push_back(part->As<Platform::RectTransform>()->ScreenRect());
            EXPECT_TRUE(Inside(rects.back(), screen)) << name;
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << parts[i] << " and " << parts[j];

        const Rect claim = rects.back();
        const float unit =
            std::sqrt(static_cast<float>(c.width) / 1280.0f * static_cast<float>(c.height) / 720.0f);
        EXPECT_GE(claim.width, 96.0f * unit);
        EXPECT_GE(claim.height, 96.0f * unit);
        EXPECT_GE(claim.y, screen.height * 2.0f / 3.0f);

        const Platform::Transform& map = scene.hud.miniMap->GetTransform();
        EXPECT_TRUE(Inside(map.As<Platform::RectTransform>()->ScreenRect(), screen));
        EXPECT_TRUE(Inside(map.Find("MaxDistanceText")->As<Platform::RectTransform>()->ScreenRect(), screen));
        EXPECT_TRUE(Inside(map.Find("Flag")->As<Platform::RectTransform>()->ScreenRect(), screen));
    }
}

// Every figure in each place's victory pose, as its podium camera films it, stands whole inside the part
// of the picture its window shows and fills two thirds of the window's height or more, in both orientations.
TEST(CompetitionHudLayoutTest, EachPodiumWindowFramesItsRacerInItsVictoryPose) {
    const std::vector<Platform::Prefab> figures = MyGame::MakeCharacterPrefabs();
    for (const glm::ivec2& screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        Testing::RaceHudScene scene(screen.x, screen.y);
        Platform::Engine& engine = scene.Engine();
        const MyGame::UICompetitionTop3& podium = *scene.hud.result->CompetitionTop3();
        for (const Platform::Prefab& prefab : figures) {
            for (int place = 1; place <= 3; ++place) {
                SCOPED_TRACE(prefab.Name() + " in place " + std::to_string(place) + " at " +
                             std::to_string(screen.x) + "x" + std::to_string(screen.y));
                const Platform::RawImage& window = *podium.PodiumImage(place);
                Platform::GameObject& racerObject = engine.CreateObject("Racer");
                MyGame::CompetitionPlayer& racer = racerObject.AddComponent<MyGame::CompetitionPlayer>();
                MyGame::Character& character = *engine.Instantiate(prefab).GetComponent<MyGame::Character>();
                racer.SetUpCharacter(character);
                racer.SetUpRenderTexture(*window.Texture(), 10 + place - 1);
                racer.Victory(place);
                scene.Run(1.5f);

                const Platform::Camera& camera = *racer.PodiumCamera();
                const float width = static_cast<float>(window.Texture()->Width());
                const float height = static_cast<float>(window.Texture()->Height());
                glm::vec2 low(1e9f), high(-1e9f);
                std::vector<Platform::MeshFilter*> parts;
                character.GetGameObject().GetComponentsInChildren(parts);
                for (const Platform::MeshFilter* part : parts)
                    for (const glm::vec3& vertex : part->GetMesh()->vertices) {
                        const glm::vec3 pixel = camera.WorldToScreenPoint(
                            part->GetTransform().TransformPoint(vertex), width, height);
                        const glm::vec2 uv(pixel.x / width, pixel.y / height);
                        low = glm::min(low, uv);
                        high = glm::max(high, uv);
                    }
                const Platform::Rect shown = window.UVRect();
                EXPECT_GT(low.x, shown.x);
                EXPECT_LT(high.x, shown.x + shown.width);
                EXPECT_GT(low.y, shown.y);
                EXPECT_LT(high.y, shown.y + shown.height);
                EXPECT_GT((high.y - low.y) / shown.height, 0.65f);
                engine.Destroy(racerObject);
                scene.Step();
            }
        }
    }
}

} // namespace
