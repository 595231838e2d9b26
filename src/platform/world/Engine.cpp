// The engine, in sections (each opens with a "// ---" line):
//   the engine            the current engine, making and ending, screen size, Step, presenting, Quit
//   objects               making, copying, destroying and keeping objects and components
//   coroutines            starting and stopping them
//   the frame's lists     registering components, starts, wakes, coroutines resumed
//   the end of the frame  destruction, tear-down, unregistering, scenes destroyed

#include "platform/world/Engine.h"

#include <algorithm>
#include <bit>

#include "platform/base/Debug.h"

namespace Platform {

// --- the engine

namespace {
// The bits of the kinds the engine lists.
constexpr std::uint32_t EveryKind = (1u << ComponentKindCount) - 1u;

// The position of the first running entry after the place index, in the list as it is now. Tried first:
// where the entry at that place stood (or the next, while it still runs), which holds unless the
// switches since moved more than that entry; else searched for.
std::size_t RunningAfter(const UpdateList& list, std::size_t index, std::size_t stood) {
    const std::size_t count = list.RunningCount();
    const std::size_t guess = stood < count && list.RunningAt(stood) == index ? stood + 1 : stood;
    if (guess <= count && (guess == count || list.RunningAt(guess) > index) &&
        (guess == 0 || list.RunningAt(guess - 1) <= index))
        return guess;
    return list.RunningFrom(index + 1);
}

// Visits the running entries of a frame pass in order, up to the place end, each as the visits before it
// left the list: one switched on behind the last visited runs in this pass, one switched off does not.
// While nothing switches, the next running entry is the next position.
template <typename Visit> void Pass(const UpdateList& list, std::size_t end, Visit&& visit) {
    std::uint64_t switches = list.Switches();
    for (std::size_t position = 0; position < list.RunningCount();) {
        const std::size_t index = list.RunningAt(position);
        if (index >= end)
            return;
        visit(*list.At(index));
        if (list.Switches() == switches) {
            ++position;
        } else {
            switches = list.Switches();
            position = RunningAfter(list, index, position);
        }
    }
}
} // namespace

Engine::Engine() : m_Audio([this] { return m_Time; }), m_SceneManager(std::make_unique<SceneManager>(*this)) {
    // Throwing from the constructor means ~Engine does not run for this object, so s_Current keeps
    // pointing at the engine that was already there.
    if (s_Current)
        throw Error("Only one engine may run at a time");
    s_Current = this;
    m_StartScene = &m_SceneManager->AddScene("Start");
    m_PersistentScene = &m_SceneManager->AddScene("DontDestroyOnLoad");
    m_Registry.reserve(1024);
    m_StartQueue.reserve(256);
    m_DestroyQueue.reserve(256);
    m_Coroutines.reserve(256);
}

Engine::~Engine() {
    // Tweens of this engine's objects must not outlive them.
    m_Tweens.Clear();
    // Stopped sequences leave empty slots until the next resume pass; and a frame's locals may start or
    // stop sequences as they go, so the list is taken out before the frames are destroyed.
    std::vector<RunningCoroutine> running;
    running.swap(m_Coroutines);
    for (RunningCoroutine& sequence : running)
        if (sequence.handle)
            sequence.handle.destroy();
    // The lists hold plain pointers into objects the scenes own, so they are emptied before the
    // scene manager goes; a search made while objects are being destroyed then finds nothing.
    m_Registry.clear();
    for (std::vector<Component*>& members : m_ByKind)
        members.clear();
    m_StartQueue.clear();
    m_SceneManager.reset();
    m_Services[NavigationSlot].reset();
    m_Services[PhysicsSlot].reset();
    m_Services[ControlSlot].reset();
    // Cleared after the scenes and services are gone, so their destructors can still reach this
    // engine through Current().
    s_Current = nullptr;
}

void Engine::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw Error("The screen cannot measure " + std::to_string(width) + "x" + std::to_string(height) +
                    " pixels");
    if (m_ScreenSize != glm::ivec2(width, height))
        NoteInterfaceChange();
    m_ScreenSize = {width, height};
}

void Engine::NoCurrentEngine() {
    throw Error("No engine is running");
}

