/*
 * Runs a speed item in a small engine and checks its worth, its art, how it grows, rises and
 * spins, and whom it tells when a racer touches it. The Item fixture wires the object to a
 * renderer and a mesh slot and gives the kinds their art. The animation tests then call Show, step
 * the engine by whole frames and read the scale and height back from the transform.
 */
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "geometry/SpeedItem.h"
#include "geometry/SpeedItemCollector.h"
#include "geometry/SpeedItemKinds.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "support/ThrownMessage.h"

namespace {

using MyGame::SpeedItem;

constexpr float Frame = 1.0f / 60.0f;

// An item drawn by a renderer and a mesh slot, and the race's kinds, each with its own mesh and material.
struct Item {
    // The body can use the engine although it is declared further down, because members are
    // initialised before the constructor's body runs.
    Item() {
        Platform::GameObject& object = engine.CreateObject("SpeedItem");
        renderer = &object.AddComponent<Platform::MeshRenderer>();
        filter = &object.AddComponent<Platform::MeshFilter>();
        item = &object.AddComponent<SpeedItem>();
        item->SetRenderer(renderer);
        item->SetMeshFilter(filter);
    }
    // Rounding matters because the quotient may land just under a whole number: 0.3 seconds has to
    // give 18 steps, where cutting off the fraction could give 17.
    void StepFor(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / Frame)); i < n; ++i)
            engine.Step(Frame);
    }
    float Scale() const { return item->GetTransform().LocalScale().x; }
    float Height() const { return item->GetTransform().LocalPosition().y; }

    Platform::Engine engine;
    // Each kind gets a mesh and material of its own, so comparing pointers is enough to tell which
    // kind's art is on the object.
    const MyGame::SpeedItemKinds kinds =
        MyGame::SpeedItemKinds::Standard().Dressed([](MyGame::SpeedItemKind& kind) {
            kind.mesh = std::make_shared<Platform::Mesh>();
            kind.material = std::make_shared<Platform::Material>();
        });
    // These references point into the table above, so kinds has to stay declared before them.
    const MyGame::SpeedItemKind& yellow = kinds.Rows().at(0);
    const MyGame::SpeedItemKind& blue = kinds.Rows().at(1);
    Platform::MeshRenderer* renderer = nullptr;
    Platform::MeshFilter* filter = nullptr;
    SpeedItem* item = nullptr;
};

TEST(SpeedItemTest, ABlueItemIsWorthMoreAndPopsUpOverTwiceItsDuration) {
    Item it;
    EXPECT_FLOAT_EQ(it.item->Value(), 0.1f) << "a copy never shown is worth a yellow item";
    it.item->Show(it.blue);
    EXPECT_FLOAT_EQ(it.item->Value(), 0.2f);
    EXPECT_EQ(it.item->Kind(), &it.blue);
    EXPECT_EQ(it.renderer->Materials().at(0), it.blue.material);
    EXPECT_EQ(it.filter->GetMesh(), it.blue.mesh);
    // Show itself brings the scale to zero, before a single step has run.
    EXPECT_EQ(it.Scale(), 0.0f);
    // The two stages follow each other: 18 steps bring the item to full size while it is still on
    // the ground, and 18 more lift it to 0.2.
    it.StepFor(0.3f);
    EXPECT_FLOAT_EQ(it.Scale(), 1.0f);
    EXPECT_FLOAT_EQ(it.Height(), 0.0f);
    it.StepFor(0.3f);
    EXPECT_FLOAT_EQ(it.Height(), 0.2f);
}

TEST(SpeedItemTest, AYellowItemWaitsOutItsDelayBeforeGrowing) {
    Item it;
    // The duration is 0.25 seconds and the delay 1 second. After 59 steps nothing has grown, after
    // 75 (1.25 seconds) the item is full size, and after 90 (1.5 seconds) it has risen.
    it.item->Show(it.yellow, 0.25f, 1.0f);
    // Worth and art are in place during the delay, while the item is still too small to see.
    EXPECT_FLOAT_EQ(it.item->Value(), 0.1f);
    EXPECT_EQ(it.renderer->Materials().at(0), it.yellow.material);
    EXPECT_EQ(it.filter->GetMesh(), it.yellow.mesh);
    it.StepFor(1.0f - Frame);
    EXPECT_EQ(it.Scale(), 0.0f);
    it.StepFor(0.25f + Frame);
    EXPECT_FLOAT_EQ(it.Scale(), 1.0f);
    it.StepFor(0.25f);
    EXPECT_FLOAT_EQ(it.Height(), 0.2f);
}

