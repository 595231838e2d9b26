#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/audio/Audio.h"
#include "platform/base/Random.h"
#include "platform/base/WallClock.h"
#include "platform/io/BackgroundWriter.h"
#include "platform/tween/TweenEngine.h"
#include "platform/world/Coroutine.h"
#include "platform/world/EngineService.h"
#include "platform/world/GameObject.h"
#include "platform/world/NamedObjects.h"
#include "platform/world/Prefab.h"
#include "platform/world/Scene.h"
#include "platform/world/SceneManager.h"
#include "platform/world/TextMeasure.h"
#include "platform/world/TimerService.h"
#include "platform/world/UpdateList.h"

namespace Platform {

class NavigationWorld;
class OnScreenControlRegistry;
class PhysicsWorld;

// The engine: the clock, the frame loop, scenes and their objects, the timed-sequence scheduler, and the
// services the game reaches through it: the timer service, the tween engine, the random generator, the
// wall clock, the text measure, the screen size, the saves' writer, and the collision world and walkable
// area of the higher wings. One engine is current at a time; the game reaches it through
// Engine::Current(), a component through its object (GetGameObject().GetEngine()). Tests make a fresh
// engine each and drive it with Step at fixed time steps.
//
// Order within a frame: clock, scene operations, Start, Update, timed sequences, timers, tweens,
// navigation (agents move), physics (trigger events), frame hooks, LateUpdate, then the end-of-frame point
// where destroyed objects and unloaded scenes go.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Inline: the game asks for the engine on its per-frame paths.
    static Engine& Current() {
        if (!s_Current)
            NoCurrentEngine();
        return *s_Current;
    }
    static bool HasCurrent() { return s_Current != nullptr; }

