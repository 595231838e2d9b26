#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/Singleton.h"

namespace MyGame {

// Loads and unloads whole content scenes in the background and calls back when done. One callback slot
// for loading and one for unloading: a sequence reads its slot when it ends, so a second request before
// the first finishes makes both call the second callback.
class SceneLoader : public Singleton<SceneLoader> {
public:
    static constexpr std::string_view ClassName = "SceneLoader";
    using Callback = std::function<void()>;

    void Load(std::string_view sceneName, Callback callback = {});
    void Unload(std::string_view sceneName, Callback callback = {});

    float LoadSceneProgress() const { return loadSceneProgress; }
    float UnloadSceneProgress() const { return unloadSceneProgress; }

private:
    Platform::Coroutine LoadSequence(std::string sceneName);
    Platform::Coroutine UnloadSequence(std::string sceneName);

    float loadSceneProgress = 0.0f;
    float unloadSceneProgress = 0.0f;
    Callback m_LoadSceneCallback;
    Callback m_UnloadSceneCallback;
};

} // namespace MyGame
