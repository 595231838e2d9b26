#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/base/Object.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"

namespace MyGame {

class CompetitionPlayer;

// The podium of the results: for places 1 to 3 the racer's name and distance, and the picture of the
// racer that its podium camera draws into the place's render texture (the race sets those cameras up
// on the layers "Victory1" to "Victory3").
class UICompetitionTop3 : public Platform::Component {
public:
    static constexpr int Places = 3;

    struct Place {
        Platform::Text* nameText = nullptr;
        Platform::Text* distanceText = nullptr;
        Platform::RawImage* podiumImage = nullptr;
    };
    void SetPlace(int num, const Place& place);
    Platform::Text* NameText(int num) const;
    Platform::Text* DistanceText(int num) const;
    Platform::RawImage* PodiumImage(int num) const;

    // Place num (1 to 3) shows the render texture.
    void SetPodiumTexture(int num, std::shared_ptr<Platform::RenderTexture> texture);
    // num is 1, 2 or 3.
    void SetUpPlayer(int num, const CompetitionPlayer& player);

private:
    static std::size_t Index(int num);

    Platform::Ref<Platform::Text> m_NameText1;
    Platform::Ref<Platform::Text> m_DistanceText1;
    Platform::Ref<Platform::Text> m_NameText2;
    Platform::Ref<Platform::Text> m_DistanceText2;
    Platform::Ref<Platform::Text> m_NameText3;
    Platform::Ref<Platform::Text> m_DistanceText3;
    std::array<Platform::Ref<Platform::RawImage>, Places> m_PodiumImages;
};

} // namespace MyGame
