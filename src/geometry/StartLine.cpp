/*
 * Sinks a set of tiles and hides them at start, then on request shows them and raises them in a
 * staggered wave. Start moves just the tiles that SetTiles has stored by then, so the tiles must
 * be set first.
 */
#include "geometry/StartLine.h"

#include "platform/tween/TweenEngine.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace MyGame {

void StartLine::SetTiles(const std::vector<Platform::Transform*>& tiles) {
    m_Tiles.clear();
    for (Platform::Transform* tile : tiles)
        m_Tiles.emplace_back(tile);
}

void StartLine::Start() {
    for (const Platform::Ref<Platform::Transform>& ref : m_Tiles)
        if (Platform::Transform* tile = ref.Get()) {
            tile->SetLocalPosition(tile->LocalPosition() - glm::vec3(0.0f, SunkDepth, 0.0f));
            tile->GetGameObject().SetActive(false);
        }
}

void StartLine::ShowLine() {
    Platform::TweenEngine& tweens = Platform::Engine::Current().Tweens();
    for (std::size_t i = 0; i < m_Tiles.size(); ++i) {
        // A tile destroyed since SetTiles is skipped but keeps its index, so the others keep their
        // place in the wave.
        Platform::Transform* tile = m_Tiles[i].Get();
        if (!tile)
            continue;
        tile->GetGameObject().SetActive(true);
        // Integer division gives the row: tile 8 is in row 1, column 2 and waits 0.3 s.
        const float delay =
            static_cast<float>(i / TilesPerRow) * StepDelay + static_cast<float>(i % TilesPerRow) * StepDelay;
        tweens
            .To<float>([tile] { return tile->LocalPosition().y; },
                       [tile](float y) {
                           glm::vec3 position = tile->LocalPosition();
                           position.y = y;
                           tile->SetLocalPosition(position);
                       },
                       0.0f, RiseSeconds)
            .Eased(Platform::Ease::Type::OutSine)
            .Delayed(delay)
            .Targeting(tile);
    }
}

} // namespace MyGame