void Engine::Step(float deltaSeconds) {
    if (!(deltaSeconds >= 0.0f))
        throw Error("A frame cannot last " + std::to_string(deltaSeconds) + " seconds");
    m_Time += static_cast<double>(deltaSeconds);
    ++m_FrameCount;

    m_SceneManager->Advance();
    RunStarts();

    // Components added during the pass first run in the next frame, after their Start.
    const std::size_t updaters = m_Updaters.Size();
    const std::size_t lateUpdaters = m_LateUpdaters.Size();
    Pass(m_Updaters, updaters, [&](Component& component) {
        component.Update(deltaSeconds);
        if (!component.m_HasUpdate) {
            m_Updaters.Forget(component.m_UpdateSlot);
            component.m_UpdateSlot = Component::NoSlot;
        }
    });
    ResumeCoroutines();
    m_Timers.Update(m_Time);
    m_Tweens.Update(deltaSeconds);
    for (std::unique_ptr<EngineService>& service : m_Services)
        if (service)
            service->FrameStep(deltaSeconds);
    for (auto& hook : m_FrameHooks)
        hook(deltaSeconds);
    Pass(m_LateUpdaters, lateUpdaters, [&](Component& component) {
        component.LateUpdate(deltaSeconds);
        if (!component.m_HasLateUpdate) {
            m_LateUpdaters.Forget(component.m_LateUpdateSlot);
            component.m_LateUpdateSlot = Component::NoSlot;
        }
    });
    EndOfFrame();
}

void Engine::SetPresenting(bool presenting) {
    if (m_Presenting == presenting)
        return;
    m_Presenting = presenting;
    // RefreshRuns reads m_Presenting for components that run only when frames are drawn, so each
    // registered component has to be worked out again.
    for (Component* component : m_Registry)
        if (component)
            RefreshRuns(*component);
}

void Engine::Quit() {
    if (m_HasQuit)
        return;
    // Set before the hooks, so a hook that calls Quit again returns at once. The loop below uses
    // an index and rereads the size because a hook may add components and make the registry grow.
    m_HasQuit = true;
    for (std::size_t i = 0; i < m_Registry.size(); ++i)
        if (Component* component = m_Registry[i];
            component && component->m_Awoken && !component->m_Destroying)
            component->OnApplicationQuit();
}

// --- objects

GameObject& Engine::CreateObject(std::string name, Transform* parent, bool rectTransform) {
    Scene* scene = m_BuildTarget ? m_BuildTarget : parent ? parent->GetGameObject().GetScene() : m_StartScene;
    std::unique_ptr<GameObject> created(new GameObject(*this, std::move(name), rectTransform));
    GameObject& object = *created;
    NoteInterfaceChange();
    scene->Adopt(std::move(created));
    if (parent)
        object.GetTransform().SetParent(parent, false);
    if (m_BuildDepth > 0)
        QueueWake(object);
    return object;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab.IsValid())
        throw Error("Cannot copy the template '" + prefab.Name() + "': it has no content");
    // With a parent, the copy is built in the parent's scene even if an outer scope targets
    // another one. If an outer scope is open, the returned object has not woken yet; otherwise it
    // wakes as this function returns.
    BuildScope build(*this, parent ? parent->GetGameObject().GetScene() : m_BuildTarget);
    GameObject& object = CreateObject(prefab.Name(), parent, prefab.HasRectTransform());
    prefab.GetBuilder()(*this, object);
    return object;
}

std::optional<std::span<GameObject* const>> Engine::ObjectsNamed(std::string_view name) {
    std::size_t watch = m_Names.Find(name);
    if (watch == NamedObjects::MaxNames) {
        if (m_Names.Full())
            return std::nullopt;
        std::vector<GameObject*> existing;
        for (const std::unique_ptr<Scene>& scene : m_SceneManager->Scenes())
            for (const std::unique_ptr<GameObject>& object : scene->m_Objects)
                existing.push_back(object.get());
        watch = m_Names.Watch(name, existing);
    }
    return m_Names.Objects(watch);
}