// A drawn item cannot show a kind the content has not given its art: it says which kind, and keeps what
// it was.
TEST(SpeedItemTest, AKindWithoutItsArtFailsNamingTheKind) {
    Item it;
    it.item->Show(it.yellow);
    // The standard table is used here without Dressed, so this kind has a name and a value but no
    // mesh or material.
    const MyGame::SpeedItemKind& bare = MyGame::SpeedItemKinds::Standard().Rows().at(1);
    EXPECT_NE(Testing::ThrownMessage([&] { it.item->Show(bare); }).find("'Blue'"), std::string::npos);
    // The refusal has to come before anything is changed, or the item would be left half one kind
    // and half the other.
    EXPECT_EQ(it.item->Kind(), &it.yellow);
    EXPECT_FLOAT_EQ(it.item->Value(), 0.1f);
}

TEST(SpeedItemTest, ItSpinsAQuarterTurnASecondAtAnyFrameRate) {
    // The rates take 30, 60 and 144 steps to cover the same second, so a turn counted per frame
    // and not per elapsed time would fail. The tolerance leaves room for rounding that adds up
    // over the steps.
    for (const float frame : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        Item it;
        const int frames = static_cast<int>(std::lround(1.0f / frame));
        for (int i = 0; i < frames; ++i)
            it.engine.Step(frame);
        // A quarter turn about y takes +z to +x.
        const glm::vec3 forward = it.item->GetTransform().Forward();
        EXPECT_NEAR(forward.x, 1.0f, 1e-3f) << frame;
        EXPECT_NEAR(forward.z, 0.0f, 1e-3f) << frame;
    }
}

using Touches = std::vector<std::pair<SpeedItem*, Platform::GameObject*>>;

// A race that writes down each body it hears of.
class TouchLog : public MyGame::SpeedItemCollector {
public:
    explicit TouchLog(Touches& heard) : m_Heard(heard) {}
    void OnSpeedItemTouched(SpeedItem& item, Platform::GameObject& body) override {
        m_Heard.push_back({&item, &body});
    }

private:
    // The list belongs to the test, so it can still be read after the race object and this
    // component are destroyed.
    Touches& m_Heard;
};

// An item on a trigger volume tells its collector of a racer's body (tag "Player") standing on it, of no
// other body, and nobody once the collector is gone.
TEST(SpeedItemTest, ItTellsItsCollectorOfARacersBodyOnlyWhileTheCollectorLives) {
    Item it;
    Platform::Collider& volume = it.item->GetGameObject().AddComponent<Platform::Collider>();
    // No object here is moved from where it was created, so the bodies' capsules overlap this
    // sphere from the start.
    volume.SetSphere({0, 0.3f, 0}, 0.4f);
    volume.SetTrigger(true);
    Platform::GameObject& race = it.engine.CreateObject("Race");
    Touches heard;
    it.item->SetCollector(&race.AddComponent<TouchLog>(heard));
    const auto body = [&](const char* name, const char* tag) -> Platform::GameObject& {
        Platform::GameObject& object = it.engine.CreateObject(name);
        object.SetTag(tag);
        object.AddComponent<Platform::CharacterMover>().SetCapsule({0, 0.5f, 0}, 0.3f, 1.0f);
        return object;
    };
    Platform::GameObject& racer = body("Racer", "Player");
    // The prop has the same capsule in the same place as the racer; only its tag keeps it out of
    // the list.
    body("Prop", "Untagged");
    it.engine.Step(Frame);
    EXPECT_EQ(heard, (Touches{{it.item, &racer}}));

    // The race is destroyed and a step run before the late racer appears, so that racer enters the
    // volume with no collector left to tell. The count therefore stays at one.
    it.engine.Destroy(race);
    it.engine.Step(Frame);
    body("Late racer", "Player");
    it.StepFor(0.1f);
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace
