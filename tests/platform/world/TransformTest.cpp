#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/Transform.h"

using namespace Platform;

namespace {

// World values worked out afresh from the local ones, up the whole chain, with the transform's own
// arithmetic: what any kept value must equal exactly.
struct Fresh {
    glm::mat4 matrix;
    glm::quat rotation;
    glm::vec3 scale;
};

Fresh Derive(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) *
                            glm::toMat4(t.LocalRotation()) * glm::scale(glm::mat4(1.0f), t.LocalScale());
    if (!t.Parent())
        return {local, t.LocalRotation(), t.LocalScale()};
    const Fresh parent = Derive(*t.Parent());
    return {parent.matrix * local, parent.rotation * t.LocalRotation(), parent.scale * t.LocalScale()};
}

void ExpectFresh(const Transform& t, const std::string& step) {
    const Fresh fresh = Derive(t);
    EXPECT_EQ(t.LocalToWorldMatrix(), fresh.matrix) << step;
    EXPECT_EQ(t.Rotation(), fresh.rotation) << step;
    EXPECT_EQ(t.LossyScale(), fresh.scale) << step;
    const glm::vec3 position =
        t.Parent() ? glm::vec3(Derive(*t.Parent()).matrix * glm::vec4(t.LocalPosition(), 1.0f))
                   : t.LocalPosition();
    EXPECT_EQ(t.Position(), position) << step;
    const glm::vec3 somewhere(0.7f, -2.0f, 5.5f);
    EXPECT_EQ(t.InverseTransformPoint(somewhere),
              glm::vec3(glm::inverse(fresh.matrix) * glm::vec4(somewhere, 1.0f)))
        << step;
}

} // namespace

// World values are kept between queries; a change anywhere up the chain, or of the chain itself, must
// show at the next query, exactly as a fresh derivation gives it.
TEST(Transform, KeptWorldValuesFollowEveryChangeUpTheChain) {
    Engine engine;
    Transform& root = engine.CreateObject("Root").GetTransform();
    Transform& middle = engine.CreateObject("Middle", &root).GetTransform();
    Transform& leaf = engine.CreateObject("Leaf", &middle).GetTransform();
    Transform& other = engine.CreateObject("Other").GetTransform();
    other.SetLocalPosition({-4.0f, 1.0f, 2.0f});
    other.SetLocalRotation(glm::angleAxis(0.4f, glm::vec3(1, 0, 0)));
    leaf.SetLocalPosition({0.5f, 0.25f, -1.0f});
    leaf.SetLocalRotation(glm::angleAxis(1.1f, glm::vec3(0, 1, 0)));

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"root moved",
         [&] {
             root.SetLocalPosition({3.0f, 0.0f, -2.0f});
         }},
        {"root turned", [&] { root.SetLocalRotation(glm::angleAxis(0.8f, glm::vec3(0, 1, 0))); }},
        {"root scaled",
         [&] {
             root.SetLocalScale({2.0f, 1.0f, 0.5f});
         }},
        {"middle placed in the world",
         [&] {
             middle.SetPosition({1.0f, 2.0f, 3.0f});
         }},
        {"middle turned in the world",
         [&] { middle.SetRotation(glm::angleAxis(-0.3f, glm::vec3(0, 0, 1))); }},
        {"leaf moved",
         [&] {
             leaf.SetLocalPosition({0.0f, 1.0f, 0.0f});
         }},
        {"middle moved to another parent, keeping its place", [&] { middle.SetParent(&other, true); }},
        {"middle moved back, keeping its local values", [&] { middle.SetParent(&root, false); }},
        {"middle made a root", [&] { middle.SetParent(nullptr, false); }},
        {"middle under root again", [&] { middle.SetParent(&root, true); }},
        {"leaf pointed somewhere",
         [&] {
             leaf.LookAt({5.0f, 5.0f, 5.0f}, {0.0f, 1.0f, 0.0f});
         }},
    };
    for (const Change& change : changes) {
        ExpectFresh(leaf, std::string("before: ") + change.what);
        change.apply();
        ExpectFresh(leaf, change.what);
        ExpectFresh(middle, change.what);
    }
}

// A parent made where a freed one stood is a new parent, whatever the freed one's values were.
TEST(Transform, KeptWorldValuesFollowAParentMadeWhereAFreedOneStood) {
    Engine engine;
    Transform& child = engine.CreateObject("Child").GetTransform();
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    for (int i = 0; i < 4; ++i) {
        Transform& again = engine.CreateObject("Again").GetTransform();
        again.SetLocalPosition({0.0f, float(i), 0.0f});
        child.SetParent(&again, false);
        ExpectFresh(child, "a new parent, round " + std::to_string(i));
        child.SetParent(nullptr, false);
        engine.Destroy(again.GetGameObject());
        engine.Step(1.0f / 60);
    }
}

// Each world value is derived only when asked for: whichever of them were read before a change up the
// chain (some, none, only the parent's), every one read after it is the fresh one, down to a grandchild.
TEST(Transform, EachKeptWorldValueFollowsAChangeWhicheverWereReadBefore) {
    struct Reads {
        const char* what;
        std::function<void(const Transform& middle, const Transform& leaf)> read;
    };
    const Reads reads[] = {
        {"nothing", [](const Transform&, const Transform&) {}},
        {"the leaf's position", [](const Transform&, const Transform& leaf) { leaf.Position(); }},
        {"the leaf's rotation and scale",
         [](const Transform&, const Transform& leaf) {
             leaf.Rotation();
             leaf.LossyScale();
         }},
        {"the middle's matrix",
         [](const Transform& middle, const Transform&) { middle.LocalToWorldMatrix(); }},
        {"the leaf's inverse",
         [](const Transform&, const Transform& leaf) { leaf.InverseTransformPoint({}); }},
    };
    for (const Reads& before : reads) {
        Engine engine;
        Transform& root = engine.CreateObject("Root").GetTransform();
        Transform& middle = engine.CreateObject("Middle", &root).GetTransform();
        Transform& leaf = engine.CreateObject("Leaf", &middle).GetTransform();
        middle.SetLocalPosition({0.0f, 1.0f, 2.0f});
        middle.SetLocalScale({1.5f, 1.5f, 1.5f});
        leaf.SetLocalPosition({0.5f, 0.25f, -1.0f});
        leaf.SetLocalRotation(glm::angleAxis(1.1f, glm::vec3(0, 1, 0)));
        for (int step = 0; step < 3; ++step) {
            before.read(middle, leaf);
            root.SetLocalPosition({float(step), -1.0f, 4.0f});
            root.SetLocalRotation(glm::angleAxis(0.3f * float(step + 1), glm::vec3(0, 1, 0)));
            root.SetLocalScale(glm::vec3(1.0f + 0.5f * float(step)));
            ExpectFresh(leaf, std::string(before.what) + ", step " + std::to_string(step));
            ExpectFresh(middle, std::string(before.what) + ", step " + std::to_string(step));
            // Turned on its own after its values were read: its position and scale stay, the rest follow.
            middle.SetLocalRotation(middle.LocalRotation() * glm::angleAxis(0.7f, glm::vec3(0, 1, 0)));
            ExpectFresh(middle, std::string(before.what) + ", middle turned, step " + std::to_string(step));
            ExpectFresh(leaf, std::string(before.what) + ", middle turned, step " + std::to_string(step));
            ExpectFresh(root, std::string(before.what) + ", step " + std::to_string(step));
            // Moved on its own: its rotation and scale stay, the rest follow.
            before.read(middle, leaf);
            middle.SetLocalPosition(middle.LocalPosition() + glm::vec3(0.25f, -0.5f, 1.0f));
            ExpectFresh(middle, std::string(before.what) + ", middle moved, step " + std::to_string(step));
            ExpectFresh(leaf, std::string(before.what) + ", middle moved, step " + std::to_string(step));
        }
    }
}

