#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/world/AsyncOperation.h"
#include "platform/world/Scene.h"

namespace Platform {

class Engine;

// Scenes registered by name and loaded or unloaded additively in the background. A load takes a few
// frames, reporting progress, then builds the scene's content on the main thread and marks the
// operation done; an unload destroys the scene's objects at the end of the frame in which it completes.
class SceneManager {
public:
    using Builder = std::function<void(Engine&, Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;

    // Null, with an error in the log, for a scene that is not registered.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Null, with an error in the log, for a scene that is not loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    // The first loaded scene of that name, or null.
    Scene* GetSceneByName(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return m_Scenes; }
    int FramesPerOperation() const { return m_FramesPerOperation; }
    void SetFramesPerOperation(int frames) { m_FramesPerOperation = frames < 1 ? 1 : frames; }

private:
    friend class Engine;

    struct Pending {
        std::string name;
        Scene* unloading = nullptr;
        std::shared_ptr<AsyncOperation> operation;
        int framesLeft = 0;
    };

    Scene& AddScene(std::string name);
    // One step of every pending operation; called by the engine at the start of a frame.
    void Advance();
    // Removes the scenes whose unload completed; called at the end-of-frame point.
    void CollectUnloaded();

    Engine& m_Engine;
    std::unordered_map<std::string, Builder> m_Builders;
    std::vector<std::unique_ptr<Scene>> m_Scenes;
    std::vector<Pending> m_Pending;
    std::vector<Pending> m_Finishing;
    int m_FramesPerOperation = 3;
};

} // namespace Platform
