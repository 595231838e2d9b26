#pragma once

#include <memory>

#include "platform/base/Rect.h"
#include "platform/graphics/Texture.h"

namespace Platform {

// A picture for the user interface: a texture and the part of it to show, in texture coordinates
// (0..1, v down like the texture's rows). An empty sprite shows nothing of a texture.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};

    explicit operator bool() const { return texture != nullptr; }
    bool operator==(const Sprite&) const = default;
};

} // namespace Platform