// Every change of the object's own placement counts. While the world values are kept, a change anywhere
// up the chain shows in the place stamp; a turn of the object's own rotation, which leaves its world
// position and scale, shows in the turn stamp alone; and the frame stamp shows all but the object's own
// moves and turns.
TEST(Transform, EveryChangeButAnOwnTurnShowsInThePlaceStamp) {
    Engine engine;
    Transform& parent = engine.CreateObject("Parent").GetTransform();
    Transform& other = engine.CreateObject("Other").GetTransform();
    Transform& t = engine.CreateObject("Item", &parent).GetTransform();
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool moves;
        // Beyond the object's own moves and turns, in the frame stamp.
        bool frame;
    };
    const Change changes[] = {
        {"local turn", [&] { t.SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0))); }, false, false},
        {"world turn", [&] { t.SetRotation(glm::angleAxis(0.2f, glm::vec3(0, 1, 0))); }, false, false},
        {"look",
         [&] {
             t.LookAt({3.0f, 0.0f, 4.0f});
         },
         false, false},
        {"local move",
         [&] {
             t.SetLocalPosition({1.0f, 0.0f, 0.0f});
         },
         true, false},
        {"world move",
         [&] {
             t.SetPosition({0.0f, 2.0f, 0.0f});
         },
         true, false},
        {"scale", [&] { t.SetLocalScale(glm::vec3(2.0f)); }, true, true},
        {"parent turned", [&] { parent.SetLocalRotation(glm::angleAxis(0.4f, glm::vec3(0, 1, 0))); }, true,
         true},
        {"parent moved",
         [&] {
             parent.SetLocalPosition({0.0f, 0.0f, 3.0f});
         },
         true, true},
        {"new parent", [&] { t.SetParent(&other, false); }, true, true},
        {"made a root", [&] { t.SetParent(nullptr, true); }, true, true},
    };
    for (const Change& change : changes) {
        t.Position();
        t.Rotation();
        ASSERT_TRUE(t.WorldKept()) << change.what;
        const std::uint64_t place = t.PlaceStamp(), turn = t.TurnStamp(), frame = t.FrameStamp();
        const std::uint64_t changes = t.ChangeCount() + parent.ChangeCount();
        change.apply();
        EXPECT_GT(t.ChangeCount() + parent.ChangeCount(), changes) << change.what;
        EXPECT_EQ(t.FrameStamp() != frame, change.frame) << change.what;
        // Read again, so that a stamp has to outlast the values being kept afresh.
        t.Position();
        EXPECT_EQ(t.PlaceStamp() != place, change.moves) << change.what;
        EXPECT_TRUE(t.PlaceStamp() != place || t.TurnStamp() != turn) << change.what;
    }
}

// A counter given to a transform counts every change that reaches its kept world values, its own or one
// up the chain: so long as it was read since the last count, any change shows.
TEST(Transform, ACounterCountsEveryChangeThatReachesTheKeptValues) {
    Engine engine;
    Transform& root = engine.CreateObject("Root").GetTransform();
    Transform& other = engine.CreateObject("Other").GetTransform();
    Transform& t = engine.CreateObject("Item", &root).GetTransform();
    std::uint64_t changes = 0;
    t.CountChangesIn(changes);
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"local turn", [&] { t.SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0))); }},
        {"local move",
         [&] {
             t.SetLocalPosition({1.0f, 0.0f, 0.0f});
         }},
        {"world move",
         [&] {
             t.SetPosition({0.0f, 2.0f, 0.0f});
         }},
        {"scale", [&] { t.SetLocalScale(glm::vec3(2.0f)); }},
        {"root moved",
         [&] {
             root.SetLocalPosition({0.0f, 0.0f, 3.0f});
         }},
        {"root turned", [&] { root.SetLocalRotation(glm::angleAxis(0.4f, glm::vec3(0, 1, 0))); }},
        {"new parent", [&] { t.SetParent(&other, false); }},
        {"made a root", [&] { t.SetParent(nullptr, true); }},
    };
    for (const auto& [what, apply] : steps) {
        t.Position();
        t.Rotation();
        const std::uint64_t before = changes;
        apply();
        EXPECT_GT(changes, before) << what;
    }
    // Nothing changed: nothing counted, however much is read.
    const std::uint64_t still = changes;
    t.Position();
    t.LocalToWorldMatrix();
    EXPECT_EQ(changes, still);
}

