#include "platform/anim/FigureRig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/base/Error.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

namespace {

constexpr float BlendSeconds = 0.15f;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Wave(float cycles) {
    return std::sin(glm::two_pi<float>() * cycles);
}

glm::quat About(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

} // namespace

void FigureRig::SetPivots(const Pivots& pivots) {
    Transform* const all[JointCount] = {pivots.hips,    pivots.leftLeg,  pivots.rightLeg,
                                        pivots.leftArm, pivots.rightArm, pivots.head};
    for (int i = 0; i < JointCount; ++i) {
        if (!all[i])
            throw Error("FigureRig on '" + Name() + "' is missing a limb pivot");
        m_Joints[static_cast<std::size_t>(i)] = {Ref<Transform>(all[i]), all[i]->LocalPosition(),
                                                 all[i]->LocalRotation()};
    }
}

void FigureRig::Awake() {
    m_Animator = Ref<Animator>(GetGameObject().GetComponent<Animator>());
    if (!m_Animator)
        throw Error("FigureRig on '" + Name() + "' needs an Animator on the same object");
}

void FigureRig::LateUpdate(float deltaSeconds) {
    const Animator* animator = m_Animator.Get();
    if (!animator)
        return;
    const Animator::Pose current = animator->CurrentPose();
    if (!m_HasPosed || current != m_LastPose) {
        m_BlendFrom = m_Applied;
        m_BlendTime = m_HasPosed ? 0.0f : BlendSeconds;
        m_LastPose = current;
        m_HasPosed = true;
    }
    m_BlendTime = std::min(m_BlendTime + deltaSeconds, BlendSeconds);
    const Pose target =
        TargetPose(current, animator->PoseTime(), animator->RunPhase(), animator->GetFloat("RunSpeed"));
    m_Applied = Mix(m_BlendFrom, target, Smooth(m_BlendTime / BlendSeconds));
    Apply(m_Applied);
}

FigureRig::Pose FigureRig::TargetPose(Animator::Pose pose, float t, float runPhase, float runSpeed) {
    Pose p;
    switch (pose) {
    case Animator::Pose::Idle: {
        const float breath = Wave(t * 0.4f);
        p.lift = 0.004f * breath;
        p.armRaise[0] = p.armRaise[1] = 6.0f + 2.0f * breath;
        p.headNod = 2.0f * Wave(t * 0.2f);
        break;
    }
    case Animator::Pose::Run: {
        // Arms swing against the legs; the stride widens and the body leans more as the pace rises.
        const float pace = std::clamp(runSpeed, 0.0f, 4.0f);
        const float stride = 28.0f + 6.0f * pace;
        const float s = Wave(runPhase);
        p.legSwing[0] = stride * s;
        p.legSwing[1] = -stride * s;
        p.armSwing[0] = -0.8f * stride * s;
        p.armSwing[1] = 0.8f * stride * s;
        p.armRaise[0] = p.armRaise[1] = 10.0f;
        p.lift = 0.025f * std::abs(std::cos(glm::two_pi<float>() * runPhase));
        p.lean = 6.0f + 2.0f * pace;
        p.twist = 6.0f * s;
        p.headNod = -0.5f * p.lean;
        break;
    }
    case Animator::Pose::JumpUp: {
        // Crouch with the arms thrown back, then stretch up with the arms overhead, and hold.
        Pose crouch;
        crouch.lift = -0.05f;
        crouch.lean = 20.0f;
        crouch.legSwing[0] = 25.0f;
        crouch.legSwing[1] = -15.0f;
        crouch.armSwing[0] = crouch.armSwing[1] = -50.0f;
        crouch.armRaise[0] = crouch.armRaise[1] = 15.0f;
        Pose stretch;
        stretch.lift = 0.04f;
        stretch.lean = -5.0f;
        stretch.legSwing[1] = -10.0f;
        stretch.armSwing[0] = stretch.armSwing[1] = 165.0f;
        stretch.armRaise[0] = stretch.armRaise[1] = 15.0f;
        stretch.headNod = -10.0f;
        p = t < 0.18f ? Mix(Pose{}, crouch, Smooth(t / 0.18f))
                      : Mix(crouch, stretch, Smooth((t - 0.18f) / 0.18f));
        break;
    }
    case Animator::Pose::JumpDown: {
        // Falling: arms out like wings, flapping a little, legs reaching for the ground.
        const float flap = 8.0f * Wave(t * 3.0f);
        p.armRaise[0] = p.armRaise[1] = 110.0f + flap;
        p.legSwing[0] = 20.0f;
        p.legSwing[1] = -10.0f;
        p.lean = 10.0f;
        break;
    }
    case Animator::Pose::AfterJump: {
        // Lands in a squat, rises and waves with the right arm.
        Pose squat;
        squat.lift = -0.06f;
        squat.lean = 15.0f;
        squat.legSwing[0] = 10.0f;
        squat.legSwing[1] = -10.0f;
        squat.armSwing[0] = squat.armSwing[1] = 20.0f;
        squat.armRaise[0] = squat.armRaise[1] = 35.0f;
        Pose wave;
        wave.armRaise[0] = 8.0f;
        wave.armRaise[1] = 150.0f + 15.0f * Wave(t * 2.5f);
        wave.headTurn = 8.0f;
        p = Mix(squat, wave, Smooth((t - 0.2f) / 0.4f));
        break;
    }
    case Animator::Pose::Victory1:
        // First place: both arms up in a V, bouncing on the toes.
        p.armRaise[0] = p.armRaise[1] = 150.0f + 8.0f * Wave(t * 1.5f);
        p.lift = 0.03f * std::abs(Wave(t * 0.75f));
        p.headNod = -12.0f;
        break;
    case Animator::Pose::Victory2:
        // Second place: the right fist straight up, the left hand on the hip.
        p.armRaise[1] = 170.0f;
        p.armRaise[0] = 35.0f;
        p.armSwing[0] = -25.0f;
        p.lean = -4.0f;
        p.twist = 8.0f * Wave(t * 0.5f);
        p.headTurn = 10.0f;
        break;
    case Animator::Pose::Victory3:
        // Third place: both arms up in front, clapping.
        p.armSwing[0] = p.armSwing[1] = 120.0f;
        p.armRaise[0] = p.armRaise[1] = 15.0f + 10.0f * std::abs(Wave(t * 1.0f));
        p.headNod = -5.0f;
        break;
    }
    return p;
}

FigureRig::Pose FigureRig::Mix(const Pose& a, const Pose& b, float t) {
    const auto mix = [t](float x, float y) { return x + (y - x) * t; };
    Pose p;
    p.lift = mix(a.lift, b.lift);
    p.lean = mix(a.lean, b.lean);
    p.twist = mix(a.twist, b.twist);
    for (int side = 0; side < 2; ++side) {
        p.legSwing[side] = mix(a.legSwing[side], b.legSwing[side]);
        p.armSwing[side] = mix(a.armSwing[side], b.armSwing[side]);
        p.armRaise[side] = mix(a.armRaise[side], b.armRaise[side]);
    }
    p.headNod = mix(a.headNod, b.headNod);
    p.headTurn = mix(a.headTurn, b.headTurn);
    return p;
}

void FigureRig::Apply(const Pose& pose) {
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    if (Transform* hips = m_Joints[HipsJoint].pivot.Get()) {
        hips->SetLocalPosition(m_Joints[HipsJoint].restPosition + glm::vec3(0.0f, pose.lift, 0.0f));
        hips->SetLocalRotation(m_Joints[HipsJoint].restRotation * About(pose.twist, y) * About(pose.lean, x));
    }
    // A limb hangs along -Y: turning it by a negative angle about X swings it towards +Z. The legs hang
    // from the hips, so they take back the body's lean to keep the feet under the figure.
    const auto swing = [&](JointIndex joint, float forward, float outward) {
        if (Transform* pivot = m_Joints[joint].pivot.Get())
            pivot->SetLocalRotation(m_Joints[joint].restRotation * About(outward, z) * About(-forward, x));
    };
    swing(LeftLegJoint, pose.legSwing[0] + pose.lean, 0.0f);
    swing(RightLegJoint, pose.legSwing[1] + pose.lean, 0.0f);
    // An arm rises out to its own side: the right one (on +X) by a positive turn about Z.
    swing(LeftArmJoint, pose.armSwing[0], -pose.armRaise[0]);
    swing(RightArmJoint, pose.armSwing[1], pose.armRaise[1]);
    if (Transform* head = m_Joints[HeadJoint].pivot.Get())
        head->SetLocalRotation(m_Joints[HeadJoint].restRotation * About(pose.headTurn, y) *
                               About(pose.headNod, x));
}

} // namespace Platform
