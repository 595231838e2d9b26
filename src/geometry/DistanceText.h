#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Object.h"
#include "platform/world/Component.h"
#include "services/ComponentKinds.h"

namespace Platform {
class TextMesh;
} // namespace Platform

namespace MyGame {

// A distance marker standing on the race track, labelled with the distance it marks ("300m").
class DistanceText : public Platform::Component {
public:
    DistanceText() {
        MarkKind(ComponentKinds::DistanceText);
        m_Text.reserve(16);
    }

    const std::string& Text() const { return m_Text; }
    // The world-space label that shows the text.
    void SetLabel(Platform::TextMesh* label);
    // Plain decimal digits and "m", without group separators; allocates nothing. The label shows it
    // when the engine presents its frames.
    void SetDistance(std::int32_t meters);

private:
    std::string m_Text;
    Platform::Ref<Platform::TextMesh> m_Label;
};

} // namespace MyGame

template <>
inline constexpr Platform::ComponentKind Platform::ComponentKindOf<MyGame::DistanceText> =
    MyGame::ComponentKinds::DistanceText;