// A world turn is taken into the parent's frame by the parent's rotation as it stands, kept or not: after
// the parent turns, moves or gets a parent of its own, the child's local rotation is the fresh one.
TEST(Transform, AWorldTurnFollowsEveryTurnOfTheParent) {
    Engine engine;
    Transform& root = engine.CreateObject("Root").GetTransform();
    Transform& parent = engine.CreateObject("Parent").GetTransform();
    Transform& child = engine.CreateObject("Child", &parent).GetTransform();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"parent turned", [&] { parent.SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0))); }},
        {"parent turned again", [&] { parent.SetRotation(glm::angleAxis(-1.2f, glm::vec3(0, 1, 0))); }},
        {"parent moved",
         [&] {
             parent.SetLocalPosition({1.0f, 0.0f, 2.0f});
         }},
        {"parent put under a turned root",
         [&] {
             root.SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(1, 0, 0)));
             parent.SetParent(&root, false);
         }},
        {"root turned", [&] { root.SetLocalRotation(glm::angleAxis(2.0f, glm::vec3(0, 0, 1))); }},
    };
    const glm::quat wanted = glm::angleAxis(0.4f, glm::normalize(glm::vec3(0.2f, 1.0f, 0.1f)));
    for (const auto& [what, change] : changes) {
        // A turn before the change keeps what it read of the parent.
        child.SetRotation(wanted);
        change();
        child.SetRotation(wanted);
        EXPECT_EQ(child.LocalRotation(),
                  glm::normalize(glm::inverse(parent.Rotation()) * glm::normalize(wanted)))
            << what;
    }
}

// A position set in the world is kept at once where the next query could only give it back: under no
// parent, or under a parent standing at the origin unturned. Whatever the parent and the point (zeros of
// either sign, a huge, a tiny, an infinite or no number), the kept value has the very bits a fresh
// derivation from the local position gives, and the local position those of the parent's inverse
// applied to the point.
TEST(Transform, APositionSetInTheWorldReadsBackWithTheBitsOfAFreshDerivation) {
    const float infinity = std::numeric_limits<float>::infinity();
    const glm::vec3 points[] = {
        {1.5f, 0.0f, -2.25f},    {-0.0f, -0.0f, -0.0f},
        {0.0f, -0.0f, 3.0f},     {-7.0f, -0.0f, -0.0f},
        {-0.0f, 1.0f, -1.0f},    {3e38f, -3e38f, 1e-40f},
        {infinity, 0.0f, -1.0f}, {std::numeric_limits<float>::quiet_NaN(), -0.0f, 2.0f}};
    struct Parent {
        const char* what;
        bool parented;
        glm::vec3 position;
        float yaw;
    };
    const Parent parents[] = {{"no parent", false, {}, 0.0f},
                              {"a parent at the origin", true, {0.0f, 0.0f, 0.0f}, 0.0f},
                              {"a parent at the origin's negative zero", true, {-0.0f, 0.0f, -0.0f}, 0.0f},
                              {"a parent moved", true, {2.0f, 0.0f, -1.0f}, 0.0f},
                              {"a parent turned", true, {0.0f, 0.0f, 0.0f}, 0.5f}};
    const auto bits = [](glm::vec3 v) {
        std::array<std::uint32_t, 3> out{};
        std::memcpy(out.data(), &v, sizeof(v));
        return out;
    };
    for (const Parent& parent : parents) {
        Engine engine;
        Transform* root = nullptr;
        if (parent.parented) {
            root = &engine.CreateObject("Parent").GetTransform();
            root->SetLocalPosition(parent.position);
            root->SetLocalRotation(glm::angleAxis(parent.yaw, glm::vec3(0, 1, 0)));
        }
        Transform& body = engine.CreateObject("Body", root).GetTransform();
        for (const glm::vec3& point : points) {
            body.Position();
            body.SetPosition(point);
            const glm::vec3 fresh =
                root ? glm::vec3(Derive(*root).matrix * glm::vec4(body.LocalPosition(), 1.0f))
                     : body.LocalPosition();
            EXPECT_EQ(bits(body.Position()), bits(fresh))
                << parent.what << ", point " << point.x << ", " << point.y << ", " << point.z;
            const glm::vec3 local =
                root ? glm::vec3(glm::inverse(Derive(*root).matrix) * glm::vec4(point, 1.0f)) : point;
            EXPECT_EQ(bits(body.LocalPosition()), bits(local))
                << parent.what << ", point " << point.x << ", " << point.y << ", " << point.z;
        }
    }
}
