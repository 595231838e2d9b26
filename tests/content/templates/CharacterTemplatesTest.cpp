/*
 * Tests the character prefabs as the game uses them: ids and genders, body size and stance,
 * animator parameters and avatar pictures. The prefabs are made once and shared by the tests,
 * while each figure is instantiated in a fresh engine, so no figure sees another's objects. Size
 * and direction are measured in world space on a figure left where Instantiate puts it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/templates/CharacterTemplates.h"
#include "platform/anim/FigureRig.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/world/Engine.h"
#include "run/Character.h"
#include "support/LogCapture.h"

namespace {

using MyGame::Character;
using Platform::Engine;
using Platform::GameObject;

// Built on the first call and kept until the program ends, so the tests must treat the prefabs as
// read-only.
const std::vector<Platform::Prefab>& Prefabs() {
    static const std::vector<Platform::Prefab> prefabs = MyGame::MakeCharacterPrefabs();
    return prefabs;
}

// The world-space box of every mesh vertex below the object.
Platform::Bounds WorldBounds(const GameObject& root) {
    std::vector<Platform::MeshFilter*> filters;
    root.GetComponentsInChildren(filters);
    // The box starts inside out, so the first vertex sets both corners. With no vertices it stays
    // that way, min at 1e9 and max at -1e9, and fails the size checks.
    Platform::Bounds box{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (const Platform::MeshFilter* filter : filters)
        for (const glm::vec3& v : filter->GetMesh()->vertices) {
            // Vertices are stored relative to their own part; without this transform all parts
            // would be measured as if they lay at the origin.
            const glm::vec3 w = filter->GetTransform().TransformPoint(v);
            box.min = glm::min(box.min, w);
            box.max = glm::max(box.max, w);
        }
    return box;
}

TEST(CharacterTemplates, EightFiguresWithIdsOneToEightAndBothGenders) {
    ASSERT_EQ(Prefabs().size(), 8u);
    std::set<int> ids;
    std::set<bool> genders;
    for (const Platform::Prefab& prefab : Prefabs()) {
        Engine engine;
        const Character* character = engine.Instantiate(prefab).GetComponent<Character>();
        ASSERT_NE(character, nullptr) << prefab.Name();
        ids.insert(character->CharacterId());
        genders.insert(character->Male);
    }
    // Together with the count of eight prefabs, equal sets also rule out an id used twice.
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(genders.size(), 2u);
}

TEST(CharacterTemplates, EveryFigureIsAboutOneUnitTallStandsOnTheGroundAndFacesForward) {
    for (const Platform::Prefab& prefab : Prefabs()) {
        SCOPED_TRACE(prefab.Name());
        // Capturing starts before the figure is made, so warnings from building it count as well
        // as those from driving it.
        Testing::LogCapture log;
        Engine engine;
        GameObject& figure = engine.Instantiate(prefab);
        const Character& character = *figure.GetComponent<Character>();

        // Every body part is drawn; the body casts the shadow blob.
        std::vector<Platform::MeshFilter*> filters;
        figure.GetComponentsInChildren(filters);
        ASSERT_GE(filters.size(), 10u);
        for (const Platform::MeshFilter* filter : filters) {
            EXPECT_TRUE(filter->GetMesh() && !filter->GetMesh()->vertices.empty()) << filter->Name();
            const auto* renderer = filter->GetGameObject().GetComponent<Platform::MeshRenderer>();
            ASSERT_NE(renderer, nullptr) << filter->Name();
            EXPECT_NE(renderer->MaterialFor(0), nullptr) << filter->Name();
        }
        // The character's own list must cover each drawn part; a part left out would be missed by
        // code that goes through that list.
        EXPECT_EQ(character.Renderers().size(), filters.size());
        const Platform::Transform* body = figure.GetTransform().Find("Hips")->Find("Body");
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->GetGameObject().GetComponent<Platform::MeshRenderer>()->castShadow);

        const Platform::Bounds box = WorldBounds(figure);
        // The feet may be off the ground by 0.02 at most, while the top must lie between 0.95 and
        // 1.2.
        EXPECT_NEAR(box.min.y, 0.0f, 0.02f);
        EXPECT_GT(box.max.y, 0.95f);
        EXPECT_LT(box.max.y, 1.2f);
        EXPECT_LT(box.Size().x, 0.6f);

        // The eyes look along +Z; the trail slot sits on the upper back.
        const Platform::Transform* eye = figure.GetTransform().Find("Hips")->Find("Neck")->Find("EyeLeft");
        ASSERT_NE(eye, nullptr);
        EXPECT_GT(eye->Position().z, 0.05f);
        const Platform::Transform* slot = character.TrailSlot();
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->IsChildOf(figure.GetTransform()));
        // Negative z is behind the figure, since the eyes are at positive z.
        EXPECT_LT(slot->Position().z, -0.05f);
        EXPECT_GT(slot->Position().y, 0.55f);
        EXPECT_LT(slot->Position().y, 0.85f);

        // The animator knows every parameter the game sets: driving them all logs nothing.
        ASSERT_NE(character.GetAnimator(), nullptr);
        ASSERT_NE(figure.GetComponent<Platform::FigureRig>(), nullptr);
        Character& driven = *figure.GetComponent<Character>();
        driven.SetRunning(true);
        driven.SetMoveSpeed(20.0f);
        driven.JumpUp();
        driven.JumpDown();
        driven.AfterJump();
        for (int place = 1; place <= 3; ++place)
            driven.Victory(place);
        // The calls above come before this single step, so the animator has to cope with all of
        // them pending at once.
        engine.Step(1.0f / 60);
        // Three places were announced, but each has a trigger of its own, so the one for third
        // place counts 1 and not 3.
        EXPECT_EQ(character.GetAnimator()->TriggerCount("Victory3"), 1);
        EXPECT_EQ(log.Count(Platform::Debug::Level::Warning), 0);
    }
}

TEST(CharacterTemplates, AvatarsAreRoundBadgesThatTellTheFiguresApart) {
    std::vector<std::shared_ptr<Platform::Texture>> avatars;
    for (const Platform::Prefab& prefab : Prefabs()) {
        Engine engine;
        const auto& avatar = engine.Instantiate(prefab).GetComponent<Character>()->Avatar();
        ASSERT_TRUE(avatar) << prefab.Name();
        EXPECT_EQ(avatar->Width(), 128);
        EXPECT_EQ(avatar->Height(), 128);
        EXPECT_EQ(avatar->GetPixel(2, 2).a, 0.0f) << "the corners are outside the badge";
        EXPECT_EQ(avatar->GetPixel(64, 64).a, 1.0f);
        // The copied shared pointer keeps the texture alive after this round's engine and figure
        // are gone, as the comparison below needs all of them.
        avatars.push_back(avatar);
    }
    // Seen at 64 px, every pair differs clearly: compare 2 x 2 averages.
    const auto difference = [](const Platform::Texture& a, const Platform::Texture& b) {
        float total = 0.0f;
        for (int y = 0; y < 128; y += 2)
            for (int x = 0; x < 128; x += 2) {
                glm::vec4 sa(0.0f), sb(0.0f);
                // Walks a block of four pixels: d % 2 gives the columns 0, 1, 0, 1 and d / 2 the
                // rows 0, 0, 1, 1.
                for (int d = 0; d < 4; ++d) {
                    sa += a.GetPixel(x + d % 2, y + d / 2);
                    sb += b.GetPixel(x + d % 2, y + d / 2);
                }
                // Both sums hold four pixels, so a quarter of their difference is the difference
                // of the averages. Sums of 4.0 and 2.0 in a channel give 0.5.
                const glm::vec4 delta = glm::abs(sa - sb) * 0.25f;
                total += delta.r + delta.g + delta.b;
            }
        // The mean over the 64 x 64 blocks, with red, green and blue added up and alpha left out.
        // If a quarter of the blocks differ by 0.4 and the rest match, the result is 0.1, which is
        // just too little.
        return total / (64.0f * 64.0f);
    };
    // Starting j after i takes each pair once; a badge compared with itself would give 0 and fail.
    for (std::size_t i = 0; i < avatars.size(); ++i)
        for (std::size_t j = i + 1; j < avatars.size(); ++j)
            EXPECT_GT(difference(*avatars[i], *avatars[j]), 0.1f) << i + 1 << " and " << j + 1;
}

} // namespace
