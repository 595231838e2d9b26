/*
 * Holds the builders for the pooled effects, pop-ups and race items. Each accessor keeps its
 * prefab in a function-local static, so the prefab is made on the first call and later calls
 * return a reference to the same one. A prefab is a name plus a builder that takes a bare object
 * and adds its components and children. Particle effects are configured here directly or through
 * Burst, while the race's pieces get their looks from ArenaPieces and then have their behaviour
 * attached and wired to the parts that were made.
 */
#include "content/templates/EffectTemplates.h"

#include <memory>

#include "content/meshes/ColliderParts.h"
#include "content/meshes/ShapeMeshes.h"
#include "content/motion/PickupPop.h"
#include "content/motion/PopupRise.h"
#include "content/templates/ArenaPieces.h"
#include "content/textures/PixelCanvas.h"
#include "geometry/DistanceText.h"
#include "geometry/SpeedItem.h"
#include "geometry/SpeedItemKinds.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Engine.h"
#include "platform/world/LayerTable.h"
#include "progress/Constant.h"
#include "run/CommonEffect.h"
#include "services/PoolManager.h"
#include "ui/main/UIAddMoney.h"

namespace MyGame {

namespace {

// Shared by Confetti and MysticExplosion: the particle system first, then a CommonEffect on the
// same object. The settings are taken by value and moved on, so a caller can pass a braced list.
// Its names must follow the order in which Settings declares its fields, or the call does not
// compile.
void Burst(Platform::GameObject& object, Platform::ParticleSystem::Settings settings) {
    object.AddComponent<Platform::ParticleSystem>().Configure(std::move(settings));
    object.AddComponent<CommonEffect>();
}

// A small gold coin, drawn once per run when first shown.
Platform::Sprite PopupCoin() {
    // The static pointer keeps the coin's texture alive after the pop-ups using it are gone, so
    // each later call wraps the same picture in a new sprite.
    static std::shared_ptr<Platform::Texture> texture;
    if (!texture)
        texture = PixelCanvas::Picture(48, 48, "PopupCoin", [](PixelCanvas& c) {
            // Transparent first, so the corners outside the round coin stay see-through.
            c.Clear(glm::vec4(0.0f));
            // The disc runs from 24 - 23 = 1 to 24 + 23 = 47, which leaves a pixel free on each
            // side of the 48-pixel picture.
            c.FillCircle({24, 24}, 23, {0.6f, 0.38f, 0.02f, 1});
            // Radius 19 over 23 leaves a darker rim 4 pixels wide; painted in the other order, the
            // rim's disc would cover the gold.
            c.FillCircle({24, 24}, 19, {1.0f, 0.8f, 0.18f, 1});
            c.FillRing({24, 24}, 12, 14.5f, {0.85f, 0.6f, 0.08f, 1});
            // The bar is 6 by 18 pixels and centred like the circles: (21 + 27) / 2 = 24 and (15 +
            // 33) / 2 = 24.
            c.FillRoundedRect({21, 15}, {27, 33}, 2, {0.85f, 0.6f, 0.08f, 1});
        });
    return Platform::Sprite{texture};
}

} // namespace

const Platform::Prefab& EffectTemplates::Confetti() {
    static const Platform::Prefab prefab("Confetti", [](Platform::Engine&, Platform::GameObject& object) {
        Burst(object, {.count = 110,
                       .lifetime = 2.2f,
                       .speedMin = 4.0f,
                       .speedMax = 9.5f,
                       .size = 0.16f,
                       .gravity = -6.0f,
                       .spread = 0.6f,
                       .palette = {{1.0f, 0.3f, 0.36f, 1.0f},
                                   {1.0f, 0.82f, 0.15f, 1.0f},
                                   {0.25f, 0.75f, 1.0f, 1.0f},
                                   {0.4f, 0.92f, 0.4f, 1.0f},
                                   {0.8f, 0.4f, 1.0f, 1.0f},
                                   {1.0f, 0.55f, 0.15f, 1.0f},
                                   {1.0f, 0.5f, 0.8f, 1.0f},
                                   {1.0f, 1.0f, 1.0f, 1.0f}}});
    });
    return prefab;
}

const Platform::Prefab& EffectTemplates::MysticExplosion() {
    static const Platform::Prefab prefab(
        "MysticExplosion", [](Platform::Engine&, Platform::GameObject& object) {
            Burst(object, {.count = 40,
                           .lifetime = 0.9f,
                           .speedMin = 1.5f,
                           .speedMax = 4.0f,
                           .size = 0.14f,
                           .gravity = 1.0f,
                           .spread = -1.0f,
                           .palette = {{0.6f, 0.4f, 1.0f, 1.0f}, {0.9f, 0.7f, 1.0f, 1.0f}}});
        });
    return prefab;
}

const Platform::Prefab& EffectTemplates::SpeedLine() {
    static const Platform::Prefab prefab("SpeedLine", [](Platform::Engine&, Platform::GameObject& object) {
        // Configured without Burst, so this object gets no CommonEffect.
        Platform::ParticleSystem& lines = object.AddComponent<Platform::ParticleSystem>();
        lines.Configure({.count = 24,
                         .lifetime = 0.35f,
                         .speedMin = 6.0f,
                         .speedMax = 10.0f,
                         .size = 0.05f,
                         .gravity = 0.0f,
                         .spread = 0.9f,
                         .palette = {{1.0f, 1.0f, 1.0f, 0.8f}}});
    });
    return prefab;
}

// The flight's speed lines, streaming past the camera behind the flying player's racer.
const Platform::Prefab& EffectTemplates::RaceSpeedLines() {
    static const Platform::Prefab prefab("SpeedLine", [](Platform::Engine&, Platform::GameObject& object) {
        ArenaPieces::DressSpeedLines(object);
    });
    return prefab;
}

// The floating coin and "+amount" label of an income tick; it pops in, rises, fades and returns itself to
// the pool. The race's claim sends the same pop-ups, coin first, to the balance.
const Platform::Prefab& EffectTemplates::AddMoneyUI() {
    static const Platform::Prefab prefab(
        "AddMoneyUI",
        [](Platform::Engine& engine, Platform::GameObject& object) {
            // The label is a child of the pop-up's root and the coin a child of the label, so
            // moving or scaling the root carries both along.
            Platform::GameObject& label = engine.CreateUIObject("Label", &object.GetTransform());
            Platform::Text& text = label.AddComponent<Platform::Text>();
            text.Reserve(16);
            text.SetFontSize(48.0f);
            text.SetColor({1.0f, 0.86f, 0.25f, 1.0f});
            text.SetOutlineColor({0.2f, 0.12f, 0.0f, 1.0f});
            text.SetOutlineWidth(3.0f);
            // The label and the coin both stay out of raycasts, so a pop-up drifting over a button
            // does not catch the press.
            text.SetRaycastTarget(false);
            // Left of the label, so the coin shows with any text, or none.
            Platform::GameObject& coinObject = engine.CreateUIObject("Coin", &label.GetTransform());
            // Dereferenced without a check: this relies on CreateUIObject giving its objects a
            // RectTransform.
            Platform::RectTransform& coinRect = *coinObject.GetTransform().As<Platform::RectTransform>();
            // Both anchors sit on the middle of the label's left edge and the pivot on the middle
            // of the coin's right edge. With the offset of -4 and a width of 44, the coin spans
            // -48 to -4 from that edge, whatever the label's width. As the two anchors are equal,
            // the size delta is the coin's full size.
            coinRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            coinRect.SetPivot({1.0f, 0.5f});
            coinRect.SetAnchoredPosition({-4.0f, 0.0f});
            coinRect.SetSizeDelta({44.0f, 44.0f});
            Platform::Image& coin = coinObject.AddComponent<Platform::Image>();
            coin.SetSprite(PopupCoin());
            coin.SetRaycastTarget(false);
            object.AddComponent<UIAddMoney>().SetNumText(&text);
            // UIAddMoney and PopupRise share the one text, and PopupRise also gets the coin, so
            // the icon can follow the label's animation.
            PopupRise& rise = object.AddComponent<PopupRise>();
            rise.SetLabel(&text);
            rise.SetIcon(&coin);
        },
        true);
    return prefab;
}

// A small gem on the layer "SpeedItem" with a trigger volume that racers' bodies touch.
const Platform::Prefab& EffectTemplates::SpeedItem() {
    static const Platform::Prefab prefab(
        "SpeedItem", [](Platform::Engine& engine, Platform::GameObject& object) {
            object.SetLayer(Platform::LayerTable::NameToLayer(Constant::Layer::SpeedItemLayerName));
            // The sphere reaches from 0.3 - 0.4 = -0.1 to 0.3 + 0.4 = 0.7 in height, so it dips
            // just below the item's origin. Trigger and layer are on the root, the mesh on the
            // child.
            ColliderParts::AddSphereTrigger(object, {0.0f, 0.3f, 0.0f}, 0.4f);
            Platform::GameObject& body = engine.CreateObject("Gem", &object.GetTransform());
            // The gem starts in the look of the first kind. The table must have at least one row,
            // since front() on an empty container is undefined.
            Platform::MeshRenderer& renderer =
                ArenaPieces::DressSpeedItem(body, ArenaPieces::DressedSpeedItemKinds().Rows().front());
            // The namespace is spelled out because inside this class the plain name means the
            // static method. PickupPop and DistanceText below need the same.
            MyGame::SpeedItem& item = object.AddComponent<MyGame::SpeedItem>();
            item.SetRenderer(&renderer);
            // DressSpeedItem returns just the renderer, so the mesh filter is looked up on the gem
            // afterwards.
            item.SetMeshFilter(body.GetComponent<Platform::MeshFilter>());
        });
    return prefab;
}

// The show of a collected speed item: sparkles and a rising "+0.1"; it goes back to its pool when done.
const Platform::Prefab& EffectTemplates::PickupPop() {
    static const Platform::Prefab prefab(
        "PickupPop", [](Platform::Engine& engine, Platform::GameObject& object) {
            MyGame::PickupPop& pop = ArenaPieces::DressPickupPop(engine, object);
            // The listener holds a Ref and not a plain reference, so a pop that finishes after its
            // object has gone finds null and does nothing. The pool is checked too: without an
            // instance the object is simply left where it is.
            pop.OnFinished().AddListener([self = Platform::Ref<Platform::GameObject>(&object)] {
                if (Platform::GameObject* done = self.Get())
                    if (PoolManager::HasInstance())
                        PoolManager::ReleaseObject(*done);
            });
        });
    return prefab;
}

// A line across the track with a signboard beside it; its label says the distance it marks.
const Platform::Prefab& EffectTemplates::DistanceText() {
    static const Platform::Prefab prefab(
        "DistanceText", [](Platform::Engine& engine, Platform::GameObject& object) {
            // The dressing builds the sign and hands back its text, which the component needs in
            // order to show a distance.
            Platform::TextMesh& label = ArenaPieces::DressDistanceSign(engine, object);
            object.AddComponent<MyGame::DistanceText>().SetLabel(&label);
        });
    return prefab;
}

} // namespace MyGame
