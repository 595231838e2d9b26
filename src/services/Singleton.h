#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/world/Engine.h"

namespace MyGame {

// One instance per manager class, reached through Instance(). The lookup adopts the one active
// component of the class in the loaded scenes, or makes one on a new object that survives scene
// unloading. The class names itself: `static constexpr std::string_view ClassName = "GameMain";`. A
// class that is also reached through an interface of a lower layer derives from it through Base.
template <typename T, typename Base = Platform::Component> class Singleton : public Base {
public:
    static T& Instance();
    static void SetInstance(T* instance) { s_Instance = Platform::Ref<T>(instance); }
    // Whether a live instance is held, without looking one up.
    static bool HasInstance() { return Live() != nullptr; }
    // The held instance, or the one the loaded scenes hold (adopted as Instance() would); never makes
    // one. A search when none is held: not for the frame's paths.
    static T* Existing();

private:
    // The lookup or the making, apart from the held instance's quick return (the frame's paths ask).
    static T& Adopt();
    static T* Live() {
        T* held = s_Instance.Get();
        return held && !held->GetGameObject().IsDestroying() ? held : nullptr;
    }

    static inline Platform::Ref<T> s_Instance;
};

template <typename T, typename Base> T& Singleton<T, Base>::Instance() {
    if (T* held = Live())
        return *held;
    return Adopt();
}

template <typename T, typename Base> T* Singleton<T, Base>::Existing() {
    if (T* held = Live())
        return held;
    std::vector<T*> found;
    Platform::Engine::Current().FindObjectsOfType(found);
    return found.empty() ? nullptr : &Adopt();
}

template <typename T, typename Base> T& Singleton<T, Base>::Adopt() {
    Platform::Engine& engine = Platform::Engine::Current();
    std::vector<T*> found;
    engine.FindObjectsOfType(found);
    if (found.size() == 1) {
        s_Instance = Platform::Ref<T>(found.front());
        found.front()->GetGameObject().SetName(std::string(T::ClassName));
        return *found.front();
    }
    if (found.size() > 1) {
        Platform::Debug::LogErrorf(
            "Class {} exists multiple times in violation of singleton pattern. Destroying all copies",
            T::ClassName);
        for (T* copy : found)
            engine.Destroy(copy->GetGameObject());
    }

    // The slot is filled before the new component wakes, so its own Awake may look itself up.
    Platform::Engine::BuildScope build(engine, &engine.PersistentScene());
    Platform::GameObject& object = engine.CreateObject(std::string(T::ClassName));
    T& created = object.AddComponent<T>();
    s_Instance = Platform::Ref<T>(&created);
    return created;
}

} // namespace MyGame
