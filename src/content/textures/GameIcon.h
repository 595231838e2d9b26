#pragma once

#include <memory>

#include "platform/graphics/Texture.h"

namespace MyGame {

// The game's icon as a desktop shows it: on a rounded square of sky, the dark road running up to the
// horizon and the runner racing up it with its glowing streak behind. Drawn in proportion to the size,
// so every size the desktop asks for is the same picture; the shapes stay bold enough to read at 16 px.
class GameIcon {
public:
    static std::unique_ptr<Platform::Texture> Draw(int size);
};

} // namespace MyGame