void Engine::Destroy(GameObject& object) {
    if (object.m_Destroying)
        return;
    NoteInterfaceChange();
    MarkSubtreeDestroying(object);
    m_DestroyQueue.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (&component == &component.GetGameObject().GetTransform())
        throw Error("A transform cannot be destroyed on its own; destroy the object '" + component.Name() +
                    "'");
    if (component.m_Destroying)
        return;
    NoteInterfaceChange();
    component.m_Destroying = true;
    RefreshRuns(component);
    m_ComponentDestroyQueue.push_back(&component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.GetTransform().Parent())
        object.GetTransform().SetParent(nullptr, true);
    Scene* from = object.GetScene();
    if (from == m_PersistentScene)
        return;
    NoteInterfaceChange();
    std::vector<GameObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->GetTransform().Children())
            subtree.push_back(&child->GetGameObject());
    for (GameObject* member : subtree)
        m_PersistentScene->Adopt(member->GetScene()->Release(*member));
}

Engine::BuildScope::BuildScope(Engine& engine, Scene* target)
    : m_Engine(engine), m_PreviousTarget(engine.m_BuildTarget) {
    ++m_Engine.m_BuildDepth;
    // A null target leaves the outer scope's target in force. The destructor restores the previous
    // one, so scopes must close in the reverse order of opening.
    if (target)
        m_Engine.m_BuildTarget = target;
}

// Waking runs Awake and OnEnable, which may throw. A destructor is noexcept by default, and an
// exception leaving it would then end the program.
Engine::BuildScope::~BuildScope() noexcept(false) {
    m_Engine.m_BuildTarget = m_PreviousTarget;
    if (--m_Engine.m_BuildDepth > 0)
        return;
    // Wake in creation order; waking may create more objects, which join the queue.
    for (std::size_t i = 0; i < m_Engine.m_WakeQueue.size(); ++i) {
        GameObject* object = m_Engine.m_WakeQueue[i];
        if (object->m_Destroying)
            continue;
        const bool active = object->ActiveInHierarchy();
        // Each component gets Awake and then OnEnable before the next one is reached. The depth is
        // already zero here, so SetActive or an attached component inside a hook takes effect
        // immediately.
        for (std::size_t c = 0; c < object->m_Components.size(); ++c)
            object->RefreshComponent(*object->m_Components[c], active);
    }
    m_Engine.m_WakeQueue.clear();
}

// --- coroutines

void Engine::StartCoroutine(Component& owner, Coroutine coroutine) {
    // After Release this function owns the frame, so each way out must destroy it or put it in
    // m_Coroutines.
    Coroutine::Handle handle = coroutine.Release();
    if (!handle)
        return;
    if (!owner.IsActiveAndEnabled()) {
        Debug::LogWarningf("Sequence not started: '{}' is inactive", owner.Name());
        handle.destroy();
        return;
    }
    // Runs to its first wait at once.
    handle.resume();
    if (handle.promise().failure) {
        // The exception pointer lives in the promise, inside the frame, so it is copied out before
        // the frame is destroyed.
        const std::exception_ptr failure = handle.promise().failure;
        handle.destroy();
        std::rethrow_exception(failure);
    }
    if (handle.done()) {
        handle.destroy();
        return;
    }
    m_Coroutines.push_back({handle, &owner, Ref<Component>(&owner)});
}

void Engine::StopCoroutines(const Component& owner) {
    // Slots are emptied, not erased, because ResumeCoroutines may be walking this list by index;
    // it removes the empty ones at the end of its pass.
    for (auto& running : m_Coroutines)
        if (running.owner == &owner && running.handle) {
            running.handle.destroy();
            running.handle = {};
        }
}

// --- the frame's lists

void Engine::Register(Component& component) {
    // The kind bits are few: walked one set bit at a time (no popcount call).
    std::size_t kinds = 0;
    for (std::uint32_t bits = component.m_Kinds & EveryKind; bits != 0; bits &= bits - 1u)
        ++kinds;
    if (kinds > Component::MaxKinds)
        throw Error("'" + component.Name() + "' has a component of " + std::to_string(kinds) +
                    " kinds; a component may be of at most " + std::to_string(Component::MaxKinds));
    component.m_RegistrySlot = static_cast<std::uint32_t>(m_Registry.size());
    m_Registry.push_back(&component);
    component.m_UpdateSlot = m_Updaters.Add(component);
    component.m_LateUpdateSlot = m_LateUpdaters.Add(component);
    RefreshRuns(component);
    std::size_t held = 0;
    for (std::uint32_t bits = component.m_Kinds & EveryKind; bits != 0; bits &= bits - 1u) {
        const auto kind = static_cast<std::size_t>(std::countr_zero(bits));
        component.m_KindSlots[held++] = static_cast<std::uint32_t>(m_ByKind[kind].size());
        m_ByKind[kind].push_back(&component);
    }
}

