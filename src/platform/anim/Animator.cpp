/*
 * Keeps a list of typed parameters and turns them into a pose, the time spent in it and a run
 * phase. Triggers switch the pose at once from SetTrigger, while Update chooses between idle and
 * run from the parameters whenever no held pose is active. Both go through EnterPose, which
 * restarts the pose clock. Lookups match name and type together, so a name declared with another
 * type counts as missing.
 */
#include "platform/anim/Animator.h"

#include "platform/base/Debug.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

void Animator::AddParameter(std::string name, ParameterType type) {
    m_Parameters.push_back({std::move(name), type});
    // Forgetting both slots lets a parameter that was marked Missing be found and kept once it has
    // been added.
    m_RunningSlot = m_RunSpeedSlot = Unresolved;
}

const Animator::Parameter* Animator::FindKept(std::size_t& slot, std::string_view name, ParameterType type) {
    // Unresolved and Missing are the two largest size_t values, so neither passes as an index.
    // Slots hold indexes rather than pointers because growth of the vector moves its elements.
    if (slot < m_Parameters.size())
        return &m_Parameters[slot];
    const Parameter* found = Find(name, type);
    if (slot == Unresolved)
        slot = found ? static_cast<std::size_t>(found - m_Parameters.data()) : Missing;
    return found;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* parameter = Find(name, ParameterType::Float))
        parameter->floatValue = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* parameter = Find(name, ParameterType::Float);
    return parameter ? parameter->floatValue : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* parameter = Find(name, ParameterType::Bool))
        parameter->boolValue = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* parameter = Find(name, ParameterType::Bool);
    return parameter && parameter->boolValue;
}

void Animator::SetTrigger(std::string_view name) {
    Parameter* parameter = Find(name, ParameterType::Trigger);
    if (!parameter)
        return;
    ++parameter->triggerCount;
    // A trigger with another name is only counted. Firing the same one again restarts its pose
    // from time zero.
    if (name == "JumpUp")
        EnterPose(Pose::JumpUp);
    else if (name == "JumpDown")
        EnterPose(Pose::JumpDown);
    else if (name == "AfterJump")
        EnterPose(Pose::AfterJump);
    else if (name == "Victory1")
        EnterPose(Pose::Victory1);
    else if (name == "Victory2")
        EnterPose(Pose::Victory2);
    else if (name == "Victory3")
        EnterPose(Pose::Victory3);
}

int Animator::TriggerCount(std::string_view name) const {
    const Parameter* parameter = Find(name, ParameterType::Trigger);
    return parameter ? parameter->triggerCount : 0;
}

void Animator::Update(float deltaSeconds) {
    const float dt = deltaSeconds;
    m_PoseTime += dt;
    const Parameter* runningParameter = FindKept(m_RunningSlot, "isRunning", ParameterType::Bool);
    const bool running = runningParameter && runningParameter->boolValue;
    // The landing and celebration poses hold; the after-jump pose settles back after a moment.
    const bool holding = m_Pose == Pose::JumpUp || m_Pose == Pose::JumpDown || m_Pose >= Pose::Victory1 ||
                         (m_Pose == Pose::AfterJump && m_PoseTime < 0.8f);
    // The order of the Pose enum matters to the test above: the victory poses must stay last.
    if (!holding) {
        const Pose wanted = running ? Pose::Run : Pose::Idle;
        // Entering the same pose again each frame would hold m_PoseTime at zero.
        if (wanted != m_Pose)
            EnterPose(wanted);
    }
    if (m_Pose == Pose::Run) {
        const Parameter* speed = FindKept(m_RunSpeedSlot, "RunSpeed", ParameterType::Float);
        // The phase counts cycles: RunSpeed 1.4 gives 2 cycles a second, and a missing RunSpeed
        // 0.6. It is not reset on leaving the run, so the next run picks up the stride where it
        // stopped.
        m_RunPhase += dt * (0.6f + (speed ? speed->floatValue : 0.0f));
    }
}

Animator::Parameter* Animator::Find(std::string_view name, ParameterType type) {
    return const_cast<Parameter*>(static_cast<const Animator*>(this)->Find(name, type));
}

const Animator::Parameter* Animator::Find(std::string_view name, ParameterType type) const {
    for (const Parameter& parameter : m_Parameters)
        if (parameter.type == type && parameter.name == name)
            return &parameter;
    Debug::LogWarningf("Animator on '{}' has no parameter '{}'", Name(), name);
    return nullptr;
}

void Animator::EnterPose(Pose pose) {
    m_Pose = pose;
    m_PoseTime = 0.0f;
}

} // namespace Platform
