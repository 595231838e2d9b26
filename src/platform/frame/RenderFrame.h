#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/frame/RenderOverlay.h"
#include "platform/frame/RenderPass.h"

namespace Platform {

// Everything one frame draws: the camera passes in order (render textures first, usually, so the screen
// pass and the overlay can show them), then the overlay on the screen. Built by the engine each frame
// and handed to the renderer; cleared passes are kept and reused, so steady frames allocate nothing.
class RenderFrame {
public:
    void Clear();
    // A cleared pass at the end of the list. The reference holds until the next AddPass or Clear.
    RenderPass& AddPass();

    std::span<const RenderPass> Passes() const { return {m_Passes.data(), m_PassCount}; }
    RenderOverlay& Overlay() { return m_Overlay; }
    const RenderOverlay& Overlay() const { return m_Overlay; }

private:
    std::vector<RenderPass> m_Passes;
    std::size_t m_PassCount = 0;
    RenderOverlay m_Overlay;
};

} // namespace Platform
