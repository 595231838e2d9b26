#pragma once

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/anim/Animator.h"
#include "platform/base/Object.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"

namespace Platform {

// Poses a figure built from rigid parts: after the frame's animation step it turns the limb pivots
// (hips, legs, arms, head) from the animator on the same object, by its current pose, the time in that
// pose and the run phase. Angles are applied on top of each pivot's placement when the pivots were set,
// so that placement is the rest pose. A change of pose blends over a short moment from where the limbs
// were. Left and right are the figure's own: it faces +Z with +X on its right. Nothing poses while nobody
// draws.
class FigureRig : public Component {
public:
    FigureRig() { LateUpdateOnlyWhenDrawn(); }
    struct Pivots {
        Transform* hips = nullptr;
        Transform* leftLeg = nullptr;
        Transform* rightLeg = nullptr;
        Transform* leftArm = nullptr;
        Transform* rightArm = nullptr;
        Transform* head = nullptr;
    };

    // Every pivot is required; their current placements become the rest pose.
    void SetPivots(const Pivots& pivots);
    Transform* Hips() const { return m_Joints[HipsJoint].pivot.Get(); }
    Transform* LeftLeg() const { return m_Joints[LeftLegJoint].pivot.Get(); }
    Transform* RightLeg() const { return m_Joints[RightLegJoint].pivot.Get(); }
    Transform* LeftArm() const { return m_Joints[LeftArmJoint].pivot.Get(); }
    Transform* RightArm() const { return m_Joints[RightArmJoint].pivot.Get(); }
    Transform* Head() const { return m_Joints[HeadJoint].pivot.Get(); }

protected:
    // The animator must be on the same object.
    void Awake() override;
    void LateUpdate(float deltaSeconds) override;

private:
    // Joint angles in degrees. Swings turn a limb forward (towards +Z), raises lift an arm out to its
    // side, lean tips the body forward, lift raises the hips in world units.
    struct Pose {
        float lift = 0.0f;
        float lean = 0.0f;
        float twist = 0.0f;
        float legSwing[2] = {0.0f, 0.0f};
        float armSwing[2] = {0.0f, 0.0f};
        float armRaise[2] = {0.0f, 0.0f};
        float headNod = 0.0f;
        float headTurn = 0.0f;
    };
    enum JointIndex {
        HipsJoint,
        LeftLegJoint,
        RightLegJoint,
        LeftArmJoint,
        RightArmJoint,
        HeadJoint,
        JointCount
    };
    struct Joint {
        Ref<Transform> pivot;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    static Pose TargetPose(Animator::Pose pose, float poseTime, float runPhase, float runSpeed);
    static Pose Mix(const Pose& a, const Pose& b, float t);
    void Apply(const Pose& pose);

    std::array<Joint, JointCount> m_Joints;
    Ref<Animator> m_Animator;
    Pose m_Applied;
    Pose m_BlendFrom;
    Animator::Pose m_LastPose = Animator::Pose::Idle;
    float m_BlendTime = 0.0f;
    bool m_HasPosed = false;
};

} // namespace Platform
