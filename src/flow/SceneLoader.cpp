#include "flow/SceneLoader.h"

namespace MyGame {

void SceneLoader::Load(std::string_view sceneName, Callback callback) {
    m_LoadSceneCallback = std::move(callback);
    StartCoroutine(LoadSequence(std::string(sceneName)));
}

void SceneLoader::Unload(std::string_view sceneName, Callback callback) {
    m_UnloadSceneCallback = std::move(callback);
    StartCoroutine(UnloadSequence(std::string(sceneName)));
}

// The one-second wait lets an unload begun in the same frame finish before the new copy arrives.
Platform::Coroutine SceneLoader::LoadSequence(std::string sceneName) {
    co_await Platform::WaitForSeconds{1.0f};
    const auto operation = Platform::Engine::Current().Scenes().LoadSceneAsync(sceneName);
    if (!operation)
        co_return; // the engine has reported the unknown scene
    while (!operation->isDone) {
        loadSceneProgress = operation->progress;
        co_await Platform::NextFrame{};
    }
    loadSceneProgress = operation->progress;
    if (m_LoadSceneCallback) {
        const Callback callback = m_LoadSceneCallback;
        callback();
    }
}

Platform::Coroutine SceneLoader::UnloadSequence(std::string sceneName) {
    const auto operation = Platform::Engine::Current().Scenes().UnloadSceneAsync(sceneName);
    if (!operation)
        co_return; // the engine has reported the scene that is not loaded
    while (!operation->isDone) {
        unloadSceneProgress = operation->progress;
        co_await Platform::NextFrame{};
    }
    unloadSceneProgress = operation->progress;
    if (m_UnloadSceneCallback) {
        const Callback callback = m_UnloadSceneCallback;
        callback();
    }
}

} // namespace MyGame
