/*
 * Hands out passes by count rather than by vector size, so cleared ones keep their storage.
 */
#include "platform/frame/RenderFrame.h"

namespace Platform {

void RenderFrame::Clear() {
    m_PassCount = 0;
    m_Overlay.Clear();
}

RenderPass& RenderFrame::AddPass() {
    if (m_PassCount == m_Passes.size())
        m_Passes.emplace_back();
    RenderPass& pass = m_Passes[m_PassCount++];
    pass.Clear();
    return pass;
}

} // namespace Platform
