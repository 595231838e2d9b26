// The collision world's tests, in sections (each opens with a "// ---" line):
//   fixture            a component that logs its trigger calls, a world with a body and volumes
//   trigger volumes    entries and exits, volumes moved, resized, long, switched, the first touch
//   the box query      by layer, with what did not fit
//   the mover          sliding, corners, thin walls, walls switched off or changed
//   frames and shapes  allocation, parents and scale, the calls' place in the frame, kept shapes

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/world/Engine.h"
#include "support/AllocationCounter.h"

using namespace Platform;

// --- fixture

namespace {

// One step in seconds. A speed times this is the distance for one move: 6 units per second gives
// 0.1, and 9 gives 0.15.
constexpr float Frame = 1.0f / 60.0f;

// Writes every trigger call it hears as "<object>+<other object>" or "<object>-<other object>".
class TriggerLog : public Component {
public:
    // Keeps a reference, so the logs of one test share a list and their lines stand in the order
    // the calls came. The list has to outlive the calls made during the steps.
    explicit TriggerLog(std::vector<std::string>& log) : m_Log(log) {}
    // Switches the volume off when a body first touches it, as a collected item goes back to its pool.
    bool deactivateOnEnter = false;

protected:
    // The line is written before the volume goes off, so the entry that switches it off is still
    // recorded.
    void OnTriggerEnter(Collider& other) override {
        m_Log.push_back(Name() + "+" + other.Name());
        if (deactivateOnEnter)
            GetGameObject().SetActive(false);
    }
    void OnTriggerExit(Collider& other) override { m_Log.push_back(Name() + "-" + other.Name()); }

private:
    std::vector<std::string>& m_Log;
};

class PhysicsWorldTest : public ::testing::Test {
protected:
    // The capsule's centre sits 0.9 up and its height is 1.8, so the object's position is at the
    // body's feet. Bodies and volumes both get a log, which is why one meeting normally writes two
    // lines, "Item+Racer" and "Racer+Item".
    GameObject& Body(const std::string& name, glm::vec3 position, float radius = 0.4f) {
        GameObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<CharacterMover>().SetCapsule({0, 0.9f, 0}, radius, 1.8f);
        object.AddComponent<TriggerLog>(log);
        return object;
    }
    // The sphere rests on the ground, from y = 0 to 0.6. With the usual body radius of 0.4 the two
    // meet when they stand less than about 0.3 + 0.4 = 0.7 apart on the ground; the distances in
    // the tests are chosen around that number.
    GameObject& Volume(const std::string& name, glm::vec3 position, int layer = 0) {
        GameObject& object = engine.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        Collider& collider = object.AddComponent<Collider>();
        collider.SetSphere({0, 0.3f, 0}, 0.3f);
        collider.SetTrigger(true);
        object.AddComponent<TriggerLog>(log);
        return object;
    }
    // A collider that is not made a trigger, so it stops movers. It has no log, and the yaw turns
    // it about the vertical axis through its centre.
    GameObject& Wall(glm::vec3 center, glm::vec3 halfExtents, float yawDegrees = 0.0f) {
        GameObject& object = engine.CreateObject("Wall");
        object.GetTransform().SetPosition(center);
        object.GetTransform().SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        object.AddComponent<Collider>().SetBox({0, 0, 0}, halfExtents);
        return object;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(Frame);
    }

