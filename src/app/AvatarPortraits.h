#pragma once

namespace Platform {
class GlRenderer;
}

// With a renderer at hand, the characters' avatars become portraits of their own figures: each
// template's head and shoulders is drawn into a render texture and set into the avatar's round badge,
// in place, so every screen showing the avatar shows the portrait. Headless runs keep the drawn badges.
class AvatarPortraits {
public:
    static constexpr int Size = 128;

    static void Paint(Platform::GlRenderer& renderer);
};
