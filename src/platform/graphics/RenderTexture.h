#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Identity.h"

namespace Platform {

// An off-screen colour target a camera pass draws into (the avatar badges, the mini-map). Plain data:
// the renderer owns the GPU side and finds it again by Id(); a resize bumps Version() so it is rebuilt.
// Its pixels read back as a Texture through the renderer.
class RenderTexture {
public:
    RenderTexture(int width, int height, std::string name = {});

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::string& Name() const { return m_Name; }
    // Unique for the life of the process, never reused, unlike an address; a copy takes its own.
    std::uint64_t Id() const { return m_Id.Value(); }
    // Goes false when this object is freed or assigned over.
    std::shared_ptr<const ObjectLife> Life() const { return m_Id.Life(); }
    std::uint64_t Version() const { return m_Version; }

    void Resize(int width, int height);

private:
    int m_Width = 0;
    int m_Height = 0;
    std::string m_Name;
    Identity m_Id;
    std::uint64_t m_Version = 0;
};

} // namespace Platform