    Engine engine;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

} // namespace

// --- trigger volumes

TEST_F(PhysicsWorldTest, AVolumeIsEnteredOncePerEntryAndAgainAfterLeaving) {
    GameObject& racer = Body("Racer", {-3, 0, 0});
    Volume("Item", {0, 0, 0});
    CharacterMover& body = *racer.GetComponent<CharacterMover>();
    Run(1);
    EXPECT_TRUE(log.empty());

    // Walk across the item at 6 units per second, back, and across again.
    for (int leg = 0; leg < 3; ++leg) {
        const float direction = leg % 2 == 0 ? 1.0f : -1.0f;
        for (int i = 0; i < 60; ++i) {
            body.Move({direction * 6.0f * Frame, 0, 0});
            engine.Step(Frame);
        }
    }
    EXPECT_EQ(log, (Log{"Item+Racer", "Racer+Item", "Item-Racer", "Racer-Item", "Item+Racer", "Racer+Item",
                        "Item-Racer", "Racer-Item", "Item+Racer", "Racer+Item", "Item-Racer", "Racer-Item"}));
}

// Both stand at the origin for thirty steps. One pair of lines shows that an overlap that goes on
// is not reported again.
TEST_F(PhysicsWorldTest, ABodyStandingStillInsideIsToldOnlyOnce) {
    Body("Racer", {0, 0, 0});
    Volume("Area", {0, 0, 0});
    Run(30);
    EXPECT_EQ(log, (Log{"Area+Racer", "Racer+Area"}));
}

// A volume that moves between steps is met where it stands at the next step, whether or not anything
// read its shape in between (a box search does, as the AI's does every frame).
TEST(PhysicsWorldCases, AVolumeMovedBetweenStepsIsMetWhereItNowStands) {
    struct Case {
        const char* name;
        // A search reads the shapes after the move and before the step. The step must still notice
        // the move, though the new shape has already been seen by then.
        bool searchedBeforeTheStep;
        bool startsOnTheBody;
    };
    for (const Case& c :
         {Case{"moved onto the body", false, false}, Case{"moved onto it, then searched", true, false},
          Case{"moved off the body", false, true}, Case{"moved off it, then searched", true, true}}) {
        Engine engine;
        Log log;
        GameObject& racer = engine.CreateObject("Racer");
        racer.GetTransform().SetPosition({4, 0, 0});
        racer.AddComponent<CharacterMover>().SetCapsule({0, 0.9f, 0}, 0.4f, 1.8f);
        GameObject& item = engine.CreateObject("Item");
        // The racer stands at x = 4, so the volume starts either right on it or 8 units away, and
        // later swaps to the other of the two places.
        item.GetTransform().SetPosition({c.startsOnTheBody ? 4.0f : -4.0f, 0, 0});
        Collider& volume = item.AddComponent<Collider>();
        volume.SetSphere({0, 0.3f, 0}, 0.3f);
        volume.SetTrigger(true);
        item.AddComponent<TriggerLog>(log);
        // A few steps where it stands, so that the world settles on its volumes.
        for (int i = 0; i < 3; ++i)
            engine.Step(Frame);
        // Drops the entry written while settling in the cases that start on the body, so that what
        // follows holds only the effect of the move.
        log.clear();
        item.GetTransform().SetPosition({c.startsOnTheBody ? -4.0f : 4.0f, 0, 0});
        if (c.searchedBeforeTheStep) {
            Collider* found[4];
            // The box reaches 10 units each way and so takes in both places. The two hits are the
            // volume and the racer itself, as a mover is found by searches too.
            EXPECT_EQ(engine.Physics().OverlapBox({0, 0, 0}, {10, 10, 10}, found), 2u) << c.name;
        }
        engine.Step(Frame);
        // One line and not two, because the racer has no log in this test.
        EXPECT_EQ(log, (Log{c.startsOnTheBody ? "Item-Racer" : "Item+Racer"})) << c.name;
    }
}

// Volumes that swap places along a row between steps are met where they now stand, each by the body
// standing there, however far along the row they came from.
TEST_F(PhysicsWorldTest, VolumesThatSwapPlacesAlongARowAreMetWhereTheyNowStand) {
    // The items stand at x = 0, 2, 4 and so on up to 18. The racer at 7 is 1 unit from its
    // neighbours at 6 and 8, more than the 0.7 needed to touch, so the log starts empty.
    std::vector<GameObject*> items;
    for (int i = 0; i < 10; ++i)
        items.push_back(&Volume("Item" + std::to_string(i), {2.0f * static_cast<float>(i), 0, 0}));
    Body("Racer", {7, 0, 0});
    Run(2);
    EXPECT_TRUE(log.empty());
    // The first of the row to the racer, the last to where the first stood.
    items.front()->GetTransform().SetPosition({7, 0, 0});
    // The last item jumps from x = 18 past the whole row to -2, which reverses its order with the
    // others. An order along the row kept from the step before would be wrong here.
    items.back()->GetTransform().SetPosition({-2, 0, 0});
    Run(1);
    EXPECT_EQ(log, (Log{"Item0+Racer", "Racer+Item0"}));
    log.clear();
    items.front()->GetTransform().SetPosition({0, 0, 0});
    items.back()->GetTransform().SetPosition({7, 0, 0});
    Run(1);
    // One item arrives and another leaves within the same step: the entry is told before the exit,
    // whichever item was made first.
    EXPECT_EQ(log, (Log{"Item9+Racer", "Racer+Item9", "Item0-Racer", "Racer-Item0"}));
}

// A volume nudged along a row of them, keeping its place in their order, is met where it now stands:
// moved a little towards a body, or grown wider than any of them was.
TEST(PhysicsWorldCases, AVolumeNudgedAlongARowIsMetWhereItNowStands) {
    struct Case {
        const char* name;
        float bodyX;
        glm::vec3 itemAt;
        float itemScale;
    };
    for (const Case& c : {Case{"moved towards the body", 5.25f, {4.6f, 0, 0}, 1.0f},
                          Case{"grown towards the body", 5.2f, {4.0f, 0, 0}, 3.0f}}) {
        Engine engine;
        Log log;
        Transform* nudged = nullptr;
        for (int i = 0; i < 10; ++i) {
            GameObject& item = engine.CreateObject("Item" + std::to_string(i));
            if (i == 4)
                nudged = &item.GetTransform();
            item.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
            Collider& volume = item.AddComponent<Collider>();
            volume.SetSphere({0, 0.3f, 0}, 0.3f);
            volume.SetTrigger(true);
            item.AddComponent<TriggerLog>(log);
        }
        GameObject& racer = engine.CreateObject("Racer");
        racer.GetTransform().SetPosition({c.bodyX, 0, 0});
        racer.AddComponent<CharacterMover>().SetCapsule({0, 0.9f, 0}, 0.4f, 1.8f);
        for (int i = 0; i < 3; ++i)
            engine.Step(Frame);
        log.clear();
        nudged->SetPosition(c.itemAt);
        nudged->SetLocalScale(glm::vec3(c.itemScale));
        engine.Step(Frame);
        EXPECT_EQ(log, (Log{"Item4+Racer"})) << c.name;
    }
}

// A volume resized between steps is met at its new size: grown onto a body it is entered, shrunk off it
// it is left.
TEST_F(PhysicsWorldTest, AVolumeResizedBetweenStepsIsMetAtItsNewSize) {
    // Racer and item are 1.5 apart. The first radius reaches 0.3 + 0.4 = 0.7 and misses, the grown
    // one reaches 1.5 + 0.4 = 1.9 and touches, and the way back ends the overlap with an exit.
    Body("Racer", {4, 0, 0});
    Collider& volume = *Volume("Item", {2.5f, 0, 0}).GetComponent<Collider>();
    Run(3);
    EXPECT_TRUE(log.empty());
    volume.SetSphere({0, 0.3f, 0}, 1.5f);
    Run(1);
    EXPECT_EQ(log, (Log{"Item+Racer", "Racer+Item"}));
    log.clear();
    volume.SetSphere({0, 0.3f, 0}, 0.3f);
    Run(1);
    EXPECT_EQ(log, (Log{"Item-Racer", "Racer-Item"}));
}

// A long area among small items is met along all its length, by a body standing in it and by one that
// only passes through it within a move, wherever along it that happens.
TEST_F(PhysicsWorldTest, ALongAreaIsMetAlongAllItsLength) {
    GameObject& area = engine.CreateObject("Area");
    area.GetTransform().SetPosition({0, 1, 0});
    Collider& volume = area.AddComponent<Collider>();
    // The area spans x from -20 to 20 but z only from -0.5 to 0.5. The small items stand along z =
    // 3, out of reach of the passing bodies, which end at z = 2.
    volume.SetBox({0, 0, 0}, {20, 1, 0.5f});
    volume.SetTrigger(true);
    area.AddComponent<TriggerLog>(log);
    for (int i = 0; i < 20; ++i)
        Volume("Item" + std::to_string(i), {-19.0f + 2.0f * static_cast<float>(i), 0, 3});
    std::vector<CharacterMover*> passing;
    for (const float x : {-19.0f, -6.0f, 0.0f, 7.5f, 19.0f}) {
        Body("Standing" + std::to_string(static_cast<int>(x)), {x, 0, 0});
        // These start at z = -2 and are later moved by 4 to z = 2. Neither end touches the area,
        // so only the path between can give the entry.
        passing.push_back(
            Body("Passing" + std::to_string(static_cast<int>(x)), {x, 0, -2}).GetComponent<CharacterMover>());
    }
    Run(2);
    for (CharacterMover* body : passing)
        body->Move({0, 0, 4});
    Run(1);
    int entries = 0;
    // Counts lines that begin with "Area+", the area's own side of the meeting; the bodies' lines
    // would count it twice. The log is not cleared after the first steps, so the five standing
    // bodies and the five passing ones add up to 10.
    for (const std::string& line : log)
        entries += line.rfind("Area+", 0) == 0 ? 1 : 0;
    EXPECT_EQ(entries, 10) << ::testing::PrintToString(log);
}

// Keeps the pairs of a volume and a body overlapping as the trigger calls tell them.
class ContactSet : public Component {
public:
    explicit ContactSet(std::set<std::pair<const Collider*, const Collider*>>& pairs) : m_Pairs(pairs) {}

protected:
    void OnTriggerEnter(Collider& other) override {
        m_Pairs.insert({GetGameObject().GetComponent<Collider>(), &other});
    }
    void OnTriggerExit(Collider& other) override {
        m_Pairs.erase({GetGameObject().GetComponent<Collider>(), &other});
    }

private:
    std::set<std::pair<const Collider*, const Collider*>>& m_Pairs;
};

// Volumes that move along and across a row, grow and shrink, swap places, go off and on between steps,
// and long areas that move along their length or across, are met by the bodies standing among them
// exactly where they then stand: the pairs the calls leave overlapping are those whose shapes overlap,
// step after step. Most changes keep the volumes' order along the row, some change it.
TEST(PhysicsWorldCases, VolumesChangingBetweenStepsAreMetExactlyWhereTheyStand) {
    Engine engine;
    std::set<std::pair<const Collider*, const Collider*>> told;
    std::vector<Collider*> volumes, areas;
    std::vector<const Collider*> bodies;
    const auto volume = [&](const std::string& name, glm::vec3 at) -> Collider& {
        GameObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition(at);
        Collider& collider = object.AddComponent<Collider>();
        collider.SetTrigger(true);
        object.AddComponent<ContactSet>(told);
        return collider;
    };
    // Item i stands at its slot along x give or take 0.2, at most 2.2 times its size: so far none
    // passes a neighbour; swapping slots changes the order.
    constexpr int Items = 48;
    std::vector<float> slots, offsets(Items, 0.0f);
    for (int i = 0; i < Items; ++i) {
        Collider& item = volume("Item" + std::to_string(i), {static_cast<float>(i), 0, 0});
        item.SetSphere({0, 0.3f, 0}, 0.3f);
        volumes.push_back(&item);
        slots.push_back(static_cast<float>(i));
    }
    for (int i = 0; i < 2; ++i) {
        Collider& area = volume("Area" + std::to_string(i), {12.0f + 20.0f * static_cast<float>(i), 1, 6});
        area.SetBox({0, 0, 0}, {3, 1, 0.5f});
        areas.push_back(&area);
    }
    for (int i = 0; i < 12; ++i)
        for (const float z : {0.0f, 3.0f}) {
            GameObject& racer = engine.CreateObject("Racer");
            racer.GetTransform().SetPosition({0.3f + 3.9f * static_cast<float>(i), 0, z});
            CharacterMover& body = racer.AddComponent<CharacterMover>();
            body.SetCapsule({0, 0.9f, 0}, 0.4f, 1.8f);
            bodies.push_back(&body);
        }
    std::minstd_rand random(7);
    const auto uniform = [&](float from, float to) {
        return std::uniform_real_distribution<float>(from, to)(random);
    };
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const auto place = [&](std::size_t item) {
        Transform& transform = volumes[item]->GetTransform();
        transform.SetPosition({slots[item] + offsets[item], 0, transform.Position().z});
    };
    std::size_t pairsSeen = 0;
    for (int frame = 0; frame < 600; ++frame) {
        for (int i = 0; i < 6; ++i) {
            const std::size_t item = pick(volumes.size());
            offsets[item] = uniform(-0.2f, 0.2f);
            place(item);
        }
        if (frame % 3 == 0)
            volumes[pick(volumes.size())]->GetTransform().SetLocalScale(glm::vec3(uniform(0.5f, 2.2f)));
        if (frame % 5 == 0) {
            Transform& item = volumes[pick(volumes.size())]->GetTransform();
            item.SetPosition({item.Position().x, 0, uniform(-0.6f, 0.6f)});
        }
        if (frame % 11 == 0) {
            const std::size_t a = pick(volumes.size()), b = pick(volumes.size());
            std::swap(slots[a], slots[b]);
            place(a);
            place(b);
        }
        if (frame % 7 == 0) {
            GameObject& item = volumes[pick(volumes.size())]->GetGameObject();
            item.SetActive(!item.ActiveSelf());
        }
        Transform& area = areas[pick(areas.size())]->GetTransform();
        const glm::vec3 at = area.Position();
        if (frame % 4 == 0)
            area.SetPosition({at.x, at.y, std::clamp(at.z + uniform(-1.5f, 1.5f), -1.0f, 7.0f)});
        else if (frame % 9 == 0)
            area.SetPosition({std::clamp(at.x + uniform(-4.0f, 4.0f), 0.0f, 45.0f), at.y, at.z});
        engine.Step(Frame);

        std::set<std::pair<const Collider*, const Collider*>> overlapping, heard;
        for (const std::vector<Collider*>* list : {&volumes, &areas})
            for (const Collider* trigger : *list) {
                if (!trigger->IsActiveAndEnabled())
                    continue;
                const ColliderShape& shape = trigger->WorldShape();
                for (const Collider* body : bodies)
                    if (body->WorldShape().bounds.Intersects(shape.bounds) &&
                        ShapeGeometry::Overlaps(ShapeGeometry::CoreOf(body->WorldShape()),
                                                ShapeGeometry::CoreOf(shape)))
                        overlapping.insert({trigger, body});
            }
        // A volume switched off leaves without a word.
        for (const auto& pair : told)
            if (pair.first->IsActiveAndEnabled())
                heard.insert(pair);
        ASSERT_EQ(heard, overlapping) << "frame " << frame;
        told = heard;
        pairsSeen += heard.size();
    }
    EXPECT_GT(pairsSeen, 600u);
}

// Bodies walking among volumes that move between steps, several moves a frame, enter exactly the volumes
// they overlap at the step or swept through on the way: the pairs the calls leave are those, frame after
// frame, while each body keeps to the volumes it last found near it for as long as they hold.
TEST(PhysicsWorldCases, WalkersAmongMovingVolumesMeetExactlyWhatTheyPassAndStandOn) {
    Engine engine;
    std::set<std::pair<const Collider*, const Collider*>> told;
    std::vector<Collider*> volumes;
    std::vector<CharacterMover*> bodies;
    constexpr int Items = 40;
    for (int i = 0; i < Items; ++i) {
        GameObject& object = engine.CreateObject("Item" + std::to_string(i));
        object.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        Collider& item = object.AddComponent<Collider>();
        item.SetSphere({0, 0.3f, 0}, 0.3f);
        item.SetTrigger(true);
        object.AddComponent<ContactSet>(told);
        volumes.push_back(&item);
    }
    for (int i = 0; i < 6; ++i) {
        GameObject& racer = engine.CreateObject("Racer");
        racer.GetTransform().SetPosition({2.0f + 6.5f * static_cast<float>(i), 0, 1.5f});
        CharacterMover& body = racer.AddComponent<CharacterMover>();
        body.SetCapsule({0, 0.9f, 0}, 0.35f, 1.8f);
        bodies.push_back(&body);
    }
    std::minstd_rand random(11);
    const auto uniform = [&](float from, float to) {
        return std::uniform_real_distribution<float>(from, to)(random);
    };
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const auto overlapping = [](const Collider& trigger, const Collider& body) {
        return ShapeGeometry::Overlaps(ShapeGeometry::CoreOf(body.WorldShape()),
                                       ShapeGeometry::CoreOf(trigger.WorldShape()));
    };
    engine.Step(Frame);
    told.clear();
    std::vector<glm::vec2> headings(bodies.size(), glm::vec2(0.0f));
    std::size_t passedOnly = 0;
    for (int frame = 0; frame < 600; ++frame) {
        std::set<std::pair<const Collider*, const Collider*>> expected;
        for (std::size_t b = 0; b < bodies.size(); ++b) {
            if (frame % 40 == 0)
                headings[b] = {uniform(-0.25f, 0.25f), uniform(-0.06f, 0.06f)};
            for (int move = 0; move < 1 + static_cast<int>(b % 3); ++move) {
                CharacterMover& body = *bodies[b];
                const ShapeGeometry::Core core = ShapeGeometry::CoreOf(body.WorldShape());
                const glm::vec3 at = body.GetTransform().Position();
                glm::vec2 step = headings[b];
                if ((at.x < 0.0f && step.x < 0.0f) || (at.x > static_cast<float>(Items) && step.x > 0.0f))
                    step.x = -step.x;
                if ((at.z < -1.5f && step.y < 0.0f) || (at.z > 1.5f && step.y > 0.0f))
                    step.y = -step.y;
                headings[b] = step;
                const glm::vec2 from = core.center;
                for (const Collider* trigger : volumes)
                    if (ShapeGeometry::SweptOverlaps(core, from, from + step,
                                                     ShapeGeometry::CoreOf(trigger->WorldShape())))
                        expected.insert({trigger, &body});
                body.Move({step.x, 0.0f, step.y});
            }
        }
        // Between the moves and the step: nudged along the row and across it, now and then two swapped.
        for (int i = 0; i < 5; ++i) {
            Transform& item = volumes[pick(volumes.size())]->GetTransform();
            const glm::vec3 at = item.Position();
            item.SetPosition({std::round(at.x) + uniform(-0.3f, 0.3f), 0, uniform(-1.0f, 1.0f)});
        }
        if (frame % 13 == 0) {
            Transform& a = volumes[pick(volumes.size())]->GetTransform();
            Transform& b = volumes[pick(volumes.size())]->GetTransform();
            const glm::vec3 was = a.Position();
            a.SetPosition(b.Position());
            b.SetPosition(was);
        }
        engine.Step(Frame);
        for (const Collider* trigger : volumes)
            for (const CharacterMover* body : bodies)
                if (overlapping(*trigger, *body))
                    expected.insert({trigger, body});
                else if (expected.count({trigger, body}))
                    ++passedOnly;
        ASSERT_EQ(told, expected) << "frame " << frame;
    }
    EXPECT_GT(passedOnly, 50u);
}

TEST(PhysicsWorldCases, InactiveCollidersTakePartInNothing) {
    struct Case {
        const char* name;
        bool volumeActive;
        bool bodyActive;
        bool volumeEnabled;
    };
    // One switch is off in each case, and both objects stand at the origin, so they would overlap
    // if nothing were off.
    for (const Case& c : {Case{"volume off", false, true, true}, Case{"body off", true, false, true},
                          Case{"collider disabled", true, true, false}}) {
        SCOPED_TRACE(c.name);
        Engine local;
        std::vector<std::string> heard;
        GameObject& body = local.CreateObject("Racer");
        body.AddComponent<CharacterMover>();
        body.AddComponent<TriggerLog>(heard);
        GameObject& volume = local.CreateObject("Item");
        Collider& collider = volume.AddComponent<Collider>();
        collider.SetTrigger(true);
        volume.AddComponent<TriggerLog>(heard);
        volume.SetActive(c.volumeActive);
        body.SetActive(c.bodyActive);
        collider.SetEnabled(c.volumeEnabled);
        for (int i = 0; i < 5; ++i)
            local.Step(Frame);
        EXPECT_TRUE(heard.empty());
        Collider* found[4];
        // Whichever switch is off, the other object is still found, so the sum comes to 1 in all
        // three cases. With the body off, for instance, it is 0 + 1.
        EXPECT_EQ(local.Physics().OverlapBox({0, 0.5f, 0}, {2, 2, 2}, found),
                  static_cast<std::size_t>(c.bodyActive) + (c.volumeActive && c.volumeEnabled ? 1u : 0u));

        // Switched on again while overlapping: a fresh entry.
        volume.SetActive(true);
        body.SetActive(true);
        collider.SetEnabled(true);
        local.Step(Frame);
        // The racer was made first, yet the item is told first: within a pair the volume goes
        // before the body whatever the order they were made in.
        EXPECT_EQ(heard, (Log{"Item+Racer", "Racer+Item"}));
    }
}

// Going inactive drops the overlap silently, so the log stays at two lines. The overlap is also
// forgotten: switching on again gives a new entry though nobody moved. Code that relies on an exit
// to undo what an entry did gets none this way.
TEST_F(PhysicsWorldTest, SwitchingOffEndsTheOverlapWithoutAnExit) {
    Body("Racer", {0, 0, 0});
    GameObject& item = Volume("Item", {0, 0, 0});
    Run(2);
    item.SetActive(false);
    Run(2);
    EXPECT_EQ(log, (Log{"Item+Racer", "Racer+Item"}));
    item.SetActive(true);
    Run(1);
    EXPECT_EQ(log, (Log{"Item+Racer", "Racer+Item", "Item+Racer", "Racer+Item"}));
}

// The world tests only the volumes that are on: those switched off, on again (also off and on within one
// frame), destroyed or made between steps are entered exactly as if every volume were tested each step.
TEST_F(PhysicsWorldTest, VolumesSwitchedOnAndOffBetweenStepsAreEnteredWhenOn) {
    // The items stand 0 to 0.4 away from the racer, all within touch, so whether an item is on is
    // the only thing that decides its entries.
    Body("Racer", {0, 0, 0});
    std::vector<GameObject*> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(&Volume("Item" + std::to_string(i), {0.1f * static_cast<float>(i), 0, 0}));
    // Keeps the lines that begin with "Item", which leaves out the racer's side, and empties the
    // log, so that each call returns only what was heard since the one before.
    const auto entries = [&] {
        Log heard;
        for (const std::string& line : log)
            if (line.rfind("Item", 0) == 0)
                heard.push_back(line);
        log.clear();
        return heard;
    };
    Run(1);
    EXPECT_EQ(entries(), (Log{"Item0+Racer", "Item1+Racer", "Item2+Racer", "Item3+Racer", "Item4+Racer"}));

    items[1]->SetActive(false);
    items[3]->SetActive(false);
    Run(1);
    // Nothing from the two that went off, as that gives no exit, and nothing from the three still
    // overlapping.
    EXPECT_EQ(entries(), Log{});

    items[1]->SetActive(true);
    engine.Destroy(*items[4]);
    // Off and on again with no step between: the world does not see a gap, so the overlap goes on
    // and Item2 has no second entry below. Item4 is destroyed while overlapping and leaves without
    // an exit.
    items[2]->SetActive(false);
    items[2]->SetActive(true);
    Run(1);
    EXPECT_EQ(entries(), (Log{"Item1+Racer"}));

    // Item3 was off at the last step and ends up on. Being switched on twice must not list it
    // twice, so one entry is expected.
    items[3]->SetActive(true);
    items[3]->SetActive(false);
    items[3]->SetActive(true);
    Volume("Item5", {0, 0, 0});
    Run(1);
    EXPECT_EQ(entries(), (Log{"Item3+Racer", "Item5+Racer"}));
    // More steps with no change show that no entry was held back or repeated.
    Run(3);
    EXPECT_EQ(entries(), Log{});
}

TEST_F(PhysicsWorldTest, TwoBodiesTouchingOneItemAreToldInRegistrationOrderAndOnlyTheFirstCounts) {
    // Registered in the order B, A: B is told first wherever it stands.
    Body("B", {0.5f, 0, 0});
    Body("A", {-0.5f, 0, 0});
    GameObject& item = Volume("Item", {0, 0, 0});
    // The item goes off inside its first call. It is then off for the rest of that step, so B is
    // not told of the item and A, which stands just as close at 0.5, does not count at all. That
    // leaves a single line.
    item.GetComponent<TriggerLog>()->deactivateOnEnter = true;
    Run(1);
    EXPECT_EQ(log, (Log{"Item+B"}));
}

TEST_F(PhysicsWorldTest, AVolumePassedThroughWithinOneMoveIsEntered) {
    GameObject& racer = Body("Racer", {0, 0, -2});
    Volume("Gate", {0, 0, 0});
    Run(1);
    racer.GetComponent<CharacterMover>()->Move({0, 0, 4});
    Run(2);
    // Both ends of the move are 2 units from the gate, so the entry comes from the path alone. The
    // body no longer touches it afterwards, and the exit follows the entry.
    EXPECT_EQ(log, (Log{"Gate+Racer", "Racer+Gate", "Gate-Racer", "Racer-Gate"}));
}

// --- the box query

TEST_F(PhysicsWorldTest, BoxQueryFindsCollidersByLayerAndReportsWhatDidNotFit) {
    Volume("Item1", {1, 0, 0}, 8);
    Volume("Other", {2, 0, 0}, 9);
    Volume("Item2", {-1, 0, 3}, 8);
    // At x = 30 it lies outside the search box, which ends at 15. The others that must be missed
    // fail for their layer, 9 or 10, or for being switched off.
    Volume("Far", {30, 0, 0}, 8);
    GameObject& gone = Volume("Gone", {0, 0, 1}, 8);
    gone.SetActive(false);
    Wall({0, 1, -2}, {5, 1, 0.2f}).SetLayer(8);
    Body("Racer", {0, 0, 0}).SetLayer(10);

    Collider* found[8] = {};
    // The last argument is a mask with one bit for each layer, so 1 << 8 asks for layer 8 alone.
    // The hits come in the order the objects were made, which the names below depend on.
    const std::size_t count = engine.Physics().OverlapBox({0, 0, 0}, {15, 15, 15}, found, 1 << 8);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(found[0]->Name(), "Item1");
    EXPECT_EQ(found[1]->Name(), "Item2");
    EXPECT_EQ(found[2]->Name(), "Wall");
    // Leaving out triggers drops both items and keeps the wall, the only solid on that layer.
    EXPECT_EQ(
        engine.Physics().OverlapBox({0, 0, 0}, {15, 15, 15}, found, 1 << 8, PhysicsWorld::Triggers::Ignore),
        1u);
    // The result counts the matches and not the entries written: 3 with room for one. A caller
    // must not read past its own array, and can tell from a larger count that some were left out.
    Collider* small[1] = {};
    EXPECT_EQ(engine.Physics().OverlapBox({0, 0, 0}, {15, 15, 15}, small, 1 << 8), 3u);
    EXPECT_EQ(small[0]->Name(), "Item1");
    // The box's edge: a sphere of radius 0.3 at x = 1 reaches to 1.3.
    EXPECT_EQ(engine.Physics().OverlapBox({2.0f, 0, 0}, {0.69f, 1, 1}, found, 1 << 8), 0u);
    // The near side of the box is at 2 - 0.71 = 1.29, just inside the sphere's 1.3, where 0.69
    // gives 1.31 and misses. The wall shares the layer but ends at z = -1.8, beyond the box's z =
    // -1, so it does not add to the count.
    EXPECT_EQ(engine.Physics().OverlapBox({2.0f, 0, 0}, {0.71f, 1, 1}, found, 1 << 8), 1u);
}

// --- the mover

TEST(PhysicsWorldCases, AMoverSlidesAlongWallsAtShallowAndSteepAngles) {
    struct Case {
        const char* name;
        float angleDegrees; // from the wall's direction, into it
        float wallYaw;
    };
    for (const Case& c : {Case{"shallow", 10, 0}, Case{"steep", 80, 0}, Case{"shallow turned wall", 10, 30},
                          Case{"steep turned wall", 80, -45}}) {
        SCOPED_TRACE(c.name);
        Engine local;
        const glm::quat turn = glm::angleAxis(glm::radians(c.wallYaw), glm::vec3(0, 1, 0));
        // A wall whose near face is the line through the origin along `along`, the body 1 unit off it.
        const glm::vec3 along = turn * glm::vec3(1, 0, 0);
        const glm::vec3 inward = turn * glm::vec3(0, 0, 1);
        GameObject& wall = local.CreateObject("Wall");
        // Pushes the centre in by half the wall's thickness, so that the near face runs exactly
        // through the origin. Distances from the wall are then plain dot products with the inward
        // direction.
        wall.GetTransform().SetPosition(inward * 0.25f + glm::vec3(0, 1, 0));
        wall.GetTransform().SetRotation(turn);
        wall.AddComponent<Collider>().SetBox({0, 0, 0}, {50, 1, 0.25f});
        GameObject& racer = local.CreateObject("Racer");
        racer.GetTransform().SetPosition(-inward * 1.0f);
        CharacterMover& body = racer.AddComponent<CharacterMover>();
        body.SetCapsule({0, 0.9f, 0}, 0.4f, 1.8f);

        const float angle = glm::radians(c.angleDegrees);
        // The two directions are perpendicular and of unit length, so this one is too, and 120
        // moves of 9 / 60 = 0.15 ask for 18 units in all.
        const glm::vec3 direction = along * std::cos(angle) + inward * std::sin(angle);
        for (int i = 0; i < 120; ++i)
            body.Move(direction * 9.0f * Frame);
        const glm::vec3 end = racer.GetTransform().Position();
        const float off = -glm::dot(end, inward);
        // The body comes to rest its radius plus the skin width from the face. Pushing on must
        // neither press it closer nor make it drift away.
        EXPECT_NEAR(off, 0.4f + CharacterMover::SkinWidth, 0.002f);
        // Along the wall it keeps the tangential part of every step once it touches.
        const float travelled = glm::dot(end, along);
        // The length of path until contact: the gap of 1 - 0.4 = 0.6 divided by the sine of the
        // angle, about 3.46 units at 10 degrees and 0.61 at 80.
        const float toContact = (1.0f - 0.4f) / std::sin(angle);
        // Sliding keeps only the part along the wall, which is the same share as before contact,
        // so the sum is 18 times the cosine: about 17.73 units at 10 degrees and 3.13 at 80. The
        // wall reaches 50 units each way, so its end is not met.
        const float expected = toContact * std::cos(angle) + (18.0f - toContact) * std::cos(angle);
        EXPECT_NEAR(travelled, expected, 0.02f);
        EXPECT_TRUE(body.IsBlocked());
    }
}

TEST_F(PhysicsWorldTest, AMoverStopsDeadInACorner) {
    // A right-angled corner: walls at x = 2 and z = 2; walking diagonally into it ends at the corner.
    Wall({2.25f, 1, 0}, {0.25f, 1, 5});
    Wall({0, 1, 2.25f}, {5, 1, 0.25f});
    GameObject& racer = Body("Racer", {0, 0, 0});
    CharacterMover& body = *racer.GetComponent<CharacterMover>();
    // The racer is not put back between directions. The first run takes it into the corner; the
    // other two push mostly against one wall and must not make it slide out along the other.
    for (const glm::vec3& direction : {glm::vec3(1, 0, 1), glm::vec3(1, 0, 0.2f), glm::vec3(0.2f, 0, 1)}) {
        for (int i = 0; i < 120; ++i)
            body.Move(glm::normalize(direction) * 9.0f * Frame);
        // The walls' faces are at 2.25 - 0.25 = 2, so the centre rests at 2 - 0.4 = 1.6, with the
        // tolerance leaving room for the skin width.
        EXPECT_NEAR(racer.GetTransform().Position().x, 1.6f, 0.01f);
        EXPECT_NEAR(racer.GetTransform().Position().z, 1.6f, 0.01f);
    }
    const glm::vec3 before = racer.GetTransform().Position();
    // Both the reported movement and the real one must be close to nothing, though about 0.14
    // units were asked for.
    const CharacterMover::MoveResult result = body.Move(glm::vec3(1, 0, 1) * 0.1f);
    EXPECT_LT(glm::length(result.moved), 1e-3f);
    EXPECT_LT(glm::length(racer.GetTransform().Position() - before), 1e-3f);
}

TEST_F(PhysicsWorldTest, AMoverNeverPassesThroughAThinWall) {
    Wall({0, 1, 3}, {10, 1, 0.05f});
    GameObject& racer = Body("Racer", {0, 0, 0});
    CharacterMover& body = *racer.GetComponent<CharacterMover>();
    // One long stride, then a steady push at rush speed, then one placed straight into the wall.
    body.Move({0, 0, 20});
    // The near face is at 3 - 0.05 = 2.95, so the centre may come no further than 2.55. The stride
    // of 20 would end far behind a wall only 0.1 thick, so looking at the end point alone would
    // miss it.
    EXPECT_LT(racer.GetTransform().Position().z, 3.0f - 0.05f - 0.4f + 1e-3f);
    for (int i = 0; i < 60; ++i)
        body.Move({0, 0, 9.0f * Frame});
    EXPECT_LT(racer.GetTransform().Position().z, 3.0f - 0.05f - 0.4f + 1e-3f);
    // Here the body already overlaps the wall, reaching from z = 2.5 to 3.3. The next move has to
    // bring it back to the near side, even though it asks to go further in.
    racer.GetTransform().SetPosition({0, 0, 2.9f});
    body.Move({0, 0, 0.1f});
    EXPECT_LT(racer.GetTransform().Position().z, 3.0f - 0.05f - 0.4f + 1e-3f);
}

TEST_F(PhysicsWorldTest, AWallSwitchedOffLetsMoversThrough) {
    GameObject& wall = Wall({0, 1, 3}, {10, 1, 0.25f});
    GameObject& racer = Body("Racer", {0, 0, 0});
    CharacterMover& body = *racer.GetComponent<CharacterMover>();
    body.Move({0, 0, 5});
    // The near face is at 2.75 and the body stops at about 2.35. Once the wall is off, the same
    // move from there ends at about 7.35, hence the limit of 7 below.
    EXPECT_LT(racer.GetTransform().Position().z, 2.4f);
    wall.SetActive(false);
    body.Move({0, 0, 5});
    EXPECT_GT(racer.GetTransform().Position().z, 7.0f);
}

// A solid changed between two moves, with no step between them, stands where the change left it for the
// second move: however it came into the way or left it.
TEST(PhysicsWorldCases, ASolidChangedBetweenMovesStandsWhereTheChangeLeftIt) {
    struct Case {
        const char* name;
        // The wall's place under its holder (which stands at the origin), its yaw, and whether it is on.
        glm::vec3 at;
        float yawDegrees;
        bool on;
        std::function<void(GameObject& wall, GameObject& holder)> change;
        bool blocksAfter;
    };
    // The racer walks along x = 0 towards z = 8. The wall is 10 long to each side, so at x = 30 it
    // covers 20 to 40 and is out of the way. In the turned case, at x = 9.9 with a yaw of 90
    // degrees, it is only 0.25 wide to each side; turned back it covers -0.1 to 19.9 and just
    // crosses the racer's path.
    const Case cases[] = {
        {"moved into the way",
         {30, 1, 8},
         0,
         true,
         [](GameObject& w, GameObject&) {
             w.GetTransform().SetPosition({0, 1, 8});
         },
         true},
        {"its holder moved it into the way",
         {30, 1, 8},
         0,
         true,
         [](GameObject&, GameObject& h) {
             // The wall's own local position stays at 30; only its holder moves, and 30 - 30 puts
             // it at x = 0. The change has to reach the collider through the parent.
             h.GetTransform().SetPosition({-30, 0, 0});
         },
         true},
        {"turned across the way",
         {9.9f, 1, 8},
         90,
         true,
         [](GameObject& w, GameObject&) { w.GetTransform().SetRotation(glm::quat(1, 0, 0, 0)); },
         true},
        {"grown into the way",
         {30, 1, 8},
         0,
         true,
         [](GameObject& w, GameObject&) {
             // Neither position nor rotation changes here. With a half length of 40 the wall
             // covers x from -10 to 70.
             w.GetComponent<Collider>()->SetBox({0, 0, 0}, {40, 1, 0.25f});
         },
         true},
        {"switched on in the way",
         {0, 1, 8},
         0,
         false,
         [](GameObject& w, GameObject&) { w.SetActive(true); },
         true},
        {"switched off", {0, 1, 8}, 0, true, [](GameObject& w, GameObject&) { w.SetActive(false); }, false},
        {"moved out of the way",
         {0, 1, 8},
         0,
         true,
         [](GameObject& w, GameObject&) {
             w.GetTransform().SetPosition({30, 1, 8});
         },
         false},
        {"left where it was", {30, 1, 8}, 0, true, [](GameObject&, GameObject&) {}, false},
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject& holder = engine.CreateObject("Holder");
        GameObject& wall = engine.CreateObject("Wall", &holder.GetTransform());
        wall.GetTransform().SetLocalPosition(c.at);
        wall.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0, 1, 0)));
        wall.AddComponent<Collider>().SetBox({0, 0, 0}, {10, 1, 0.25f});
        wall.SetActive(c.on);
        GameObject& racer = engine.CreateObject("Racer");
        racer.GetTransform().SetPosition({0, 0, 5});
        CharacterMover& body = racer.AddComponent<CharacterMover>();
        body.SetCapsule({0, 0.9f, 0}, 0.4f, 1.8f);
        // The only step in a case. The world has seen the wall in its first state before the
        // change, so an answer kept from then would show up as a wrong second move.
        engine.Step(Frame);
        // Ends at z = 6, short of the wall's face at 7.75, so nothing is hit even in the cases
        // where the wall already stands in the way.
        EXPECT_FALSE(body.Move({0, 0, 1}).hitSides) << c.name;
        c.change(wall, holder);
        EXPECT_EQ(body.Move({0, 0, 4}).hitSides, c.blocksAfter) << c.name;
        // A blocked racer stops at about 7.75 - 0.4 = 7.35 and a free one reaches 10, so 7.5 tells
        // them apart.
        EXPECT_EQ(racer.GetTransform().Position().z < 7.5f, c.blocksAfter) << c.name;
    }
}