void Engine::QueueStart(Component& component) {
    if (component.m_StartQueued)
        return;
    component.m_StartQueued = true;
    m_StartQueue.push_back(&component);
}

void Engine::QueueWake(GameObject& object) {
    m_WakeQueue.push_back(&object);
}

void Engine::RunStarts() {
    // A Start may enable more components; they start in this same pass.
    for (std::size_t i = 0; i < m_StartQueue.size(); ++i) {
        Component* component = m_StartQueue[i];
        if (!component)
            continue;
        // Cleared before the checks, so a component that was disabled before its Start can be
        // queued again when it is next enabled.
        component->m_StartQueued = false;
        if (component->m_Destroying || component->m_Started || !component->m_EnableCalled)
            continue;
        component->m_Started = true;
        // Start is a condition for running, so the update lists are refreshed here; the component
        // then gets its first Update in this same frame.
        RefreshRuns(*component);
        component->Start();
    }
    m_StartQueue.clear();
}

void Engine::ResumeCoroutines() {
    const std::size_t count = m_Coroutines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningCoroutine& running = m_Coroutines[i];
        if (!running.handle)
            continue;
        if (!running.ownerRef || !running.owner->IsActiveAndEnabled() || running.owner->m_Destroying) {
            running.handle.destroy();
            running.handle = {};
            continue;
        }
        Coroutine::promise_type& promise = running.handle.promise();
        if (m_FrameCount < promise.resumeAtFrame || (promise.waitsForTime && m_Time < promise.resumeAtTime))
            continue;
        Coroutine::Handle handle = running.handle;
        handle.resume();
        // The vector may have grown during the resume; index again.
        if (handle.promise().failure) {
            const std::exception_ptr failure = handle.promise().failure;
            m_Coroutines[i].handle = {};
            handle.destroy();
            std::rethrow_exception(failure);
        }
        if (handle.done()) {
            handle.destroy();
            if (m_Coroutines[i].handle == handle)
                m_Coroutines[i].handle = {};
        }
    }
    m_Coroutines.erase(std::remove_if(m_Coroutines.begin(), m_Coroutines.end(),
                                      [](const RunningCoroutine& running) { return !running.handle; }),
                       m_Coroutines.end());
}

// --- the end of the frame

void Engine::EndOfFrame() {
    for (std::size_t i = 0; i < m_ComponentDestroyQueue.size(); ++i) {
        Component* component = m_ComponentDestroyQueue[i];
        GameObject& object = component->GetGameObject();
        if (object.m_Destroying)
            continue; // goes with its object
        TearDown(*component);
        Unregister(*component);
        NoteInterfaceChange();
        auto& owned = object.m_Components;
        owned.erase(
            std::remove_if(owned.begin(), owned.end(),
                           [&](const std::unique_ptr<Component>& held) { return held.get() == component; }),
            owned.end());
    }
    m_ComponentDestroyQueue.clear();

    // Destroy hooks may destroy more objects; those go in this same pass.
    for (std::size_t i = 0; i < m_DestroyQueue.size(); ++i)
        DestroyNow(*m_DestroyQueue[i]);
    m_DestroyQueue.clear();
    m_SceneManager->CollectUnloaded();

    const auto compact = [](std::vector<Component*>& list, auto&& moved) {
        std::size_t kept = 0;
        for (Component* component : list)
            if (component) {
                moved(*component, static_cast<std::uint32_t>(kept));
                list[kept++] = component;
            }
        list.resize(kept);
    };
    const auto crowded = [](std::size_t holes, std::size_t size) { return holes > 0 && holes * 4 >= size; };
    if (crowded(m_RegistryHoles, m_Registry.size())) {
        compact(m_Registry, [](Component& kept, std::uint32_t slot) { kept.m_RegistrySlot = slot; });
        m_RegistryHoles = 0;
    }
    if (crowded(m_Updaters.Holes(), m_Updaters.Size()))
        m_Updaters.Compact([](Component& kept, std::uint32_t slot) { kept.m_UpdateSlot = slot; });
    if (crowded(m_LateUpdaters.Holes(), m_LateUpdaters.Size()))
        m_LateUpdaters.Compact([](Component& kept, std::uint32_t slot) { kept.m_LateUpdateSlot = slot; });
    for (; m_KindsWithHoles != 0; m_KindsWithHoles &= m_KindsWithHoles - 1u) {
        const auto kind = static_cast<std::size_t>(std::countr_zero(m_KindsWithHoles));
        const std::uint32_t below = (1u << kind) - 1u;
        compact(m_ByKind[kind], [below](Component& kept, std::uint32_t slot) {
            // Its entry for this kind follows those of its lower kinds (a few bits: no popcount call).
            std::size_t held = 0;
            for (std::uint32_t lower = kept.m_Kinds & below; lower != 0; lower &= lower - 1u)
                ++held;
            kept.m_KindSlots[held] = slot;
        });
    }
}