    // --- clock and frame loop
    void Step(float deltaSeconds);
    float Time() const { return static_cast<float>(m_Time); }
    double TimeExact() const { return m_Time; }
    long long FrameCount() const { return m_FrameCount; }
    int TargetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }

    // Tells every component the program quits (OnApplicationQuit), once.
    void Quit();
    bool HasQuit() const { return m_HasQuit; }
    // A request from the game to end the program; the front end honours it after the frame.
    void RequestQuit() { m_QuitRequested = true; }
    bool QuitRequested() const { return m_QuitRequested; }

    // Runs once per frame after the tweens.
    void AddFrameHook(std::function<void(float)> hook) { m_FrameHooks.push_back(std::move(hook)); }

    // --- scenes and objects
    SceneManager& Scenes() { return *m_SceneManager; }
    Scene& StartScene() { return *m_StartScene; }
    Scene& ActiveScene() { return *m_StartScene; }
    Scene& PersistentScene() { return *m_PersistentScene; }

    // A new object in the scene being built, else under the parent's scene, else in the active scene.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr, bool rectTransform = false);
    GameObject& CreateUIObject(std::string name, Transform* parent = nullptr) {
        return CreateObject(std::move(name), parent, true);
    }
    // A copy of the template, under parent when given (local placement as the template sets it).
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    // Every living object of the name, active or not, in no particular order: from the first ask on, the
    // engine keeps the name's list as objects are made, renamed and destroyed, so a search by name need not
    // walk the scenes. Nothing once NamedObjects::MaxNames names are kept: the search then walks.
    std::optional<std::span<GameObject* const>> ObjectsNamed(std::string_view name);

    // Active and enabled components of class T in every loaded scene, in creation order.
    template <typename T> void FindObjectsOfType(std::vector<T*>& out) const;

    // Objects created while a scope is open wake (Awake, OnEnable) together when the outermost closes,
    // after all their components and values are in place.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine, Scene* target = nullptr);
        ~BuildScope() noexcept(false);
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& m_Engine;
        Scene* m_PreviousTarget;
    };

    // --- services
    TimerService& Timers() { return m_Timers; }
    TweenEngine& Tweens() { return m_Tweens; }
    // The collision world and the walkable area. Their wings sit above this one, so each wing defines
    // its accessor (PhysicsWorld.cpp, NavigationWorld.cpp) and makes its service on first use; the engine
    // owns them and steps them at their points of the frame.
    PhysicsWorld& Physics();
    NavigationWorld& Navigation();
    // The on-screen controls of the loaded scenes (OnScreenControlRegistry.cpp, the input wing).
    OnScreenControlRegistry& Controls();
    Random& GetRandom() { return m_Random; }
    // The calendar time, which tests may hold and move (WallClock::SetFake); game time is Time().
    WallClock& Wall() { return m_WallClock; }
    // Saves' whole-file writes; on the game thread until the program starts the writer's own.
    BackgroundWriter& Writes() { return m_Writes; }
    // Sound, music and vibration; silent (recording) until the front end gives it a device.
    Platform::Audio& Audio() { return m_Audio; }
    TextMeasure& GetTextMeasure() { return m_TextMeasure; }
    const TextMeasure& GetTextMeasure() const { return m_TextMeasure; }

    // --- the screen the frames are drawn for
    // The drawable size in pixels that the user interface lays out against (the window backend keeps it
    // current); 1280x720 until told. Both sides must be positive.
    void SetScreenSize(int width, int height);
    glm::ivec2 ScreenSize() const { return m_ScreenSize; }
    // Whether anything draws the frames (on until told). A headless run says no, and the work whose
    // only reader is the renderer is skipped: figures are not posed, trails lay no ribbon, and the game
    // skips its own such work. Nothing the game decides may read what it would have made.
    void SetPresenting(bool presenting);
    bool Presenting() const { return m_Presenting; }

    // --- what the user interface's hit tests and searches by name read
    // Grows with every change that may alter what a hit test or a search by name finds, so a search
    // repeated with the stamp unchanged may reuse its answer: objects made, destroyed, switched on or off,
    // renamed or moved in the tree or between scenes; components added, switched on or off or destroyed;
    // scenes loaded or unloaded; the screen size; a layout rectangle's placement; and the interface's own
    // settings that hits follow (NoteInterfaceChange, called by the ui wing).
    std::uint64_t InterfaceStamp() const { return m_InterfaceStamp; }
    void NoteInterfaceChange() { ++m_InterfaceStamp; }
    // Grows with every change that may give an element a graphic taking hits under it where it had none:
    // a component joining an object, an object given another parent and a graphic's hit switch
    // (NoteHitTreeChange, called by the ui wing). Goings and switches count in neither direction here.
    std::uint64_t HitTreeStamp() const { return m_HitTreeStamp; }
    void NoteHitTreeChange() { ++m_HitTreeStamp; }
    void StartCoroutine(Component& owner, Coroutine coroutine);
    void StopCoroutines(const Component& owner);
    std::size_t RunningCoroutines() const { return m_Coroutines.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;
    friend struct WaitForSeconds;
    friend struct NextFrame;

    struct RunningCoroutine {
        Coroutine::Handle handle;
        Component* owner = nullptr;
        Ref<Component> ownerRef;
    };

    [[noreturn]] static void NoCurrentEngine();
    void Register(Component& component);
    void QueueStart(Component& component);
    void QueueWake(GameObject& object);
    void RunStarts();
    void ResumeCoroutines();
    void EndOfFrame();
    void DestroyNow(GameObject& object);
    // The last hooks of a component that is going: its sequences stop, OnDisable, OnDestroy.
    void TearDown(Component& component);
    void Unregister(Component& component);
    // After any change of a component's enabled, started or going state.
    void RefreshRuns(Component& component);

    void DestroyScene(Scene& scene);
    static void MarkSubtreeDestroying(GameObject& object);

    // The engine that is running, if one is.
    static inline Engine* s_Current = nullptr;

    double m_Time = 0.0;
    long long m_FrameCount = 0;
    int m_TargetFrameRate = -1;
    bool m_HasQuit = false;
    bool m_QuitRequested = false;

    // Before the scenes, so it outlives every component that plays a sound.
    Platform::Audio m_Audio;
    // Before the scenes too: the last save of a going component still reaches the disk.
    BackgroundWriter m_Writes;
    // Services of the higher wings, made on first use and stepped in slot order after the tweens. They
    // outlive the scenes, whose colliders and agents leave them.
    enum ServiceSlot { NavigationSlot, PhysicsSlot, ControlSlot, ServiceCount };
    std::unique_ptr<EngineService> m_Services[ServiceCount];
    // Before the scenes: their objects leave it as they go.
    NamedObjects m_Names;
    std::unique_ptr<SceneManager> m_SceneManager;
    Scene* m_StartScene = nullptr;
    Scene* m_PersistentScene = nullptr;
    Scene* m_BuildTarget = nullptr;
    int m_BuildDepth = 0;
    std::vector<GameObject*> m_WakeQueue;

    std::vector<Component*> m_Registry;
    // In creation order like the registry: each kind's members (gone ones null until the end of the frame),
    // and the components whose Update or LateUpdate is not known to be empty.
    std::array<std::vector<Component*>, ComponentKindCount> m_ByKind;
    UpdateList m_Updaters;
    UpdateList m_LateUpdaters;
    std::vector<Component*> m_StartQueue;
    std::vector<GameObject*> m_DestroyQueue;
    std::vector<GameObject*> m_DestroySubtree;
    std::vector<Component*> m_ComponentDestroyQueue;
    // The registry and the update lists close up once a quarter of them is empty (their walks skip the
    // empty entries cheaply); a kind list, walked by the renderer and the interface every frame, at the
    // end of the frame it lost a member in (a bit per kind).
    std::size_t m_RegistryHoles = 0;
    std::uint32_t m_KindsWithHoles = 0;

    std::vector<RunningCoroutine> m_Coroutines;
    TimerService m_Timers;
    TweenEngine m_Tweens;
    Random m_Random;
    WallClock m_WallClock;
    TextMeasure m_TextMeasure;
    glm::ivec2 m_ScreenSize{1280, 720};
    bool m_Presenting = true;
    std::uint64_t m_InterfaceStamp = 0;
    // From 1, so an element that never asked holds none of its values.
    std::uint64_t m_HitTreeStamp = 1;
    std::vector<std::function<void(float)>> m_FrameHooks;
};

template <typename T> void Engine::FindObjectsOfType(std::vector<T*>& out) const {
    constexpr ComponentKind kind = ComponentKindOf<std::remove_const_t<T>>;
    const std::vector<Component*>* candidates = &m_Registry;
    if constexpr (kind != ComponentKind::None)
        candidates = &m_ByKind[static_cast<std::size_t>(kind)];
    for (Component* component : *candidates) {
        if (!component || !component->IsActiveAndEnabled() || component->m_Destroying)
            continue;
        Scene* scene = component->GetGameObject().GetScene();
        if (!scene || !scene->IsLoaded())
            continue;
        if (T* found = ComponentCast<T>(component))
            out.push_back(found);
    }
}

} // namespace Platform
