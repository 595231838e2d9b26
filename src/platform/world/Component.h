#pragma once

#include <coroutine>
#include <string>

#include "platform/base/Object.h"
#include "platform/world/Coroutine.h"

namespace Platform {

class Collider;
class GameObject;
class Transform;

// A behaviour attached to a scene object. The engine calls the lifecycle hooks: Awake once when the
// object is first active in the hierarchy, OnEnable/OnDisable as the component becomes active and
// enabled or stops being so, Start once before its first Update, Update and LateUpdate every frame while
// active and enabled, OnDestroy at the end of the frame in which it was destroyed, OnApplicationQuit
// when the program quits. OnTriggerEnter and OnTriggerExit tell the components of a trigger volume's object
// and of a body's object that the body entered or left the volume, passing the other collider (at the
// frame's physics point; see PhysicsWorld).
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *m_GameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy and enabled: the state in which Update runs.
    bool IsActiveAndEnabled() const { return m_EnableCalled; }

    // Runs the sequence until its first wait; it then resumes once per frame after Update. It stops when
    // this component is destroyed or its object is deactivated.
    void StartCoroutine(Coroutine coroutine);
    void StopAllCoroutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Every frame while active and enabled, after Start; the engine passes the frame's duration here (the
    // one way the step reaches a component).
    virtual void Update(float /*deltaSeconds*/) {}
    virtual void LateUpdate(float /*deltaSeconds*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class PhysicsWorld;

    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_EnableCalled = false;
    bool m_Started = false;
    bool m_StartQueued = false;
    bool m_Destroying = false;
};

} // namespace Platform