// A body taking short steps keeps a list of the solids near it; a solid that comes next to it between
// two steps, however it came, stops the very next one.
TEST(PhysicsWorldCases, ASolidComingNextToABodyStopsItsVeryNextStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject& wall)> change;
    };
    const Case cases[] = {
        {"moved next to it",
         [](GameObject& w) {
             w.GetTransform().SetPosition({0, 1, 5.5f});
         }},
        {"its holder moved it next to it",
         [](GameObject& w) {
             w.GetTransform().Parent()->SetPosition({-30, 0, 0});
         }},
        {"grown next to it",
         [](GameObject& w) {
             w.GetComponent<Collider>()->SetBox({0, 0, 0}, {31, 1, 0.05f});
         }},
        {"switched on next to it",
         [](GameObject& w) {
             w.GetTransform().SetPosition({0, 1, 5.5f});
             w.GetComponent<Collider>()->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject& holder = engine.CreateObject("Holder");
        GameObject& wall = engine.CreateObject("Wall", &holder.GetTransform());
        wall.GetTransform().SetLocalPosition({30, 1, 5.5f});
        wall.AddComponent<Collider>().SetBox({0, 0, 0}, {1, 1, 0.05f});
        if (c.name == std::string("switched on next to it"))
            wall.GetComponent<Collider>()->SetEnabled(false);
        GameObject& racer = engine.CreateObject("Racer");
        racer.GetTransform().SetPosition({0, 0, 5});
        CharacterMover& body = racer.AddComponent<CharacterMover>();
        body.SetCapsule({0, 0.9f, 0}, 0.4f, 1.8f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(body.Move({0, 0, 0.01f}).hitSides) << c.name;
            engine.Step(Frame);
        }
        c.change(wall);
        EXPECT_TRUE(body.Move({0, 0, 0.05f}).hitSides) << c.name;
        EXPECT_LT(racer.GetTransform().Position().z, 5.5f - 0.05f - 0.4f + 1e-3f) << c.name;
    }
}

// --- frames and shapes

TEST_F(PhysicsWorldTest, SteadyFramesAllocateNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    std::vector<CharacterMover*> bodies;
    for (int i = 0; i < 8; ++i)
        bodies.push_back(Body("Racer" + std::to_string(i), {i - 4.0f, 0, -5}).GetComponent<CharacterMover>());
    // A grid of ten by ten, with x and z from -5 to 4. The racers walk along its lines, so entries
    // and exits keep happening during the counted frames.
    for (int i = 0; i < 100; ++i)
        Volume("Item" + std::to_string(i), {(i % 10) - 5.0f, 0, (i / 10) - 5.0f}, 8);
    Wall({0, 1, 6}, {10, 1, 0.25f});
    Collider* found[128];
    const auto frame = [&](int f) {
        // Sixty frames forward and sixty back at 0.15 each, from z = -5 to 4 and home again. After
        // 120 frames the racers are where they began.
        for (CharacterMover* body : bodies)
            body->Move({0, 0, (f % 120 < 60 ? 9.0f : -9.0f) * Frame});
        engine.Physics().OverlapBox({0, 0, 0}, {15, 15, 15}, found, 1 << 8);
        engine.Step(Frame);
    };
    // Two full rounds before counting, so that lists which grow with use have reached the size
    // this scene needs.
    for (int f = 0; f < 240; ++f)
        frame(f);
    // The test's own list must not grow while allocations are counted. Its lines, such as
    // "Item98+Racer7", are short enough for the buffer inside the strings of the common standard
    // libraries.
    log.reserve(log.size() + 10000);
    Testing::AllocationCounter counter;
    counter.Start();
    for (int f = 0; f < 240; ++f)
        frame(f);
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(PhysicsWorldTest, CollidersFollowTheirObjectsParentsAndScale) {
    GameObject& poolA = engine.CreateObject("PoolA");
    GameObject& poolB = engine.CreateObject("PoolB");
    GameObject& item = Volume("Item", {0, 0, 0}, 8);
    // With false the item keeps its local position, here zero, and so stands wherever its parent
    // does.
    item.GetTransform().SetParent(&poolA.GetTransform(), false);
    Collider* found[4];
    // A probe 0.1 wide at the height of the sphere's centre. No step is run in this test, so each
    // search has to see the latest parent, position and scale by itself.
    const auto foundAt = [&](glm::vec3 where) {
        return engine.Physics().OverlapBox(where + glm::vec3(0, 0.3f, 0), {0.05f, 0.05f, 0.05f}, found,
                                           1 << 8);
    };
    EXPECT_EQ(foundAt({0, 0, 0}), 1u);

    poolA.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(foundAt({0, 0, 0}), 0u);
    EXPECT_EQ(foundAt({5, 0, 0}), 1u);

    // Under a parent that has changed less often: the item stands where the new parent puts it.
    poolB.GetTransform().SetPosition({-3, 0, 2});
    item.GetTransform().SetParent(&poolB.GetTransform(), false);
    EXPECT_EQ(foundAt({5, 0, 0}), 0u);
    EXPECT_EQ(foundAt({-3, 0, 2}), 1u);

    // Scaled up, the sphere reaches further.
    EXPECT_EQ(engine.Physics().OverlapBox({-3, 0.3f, 2.5f}, {0.05f, 0.05f, 0.05f}, found, 1 << 8), 0u);
    // The probe's near side is 0.45 from the sphere's centre: beyond a radius of 0.3, within the
    // doubled 0.6. The centre's height doubles as well, from 0.3 to 0.6, so the second probe is
    // raised to match.
    poolB.GetTransform().SetLocalScale(glm::vec3(2.0f));
    EXPECT_EQ(engine.Physics().OverlapBox({-3, 0.6f, 2.5f}, {0.05f, 0.05f, 0.05f}, found, 1 << 8), 1u);
}

TEST_F(PhysicsWorldTest, TriggerCallsComeAfterUpdateAndBeforeLateUpdateOfTheSameFrame) {
    // A racer walking into a volume in its Update hears of it in that frame, before its LateUpdate.
    class Walker : public Component {
    public:
        explicit Walker(std::vector<std::string>& heard) : m_Heard(heard) {}

    protected:
        void Update(float) override {
            m_Heard.push_back("Update");
            GetGameObject().GetComponent<CharacterMover>()->Move({0, 0, 1});
        }
        void LateUpdate(float) override { m_Heard.push_back("LateUpdate"); }
        void OnTriggerEnter(Collider& other) override { m_Heard.push_back("enter " + other.Name()); }

    private:
        std::vector<std::string>& m_Heard;
    };
    GameObject& racer = engine.CreateObject("Racer");
    // The walker moves 1 unit per Update. The first frame leaves it at z = -1.5, out of reach, and
    // the second at -0.5, touching, so the first frame has no trigger lines and the second has
    // them between the two updates.
    racer.GetTransform().SetPosition({0, 0, -2.5f});
    racer.AddComponent<CharacterMover>().SetCapsule({0, 0.9f, 0}, 0.4f, 1.8f);
    // The walker writes to the same list as the item's log, which makes the order of updates and
    // trigger calls visible in one place.
    racer.AddComponent<Walker>(log);
    Volume("Item", {0, 0, 0});
    Run(2);
    EXPECT_EQ(log, (Log{"Update", "LateUpdate", "Update", "Item+Racer", "enter Item", "LateUpdate"}));
}

// A shape kept from an earlier query is the one worked out afresh for the object as it stands now: a
// spinning item on its own axis keeps its shape, but moved, grown or resized it follows; a box and a
// ball off the axis turn with their object.
TEST(ColliderShapes, AKeptShapeIsTheFreshOneAfterEveryChange) {
    struct Change {
        const char* what;
        std::function<void(Transform& object, Transform& parent, Collider& collider)> apply;
    };
    const glm::quat quarter = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    // Applied one after another to the same object without a reset, so turns, moves and scales
    // pile up and later changes start from an uneven state.
    const Change changes[] = {
        {"turned",
         [&](Transform& o, Transform&, Collider&) { o.SetLocalRotation(o.LocalRotation() * quarter); }},
        {"parent turned",
         [&](Transform&, Transform& p, Collider&) { p.SetLocalRotation(p.LocalRotation() * quarter); }},
        {"moved", [](Transform& o, Transform&, Collider&) { o.SetLocalPosition(o.LocalPosition() + 0.5f); }},
        {"moved and turned",
         [&](Transform& o, Transform&, Collider&) {
             o.SetLocalPosition(o.LocalPosition() + glm::vec3(0.25f, 0.0f, -0.75f));
             o.SetLocalRotation(o.LocalRotation() * quarter);
         }},
        {"moved as its parent grew",
         [](Transform& o, Transform& p, Collider&) {
             o.SetLocalPosition(o.LocalPosition() + glm::vec3(0.5f, 0.0f, 0.0f));
             p.SetLocalScale(p.LocalScale() * 1.25f);
         }},
        {"its parent turned and grew, then it was read elsewhere",
         [&](Transform& o, Transform& p, Collider&) {
             p.SetLocalRotation(p.LocalRotation() * quarter);
             p.SetLocalScale(p.LocalScale() * 1.5f);
             // The object's place is read here before the collider looks. The collider must still
             // notice the change when another reader has asked first.
             o.Position();
         }},
        {"moved, then read elsewhere",
         [](Transform& o, Transform&, Collider&) {
             o.SetLocalPosition(o.LocalPosition() - 0.25f);
             o.Position();
             o.LossyScale();
         }},
        {"taken out of its parent and put back keeping its place",
         [](Transform& o, Transform& p, Collider&) {
             o.SetParent(nullptr, true);
             o.SetParent(&p, false);
         }},
        {"grown", [](Transform& o, Transform&, Collider&) { o.SetLocalScale(o.LocalScale() * 1.5f); }},
        {"parent grown", [](Transform&, Transform& p, Collider&) { p.SetLocalScale(p.LocalScale() * 0.5f); }},
        {"resized",
         [](Transform&, Transform&, Collider& c) {
             // Each kind has its own setter, so the sizes are doubled through the one that fits
             // and the centre stays as it was.
             if (c.Kind() == ColliderKind::Box)
                 c.SetBox(c.Center(), c.HalfExtents() * 2.0f);
             else if (c.Kind() == ColliderKind::Sphere)
                 c.SetSphere(c.Center(), c.Radius() * 2.0f);
             else
                 c.SetCapsule(c.Center(), c.Radius() * 2.0f, c.Height() * 2.0f);
         }},
    };
    struct Shape {
        const char* what;
        std::function<void(Collider&)> make;
    };
    const Shape shapes[] = {
        {"ball on the axis",
         [](Collider& c) {
             c.SetSphere({0, 0.3f, 0}, 0.35f);
         }},
        {"ball off the axis",
         [](Collider& c) {
             c.SetSphere({0.5f, 0.3f, 0.2f}, 0.35f);
         }},
        {"capsule",
         [](Collider& c) {
             c.SetCapsule({0, 0.9f, 0}, 0.35f, 1.8f);
         }},
        {"box",
         [](Collider& c) {
             c.SetBox({0.2f, 0, 0.4f}, {1.0f, 0.5f, 0.25f});
         }},
    };
    for (const Shape& shape : shapes) {
        Engine engine;
        Transform& parent = engine.CreateObject("Pool").GetTransform();
        parent.SetLocalPosition({2.0f, 0.0f, -1.0f});
        Transform& object = engine.CreateObject("Item", &parent).GetTransform();
        Collider& kept = object.GetGameObject().AddComponent<Collider>();
        shape.make(kept);
        // The second round runs the changes on an object already turned, scaled and resized, and
        // also lets the first change follow the last.
        for (int round = 0; round < 2; ++round)
            for (const Change& change : changes) {
                // The result is dropped on purpose: reading the shape now gives the collider an
                // earlier one to keep, which the change then makes out of date.
                kept.WorldShape();
                change.apply(object, parent, kept);
                // The same collider made afresh on the same object.
                Collider& fresh = object.GetGameObject().AddComponent<Collider>();
                // Copies the local values only. The new collider has answered no query yet, so its
                // world shape must come from the object as it stands.
                if (kept.Kind() == ColliderKind::Box)
                    fresh.SetBox(kept.Center(), kept.HalfExtents());
                else if (kept.Kind() == ColliderKind::Sphere)
                    fresh.SetSphere(kept.Center(), kept.Radius());
                else
                    fresh.SetCapsule(kept.Center(), kept.Radius(), kept.Height());
                const ColliderShape a = kept.WorldShape(), b = fresh.WorldShape();
                const std::string step = std::string(shape.what) + ", " + change.what;
                // Exact equality, with no tolerance: a kept shape must match the fresh one to the
                // last bit, as a small drift would already mean it was worked out another way.
                EXPECT_EQ(a.center, b.center) << step;
                EXPECT_EQ(a.axisX, b.axisX) << step;
                EXPECT_EQ(a.halfExtents, b.halfExtents) << step;
                EXPECT_EQ(a.radius, b.radius) << step;
                EXPECT_EQ(a.halfSegment, b.halfSegment) << step;
                EXPECT_EQ(a.bounds.min, b.bounds.min) << step;
                EXPECT_EQ(a.bounds.max, b.bounds.max) << step;
                engine.Destroy(fresh);
                engine.Step(Frame);
            }
        // Turned a quarter about its own axis: only a shape off the axis (or a box's sides) moves.
        const glm::vec3 before = kept.WorldShape().center;
        // Multiplying on the right turns the object about its own vertical axis, whatever
        // rotations have piled up before.
        object.SetLocalRotation(object.LocalRotation() *
                                glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        // The comparison with zero is exact because the centres were set from literals and
        // resizing passes them on unchanged. It holds for the first ball and the capsule; the
        // other two shapes must move.
        const bool onAxis = kept.Center().x == 0.0f && kept.Center().z == 0.0f;
        EXPECT_EQ(kept.WorldShape().center == before, onAxis) << shape.what;
    }
}
