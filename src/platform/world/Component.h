#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/base/Object.h"
#include "platform/world/Coroutine.h"

namespace Platform {

class Collider;
class GameObject;
class Transform;

// The engine classes found by type on per-frame paths (hit tests, the interface's draw list, the frame's
// renderers), and a few the game names. Each marks itself when made, so finding one tests a bit instead of
// casting, and the engine keeps a list of each kind. A class names its kind with a ComponentKindOf
// specialisation beside it.
enum class ComponentKind : std::uint8_t {
    Canvas,
    CanvasGroup,
    Graphic,
    Image,
    Text,
    PointerHandler,
    Button,
    Camera,
    Environment,
    MeshFilter,
    MeshRenderer,
    TrailRenderer,
    ParticleSystem,
    // Kinds for the game's own classes found on its per-frame paths (a trigger event's racer, a spawned
    // item): the game gives each to one class, with MarkKind and ComponentKindOf as above.
    Game0,
    Game1,
    Game2,
    Game3,
    None, // every other class, found by dynamic_cast
};
inline constexpr std::size_t ComponentKindCount = static_cast<std::size_t>(ComponentKind::None);

template <typename T> inline constexpr ComponentKind ComponentKindOf = ComponentKind::None;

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
    // Inline, from a link kept when the component joins its object: the frame's paths ask for it often.
    Transform& GetTransform() const { return *m_Transform; }
    const std::string& Name() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy and enabled: the state in which Update runs.
    bool IsActiveAndEnabled() const { return m_EnableCalled; }

    bool IsKind(ComponentKind kind) const { return (m_Kinds >> static_cast<unsigned>(kind)) & 1u; }

    // Runs the sequence until its first wait; it then resumes once per frame after Update. It stops when
    // this component is destroyed or its object is deactivated.
    void StartCoroutine(Coroutine coroutine);
    void StopAllCoroutines();

protected:
    Component() = default;
    // Called by the constructor of each class of a kind.
    void MarkKind(ComponentKind kind) { m_Kinds |= 1u << static_cast<unsigned>(kind); }
    // For a setting that pointer hits follow (Engine::InterfaceStamp); nothing before the component joins
    // an object, whose joining counts.
    void NoteInterfaceChange() const;
    // For a switch that decides whether the component takes hits (Engine::HitTreeStamp); the same.
    void NoteHitTreeChange() const;

    // Whether the engine calls Update (LateUpdate) while the component is active and enabled; on until
    // the component says otherwise. A component whose Update would find nothing to do until a call of its
    // own changes that leaves the pass meanwhile, and comes back in its place in the order: switched on
    // during a pass before its turn, it still updates in that frame.
    void SetUpdating(bool updating);
    void SetLateUpdating(bool updating);
    // For a class whose Update (LateUpdate) makes only what the renderer reads: the engine leaves it out
    // of the pass while nobody draws (Engine::Presenting). Called by the class's constructor.
    void UpdateOnlyWhenDrawn() { m_UpdateDrawnOnly = true; }
    void LateUpdateOnlyWhenDrawn() { m_LateUpdateDrawnOnly = true; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Every frame while active and enabled, after Start; the engine passes the frame's duration here (the
    // one way the step reaches a component). The engine stops calling a class's Update or LateUpdate once
    // it finds it is this empty one.
    virtual void Update(float /*deltaSeconds*/) { m_HasUpdate = false; }
    virtual void LateUpdate(float /*deltaSeconds*/) { m_HasLateUpdate = false; }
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
    // Its object's transform, which never changes.
    Transform* m_Transform = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_EnableCalled = false;
    bool m_Started = false;
    bool m_StartQueued = false;
    bool m_Destroying = false;
    bool m_HasUpdate = true;
    bool m_HasLateUpdate = true;
    bool m_Updating = true;
    bool m_LateUpdating = true;
    bool m_UpdateDrawnOnly = false;
    bool m_LateUpdateDrawnOnly = false;
    std::uint32_t m_Kinds = 0;
    // Where the engine's update lists hold this component; NoSlot when it is in none.
    static constexpr std::uint32_t NoSlot = 0xFFFFFFFFu;
    std::uint32_t m_UpdateSlot = NoSlot;
    std::uint32_t m_LateUpdateSlot = NoSlot;
    // Where the engine's registry and its kind lists hold this component (one entry per kind bit, in
    // the order of the bits), so that leaving them costs no search.
    static constexpr std::size_t MaxKinds = 3;
    std::uint32_t m_RegistrySlot = NoSlot;
    std::uint32_t m_KindSlots[MaxKinds] = {NoSlot, NoSlot, NoSlot};
};

// The component as a T, or null: a bit test for the kinds above, dynamic_cast for other classes.
template <typename T> T* ComponentCast(Component* component) {
    constexpr ComponentKind kind = ComponentKindOf<std::remove_const_t<T>>;
    if constexpr (kind != ComponentKind::None)
        return component->IsKind(kind) ? static_cast<T*>(component) : nullptr;
    else
        return dynamic_cast<T*>(component);
}

} // namespace Platform
