/*
 * Queues scene loads and unloads and carries them out after a countdown of Advance calls. A load
 * is built and completed within Advance. An unload takes two steps: Advance asks the engine to
 * destroy the scene and parks the request in m_Finishing, then CollectUnloaded frees the scene and
 * marks the operation done.
 */
#include "platform/world/SceneManager.h"

#include <algorithm>

#include "platform/base/Debug.h"
#include "platform/world/Engine.h"

namespace Platform {

SceneManager::SceneManager(Engine& engine) : m_Engine(engine) {
    m_Pending.reserve(8);
    m_Finishing.reserve(8);
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder) {
    // Registering a name again replaces its builder, also for loads still waiting, since the
    // builder is looked up only when the countdown ends.
    m_Builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return m_Builders.count(std::string(name)) != 0;
}

// A name already loaded is accepted and gives a second scene of that name; GetSceneByName then
// finds the older one.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!IsRegistered(name)) {
        Debug::LogErrorf("Scene '{}' cannot be loaded: no scene of that name is registered", name);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    m_Pending.push_back({std::string(name), nullptr, operation, m_FramesPerOperation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* scene = nullptr;
    for (const auto& loaded : m_Scenes) {
        // Passing over scenes with an unload waiting lets two requests for a name loaded twice
        // take one scene each.
        const bool alreadyUnloading = std::any_of(m_Pending.begin(), m_Pending.end(), [&](const Pending& p) {
            return p.unloading == loaded.get();
        });
        if (loaded->Name() == name && loaded->IsLoaded() && !alreadyUnloading &&
            loaded.get() != m_Engine.m_StartScene && loaded.get() != m_Engine.m_PersistentScene) {
            scene = loaded.get();
            break;
        }
    }
    if (!scene) {
        Debug::LogErrorf("Scene '{}' cannot be unloaded: it is not loaded", name);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    m_Pending.push_back({std::string(name), scene, operation, m_FramesPerOperation});
    return operation;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : m_Scenes)
        if (scene->Name() == name && scene->IsLoaded())
            return scene.get();
    return nullptr;
}

Scene& SceneManager::AddScene(std::string name) {
    // Scenes are held by pointer, so references to them survive growth of this list.
    m_Scenes.push_back(std::make_unique<Scene>(std::move(name)));
    m_Scenes.back()->m_Loaded = true;
    m_Engine.NoteInterfaceChange();
    return *m_Scenes.back();
}

void SceneManager::Advance() {
    // Operations started during this step (by a scene's own objects) wait for the next frame.
    const std::size_t count = m_Pending.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Moved out to a local because a builder may queue further operations and reallocate
        // m_Pending, which would leave a reference dangling.
        Pending pending = std::move(m_Pending[i]);
        --pending.framesLeft;
        if (pending.framesLeft > 0) {
            // With 3 frames per operation, progress reads about 0.33, then 0.67, and the third
            // call completes it.
            pending.operation->progress =
                1.0f - static_cast<float>(pending.framesLeft) / static_cast<float>(m_FramesPerOperation);
            // kept never passes i, so this writes only to a slot already emptied, and waiting
            // operations keep their order.
            m_Pending[kept++] = std::move(pending);
            continue;
        }
        if (pending.unloading) {
            // The scene's objects go at this frame's end-of-frame point; the operation is done then.
            m_Engine.DestroyScene(*pending.unloading);
            m_Finishing.push_back(std::move(pending));
        } else {
            Scene& scene = AddScene(pending.name);
            {
                Engine::BuildScope build(m_Engine, &scene);
                m_Builders.at(pending.name)(m_Engine, scene);
            }
            pending.operation->progress = 1.0f;
            pending.operation->isDone = true;
        }
    }
    // Closes the gap before newly queued requests. With 3 at the start and 1 finished, kept is 2,
    // so a request at index 3 moves to slot 2 and the list is cut to 3.
    for (std::size_t i = count; i < m_Pending.size(); ++i)
        m_Pending[kept++] = std::move(m_Pending[i]);
    m_Pending.resize(kept);
}

void SceneManager::CollectUnloaded() {
    for (Pending& finishing : m_Finishing) {
        Scene* scene = finishing.unloading;
        // Matched by address, since another scene may share the name. Erasing destroys the scene,
        // so the operation reads as done only once it is gone.
        m_Scenes.erase(
            std::remove_if(m_Scenes.begin(), m_Scenes.end(),
                           [&](const std::unique_ptr<Scene>& held) { return held.get() == scene; }),
            m_Scenes.end());
        finishing.operation->progress = 1.0f;
        finishing.operation->isDone = true;
    }
    m_Finishing.clear();
}

} // namespace Platform
