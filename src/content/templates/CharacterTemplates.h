#pragma once

#include <vector>

#include "platform/world/Prefab.h"

namespace MyGame {

// The eight playable figures, ids 1 to 8 in list order, men and women. Each is about one unit tall with
// its feet at y = 0 and faces +Z. Its root carries the Character (id, avatar, gender, trail slot on the
// upper back), an Animator with the figure parameters and a FigureRig over its limb pivots; every body
// part has a mesh and a renderer. The meshes and pictures are made once per call and shared by every
// template and copy.
std::vector<Platform::Prefab> MakeCharacterPrefabs();

} // namespace MyGame
