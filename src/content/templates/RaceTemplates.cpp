/*
 * Provides the race's two prefabs, each made on first request and shared by all later callers.
 */
#include "content/templates/RaceTemplates.h"

#include "competition/CompetitionPlayer.h"
#include "content/meshes/ColliderParts.h"
#include "content/templates/ArenaPieces.h"
#include "geometry/GuideArrow.h"
#include "platform/world/Engine.h"
#include "platform/world/LayerTable.h"
#include "progress/Constant.h"

namespace MyGame {

const Platform::Prefab& RaceTemplates::Racer() {
    static const Platform::Prefab prefab(
        "CompetitionPlayer", [](Platform::Engine&, Platform::GameObject& object) {
            object.SetTag("Player");
            object.SetLayer(Platform::LayerTable::NameToLayer(Constant::Layer::PlayerLayerName));
            // Centred at half the height, 1.0 * 0.5 = 0.5, so the body stands from y = 0 to y = 1
            // with the object's origin at its feet.
            ColliderParts::AddBody(object, {0.0f, BodyHeight * 0.5f, 0.0f}, BodyRadius, BodyHeight);
            object.AddComponent<CompetitionPlayer>();
        });
    return prefab;
}

const Platform::Prefab& RaceTemplates::GuideArrow() {
    static const Platform::Prefab prefab("GuideArrow", [](Platform::Engine&, Platform::GameObject& object) {
        ArenaPieces::DressGuideArrow(object);
        // Qualified because the plain name would find this static method.
        object.AddComponent<MyGame::GuideArrow>();
    });
    return prefab;
}

} // namespace MyGame
