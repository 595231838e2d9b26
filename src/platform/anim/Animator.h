#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/world/Component.h"

namespace Platform {

// Drives a figure's pose from named parameters. Content declares the parameters once; setting one the
// controller does not have logs a warning and changes nothing. Fired triggers are counted so tests and
// the renderer can see them. The pose advances every frame: running while "isRunning" is on at a pace
// set by "RunSpeed", the jump and victory poses as their triggers fire. Only the figure's rig reads the
// pose, so it does not advance while nobody draws.
class Animator : public Component {
public:
    Animator() { UpdateOnlyWhenDrawn(); }
    enum class ParameterType { Float, Bool, Trigger };
    enum class Pose { Idle, Run, JumpUp, JumpDown, AfterJump, Victory1, Victory2, Victory3 };

    void AddParameter(std::string name, ParameterType type);

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    int TriggerCount(std::string_view name) const;

    Pose CurrentPose() const { return m_Pose; }
    // Seconds spent in the current pose, and the run cycle's phase in cycles (grows with RunSpeed).
    float PoseTime() const { return m_PoseTime; }
    float RunPhase() const { return m_RunPhase; }

protected:
    void Update(float deltaSeconds) override;

private:
    struct Parameter {
        std::string name;
        ParameterType type;
        float floatValue = 0.0f;
        bool boolValue = false;
        int triggerCount = 0;
    };
    Parameter* Find(std::string_view name, ParameterType type);
    const Parameter* Find(std::string_view name, ParameterType type) const;
    // Find for the parameters the pose reads every frame: the place found is kept in slot until a
    // parameter is added. One that is missing is looked for (and warned about) every time, as by Find.
    const Parameter* FindKept(std::size_t& slot, std::string_view name, ParameterType type);
    void EnterPose(Pose pose);

    static constexpr std::size_t Unresolved = static_cast<std::size_t>(-1);
    static constexpr std::size_t Missing = static_cast<std::size_t>(-2);

    std::vector<Parameter> m_Parameters;
    std::size_t m_RunningSlot = Unresolved;
    std::size_t m_RunSpeedSlot = Unresolved;
    Pose m_Pose = Pose::Idle;
    float m_PoseTime = 0.0f;
    float m_RunPhase = 0.0f;
};

} // namespace Platform
