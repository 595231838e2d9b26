/*
 * Hands out the running controller, counting one whose object is already being destroyed as absent
 * and throwing instead.
 */
#include "services/GameFlow.h"

#include "platform/base/Error.h"
#include "platform/world/GameObject.h"

namespace MyGame {

GameFlow& GameFlow::Current() {
    GameFlow* current = s_Current.Get();
    if (!current || current->GetGameObject().IsDestroying())
        throw Platform::Error("No game controller is running: the start scene must make one");
    return *current;
}

} // namespace MyGame