void Engine::DestroyNow(GameObject& root) {
    NoteInterfaceChange();
    // Only the end of the frame destroys, one root after another, so the subtree's list can be kept.
    std::vector<GameObject*>& subtree = m_DestroySubtree;
    subtree.assign(1, &root);
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->GetTransform().Children())
            subtree.push_back(&child->GetGameObject());

    for (GameObject* object : subtree)
        for (auto& component : object->m_Components)
            TearDown(*component);
    root.GetTransform().DetachFromParent();
    // Children before parents, so every parent link stays valid until its child is gone.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* object = *it;
        for (auto& component : object->m_Components)
            Unregister(*component);
        m_WakeQueue.erase(std::remove(m_WakeQueue.begin(), m_WakeQueue.end(), object), m_WakeQueue.end());
        object->GetScene()->Release(*object).reset();
    }
    subtree.clear();
}

void Engine::TearDown(Component& component) {
    StopCoroutines(component);
    if (component.m_EnableCalled) {
        component.m_EnableCalled = false;
        NoteInterfaceChange();
        RefreshRuns(component);
        component.OnDisable();
    }
    if (component.m_Awoken)
        component.OnDestroy();
}

void Engine::Unregister(Component& component) {
    const auto forget = [&](std::vector<Component*>& list, std::uint32_t& slot) {
        const bool held = slot < list.size() && list[slot] == &component;
        if (held)
            list[slot] = nullptr;
        slot = Component::NoSlot;
        return held;
    };
    if (forget(m_Registry, component.m_RegistrySlot))
        ++m_RegistryHoles;
    if (component.m_StartQueued)
        std::replace(m_StartQueue.begin(), m_StartQueue.end(), &component, static_cast<Component*>(nullptr));
    m_Updaters.Forget(component.m_UpdateSlot);
    component.m_UpdateSlot = Component::NoSlot;
    m_LateUpdaters.Forget(component.m_LateUpdateSlot);
    component.m_LateUpdateSlot = Component::NoSlot;
    std::size_t held = 0;
    for (std::uint32_t bits = component.m_Kinds & EveryKind; bits != 0; bits &= bits - 1u) {
        const auto kind = static_cast<std::size_t>(std::countr_zero(bits));
        if (forget(m_ByKind[kind], component.m_KindSlots[held++]))
            m_KindsWithHoles |= 1u << kind;
    }
}

void Engine::RefreshRuns(Component& component) {
    // Between OnEnable and Start a component does not run, and a destroyed one stops at once even
    // though its OnDisable comes later.
    const bool runs = component.m_EnableCalled && component.m_Started && !component.m_Destroying;
    m_Updaters.SetRuns(component.m_UpdateSlot,
                       runs && component.m_Updating && (m_Presenting || !component.m_UpdateDrawnOnly));
    m_LateUpdaters.SetRuns(component.m_LateUpdateSlot,
                           runs && component.m_LateUpdating &&
                               (m_Presenting || !component.m_LateUpdateDrawnOnly));
}

void Engine::DestroyScene(Scene& scene) {
    std::vector<GameObject*> roots;
    scene.GetRootObjects(roots);
    for (GameObject* root : roots)
        Destroy(*root);
    scene.m_Loaded = false;
    NoteInterfaceChange();
}

void Engine::MarkSubtreeDestroying(GameObject& object) {
    object.m_Destroying = true;
    for (auto& component : object.m_Components) {
        component->m_Destroying = true;
        object.m_Engine.RefreshRuns(*component);
    }
    for (Transform* child : object.GetTransform().Children())
        MarkSubtreeDestroying(child->GetGameObject());
}

} // namespace Platform
