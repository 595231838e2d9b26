/*
 * Describes two prefabs in code: the racer's body and a ground arrow put together from two meshes.
 * Each accessor holds its prefab in a function-local static, so the first call constructs it and
 * later calls hand back the same object by reference. The recipe given to the prefab fills in
 * whatever object it is passed.
 */
#include "content/RaceTemplates.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "competition/CompetitionPlayer.h"
#include "content/ColliderParts.h"
#include "content/ShapeMeshes.h"
#include "geometry/GuideArrow.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/world/Engine.h"
#include "platform/world/LayerTable.h"
#include "progress/Constant.h"

namespace MyGame {

const Platform::Prefab& RaceTemplates::Racer() {
    static const Platform::Prefab prefab(
        "CompetitionPlayer", [](Platform::Engine&, Platform::GameObject& object) {
            object.SetTag("Player");
            // The layer is looked up by name, so StreaklineGame::Boot must have defined it before
            // this recipe runs.
            object.SetLayer(Platform::LayerTable::NameToLayer(Constant::Layer::PlayerLayerName));
            // Centring the body at half its height puts the object's origin at the feet.
            ColliderParts::AddBody(object, {0.0f, BodyHeight * 0.5f, 0.0f}, BodyRadius, BodyHeight);
            object.AddComponent<CompetitionPlayer>();
        });
    return prefab;
}

// A flat arrow lying just above the ground, a little ahead of the racer, pointing along its own +z.
const Platform::Prefab& RaceTemplates::GuideArrow() {
    static const Platform::Prefab prefab("GuideArrow", [](Platform::Engine& engine,
                                                          Platform::GameObject& object) {
        // Static inside the recipe, as the two meshes are, so arrows share them and a change to
        // the material shows on every arrow.
        static const auto material = [] {
            auto m = std::make_shared<Platform::Material>();
            m->name = "GuideArrow";
            m->color = {1.0f, 0.85f, 0.2f, 1.0f};
            m->emission = {0.35f, 0.28f, 0.05f, 0.0f};
            return m;
        }();
        static const auto shaft = ShapeMeshes::Box({0.18f, 0.04f, 0.6f});
        static const auto head = ShapeMeshes::Cone(0.3f, 0.45f, 3);
        Platform::GameObject& shaftObject = engine.CreateObject("Shaft", &object.GetTransform());
        shaftObject.GetTransform().SetLocalPosition({0.0f, 0.08f, 1.0f});
        shaftObject.AddComponent<Platform::MeshFilter>().SetMesh(shaft);
        shaftObject.AddComponent<Platform::MeshRenderer>().SetMaterials({material});
        Platform::GameObject& headObject = engine.CreateObject("Head", &object.GetTransform());
        headObject.GetTransform().SetLocalPosition({0.0f, 0.08f, 1.5f});
        // The cone's long axis is +y: laid forward along +z.
        headObject.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        // Scale acts before the rotation, which turns the cone's local z to the vertical, so this
        // flattens the head: a radius of 0.3 becomes at most 0.045.
        headObject.GetTransform().SetLocalScale({1.0f, 1.0f, 0.15f});
        headObject.AddComponent<Platform::MeshFilter>().SetMesh(head);
        headObject.AddComponent<Platform::MeshRenderer>().SetMaterials({material});
        object.AddComponent<MyGame::GuideArrow>();
    });
    return prefab;
}

} // namespace MyGame
