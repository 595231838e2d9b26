/*
 * Drives a figure made of bare pivots through its animator and checks which way the limbs point.
 * The fixture builds the skeleton, declares the animator's parameters and hands the pivots to the
 * rig. The tests then set parameters or triggers, step the engine and read world directions from
 * the pivots. They check signs and loose limits, not exact angles, so the poses can be tuned
 * without breaking them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/FigureRig.h"
#include "platform/world/Engine.h"

using namespace Platform;

namespace {

// A bare figure: pivots only, limbs hanging along -Y from them, facing +Z.
class FigureRigTest : public ::testing::Test {
protected:
    FigureRigTest() {
        Engine::BuildScope build(engine);
        GameObject& root = engine.CreateObject("Figure");
        Transform& hips = Pivot(root.GetTransform(), "Hips", {0.0f, 0.5f, 0.0f});
        // The list fills Pivots by position, so its order has to match the members there. Offsets
        // are relative to the parent: the neck, 0.34 above hips at 0.5, sits at 0.84. Left is
        // towards -x.
        pivots = {&hips,
                  &Pivot(hips, "HipLeft", {-0.07f, 0.0f, 0.0f}),
                  &Pivot(hips, "HipRight", {0.07f, 0.0f, 0.0f}),
                  &Pivot(hips, "ShoulderLeft", {-0.16f, 0.3f, 0.0f}),
                  &Pivot(hips, "ShoulderRight", {0.16f, 0.3f, 0.0f}),
                  &Pivot(hips, "Neck", {0.0f, 0.34f, 0.0f})};
        // The animator has to be added before the rig, which throws when its object has none.
        animator = &root.AddComponent<Animator>();
        animator->AddParameter("RunSpeed", Animator::ParameterType::Float);
        animator->AddParameter("isRunning", Animator::ParameterType::Bool);
        for (const char* trigger : {"JumpUp", "Victory1", "Victory2", "Victory3"})
            animator->AddParameter(trigger, Animator::ParameterType::Trigger);
        root.AddComponent<FigureRig>().SetPivots(pivots);
    }

    Transform& Pivot(Transform& parent, const char* name, glm::vec3 position) {
        Transform& pivot = engine.CreateObject(name, &parent).GetTransform();
        pivot.SetLocalPosition(position);
        return pivot;
    }
    // The loop runs until the summed time reaches the wanted length, so a part of a frame counts
    // as a whole one: 0.17 seconds takes 11 steps. The sum is a float, so rounding may add a step
    // on longer runs.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60)
            engine.Step(1.0f / 60);
    }
    // Where a limb points in the world; hanging straight down is (0, -1, 0).
    static glm::vec3 Points(const Transform* limb) { return limb->Rotation() * glm::vec3(0.0f, -1.0f, 0.0f); }

    Engine engine;
    Animator* animator = nullptr;
    FigureRig::Pivots pivots;
};

TEST_F(FigureRigTest, IdleHangsTheLimbsWhileRunningSwingsThemInOpposition) {
    Run(0.5f);
    EXPECT_LT(std::abs(Points(pivots.leftLeg).z), 0.05f);
    EXPECT_LT(std::abs(Points(pivots.rightLeg).z), 0.05f);

    animator->SetBool("isRunning", true);
    animator->SetFloat("RunSpeed", 1.0f);
    Run(0.5f);
    int strides = 0;
    for (int frame = 0; frame < 60; ++frame) {
        engine.Step(1.0f / 60);
        // The figure faces +z, so the sign of z tells forward from back, and a negative product
        // means two limbs are on opposite sides. Each arm is checked against the leg of its own
        // side.
        const float left = Points(pivots.leftLeg).z, right = Points(pivots.rightLeg).z;
        if (std::abs(left) < 0.2f)
            continue; // passing the other leg
        ++strides;
        EXPECT_LT(left * right, 0.0f) << "the legs swing together";
        EXPECT_LT(left * Points(pivots.leftArm).z, 0.0f) << "the arm swings with its own leg";
        EXPECT_LT(Points(pivots.rightArm).z * right, 0.0f) << "the arm swings with its own leg";
    }
    // Without this floor the test would pass on legs that barely move, since those frames are
    // skipped above.
    EXPECT_GT(strides, 20);
}

TEST_F(FigureRigTest, TheStrideQuickensWithTheRunSpeed) {
    animator->SetBool("isRunning", true);
    // Counts how often the left leg passes from front to back or the other way in 120 frames,
    // which is two seconds. A full stride cycle passes twice, so the count grows with the pace.
    const auto crossings = [&](float runSpeed) {
        animator->SetFloat("RunSpeed", runSpeed);
        int count = 0;
        float previous = Points(pivots.leftLeg).z;
        for (int frame = 0; frame < 120; ++frame) {
            engine.Step(1.0f / 60);
            const float now = Points(pivots.leftLeg).z;
            // Exactly zero counts as the front side, so a leg that lands on it is not counted
            // twice.
            count += (previous < 0.0f) != (now < 0.0f) ? 1 : 0;
            previous = now;
        }
        return count;
    };
    // Lets the figure settle into the run, so that the change from the idle pose does not count as
    // a stride.
    Run(0.3f);
    const int slow = crossings(0.5f);
    const int fast = crossings(4.0f);
    EXPECT_GE(slow, 3);
    EXPECT_GT(fast, slow * 2);
}

TEST_F(FigureRigTest, JumpUpCrouchesThenStretchesWithTheArmsOverhead) {
    Run(0.3f);
    // Rest is measured from the idle pose and not taken from the height at which the hips were
    // built.
    const float restHeight = pivots.hips->Position().y;
    animator->SetTrigger("JumpUp");
    Run(0.17f);
    EXPECT_LT(pivots.hips->Position().y, restHeight - 0.03f);
    EXPECT_LT(Points(pivots.leftArm).z, -0.3f) << "arms thrown back";
    Run(0.5f);
    EXPECT_GT(pivots.hips->Position().y, restHeight);
    // The direction has length 1, so a y above 0.8 puts the arm within about 37 degrees of
    // straight up.
    EXPECT_GT(Points(pivots.leftArm).y, 0.8f);
    EXPECT_GT(Points(pivots.rightArm).y, 0.8f);
}

// The triggers are fired in turn on one figure, so each pose also has to replace the one before
// it.
TEST_F(FigureRigTest, EachVictoryHoldsItsOwnArmsUpPose) {
    struct Place {
        const char* trigger;
        bool leftUp, rightUp;
    };
    const Place places[] = {{"Victory1", true, true}, {"Victory2", false, true}, {"Victory3", true, true}};
    glm::vec3 arms[3][2];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(places[i].trigger);
        animator->SetTrigger(places[i].trigger);
        Run(1.0f);
        arms[i][0] = Points(pivots.leftArm);
        arms[i][1] = Points(pivots.rightArm);
        // A y above 0.3 means the arm points more than about 17 degrees above level.
        EXPECT_EQ(arms[i][0].y > 0.3f, places[i].leftUp);
        EXPECT_EQ(arms[i][1].y > 0.3f, places[i].rightUp);
        Run(1.0f);
        // Looks again a second later. The right arm serves for this because it is up in all three
        // poses.
        EXPECT_EQ(Points(pivots.rightArm).y > 0.3f, places[i].rightUp) << "the pose is held";
    }
    // Both arms up in first and third place, but out to the sides in one and forward in the other.
    EXPECT_LT(arms[0][0].x, -0.3f);
    EXPECT_GT(arms[0][1].x, 0.3f);
    EXPECT_GT(arms[2][0].z, 0.5f);
    EXPECT_GT(arms[2][1].z, 0.5f);
}

TEST_F(FigureRigTest, MissingPartsAreRefused) {
    GameObject& other = engine.CreateObject("NoAnimator");
    EXPECT_THROW(other.AddComponent<FigureRig>(), Error);
    // Only the head is taken out, and the figure below does have an animator, so the refusal can
    // only come from the empty pivot.
    FigureRig::Pivots incomplete = pivots;
    incomplete.head = nullptr;
    Engine::BuildScope build(engine);
    GameObject& late = engine.CreateObject("Late");
    late.AddComponent<Animator>();
    EXPECT_THROW(late.AddComponent<FigureRig>().SetPivots(incomplete), Error);
}

} // namespace
