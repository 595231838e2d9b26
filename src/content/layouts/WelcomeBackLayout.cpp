/*
 * Builds the welcome-back panel from the outside in: canvas, backdrop, box, then the header,
 * texts, coin and button inside it. Each element is placed by anchors, a pivot, an offset and a
 * size relative to its parent, so a parent has to exist before its children. The controller is
 * made last, because the button's listener and SetParts need the finished pieces. Build then hides
 * the backdrop and returns the controller, through which the panel is driven from then on.
 */
#include "content/layouts/WelcomeBackLayout.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/layouts/HudBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/main/UIWelcomeBack.h"

namespace MyGame {

namespace {

using glm::vec2;
using glm::vec4;

// The HUD panels' light body, its shadow and the blue of their headers.
constexpr vec4 PanelBody{0.95f, 0.96f, 0.98f, 1.0f};
constexpr vec4 PanelShadow{0.0f, 0.0f, 0.0f, 0.25f};
constexpr vec4 Header{0.22f, 0.47f, 0.95f, 1.0f};
constexpr vec4 Backdrop{0.05f, 0.08f, 0.2f, 0.7f};
constexpr vec2 BoxSize{600.0f, 460.0f};
// Low enough to leave the money display and the level bar above it in sight (the payout rolls in there).
constexpr vec2 BoxPosition{0.0f, -70.0f};

} // namespace

UIWelcomeBack& WelcomeBackLayout::Build(Platform::Engine& engine) {
    Platform::GameObject& canvasObject = HudBuilder::MakeCanvas(engine, "WelcomeBackCanvas", SortOrder);
    Platform::Transform& canvas = canvasObject.GetTransform();

    Platform::RectTransform& backdrop = HudBuilder::Stretched(engine, "WelcomeBack", canvas);
    HudBuilder::Fill(backdrop, Backdrop, 0.0f, true);
    Platform::CanvasGroup& group = backdrop.GetGameObject().AddComponent<Platform::CanvasGroup>();

    Platform::RectTransform& shadow =
        HudBuilder::Centered(engine, "WelcomeBackBox", backdrop, BoxPosition, BoxSize);
    HudBuilder::Fill(shadow, PanelShadow, 32.0f, true);
    // The body is 8 smaller than the 600x460 box and raised by 6, so 10 of the shadow shows below
    // it and 4 at each side.
    Platform::RectTransform& body = HudBuilder::Element(engine, "Body", shadow, vec2(0.0f), vec2(1.0f),
                                                        vec2(0.5f), vec2(0.0f, 6.0f), vec2(-8.0f));
    HudBuilder::Fill(body, PanelBody, 28.0f);

    Platform::RectTransform& header = HudBuilder::Element(engine, "Header", body, {0.0f, 1.0f}, {1.0f, 1.0f},
                                                          {0.5f, 1.0f}, vec2(0.0f), vec2(0.0f, 104.0f));
    HudBuilder::Fill(header, Header, 28.0f);
    HudBuilder::Label(HudBuilder::Stretched(engine, "Title", header), "WELCOME BACK!", 48.0f);

    // Starts 124 below the body's top, 20 under the 104 high header, and ends at 172, 18 above the
    // money band. The text stays empty until the controller fills it.
    Platform::Text& away =
        HudBuilder::Label(HudBuilder::Element(engine, "WelcomeBackAway", body, {0.0f, 1.0f}, {1.0f, 1.0f},
                                              {0.5f, 1.0f}, vec2(0.0f, -124.0f), vec2(-48.0f, 48.0f)),
                          "", 32.0f, HudBuilder::Outline);
    away.SetOutlineWidth(0.0f);

    // The coin and the amount sit on a dark band as the money display does.
    Platform::RectTransform& band =
        HudBuilder::Element(engine, "WelcomeBackMoney", body, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                            vec2(0.0f, -190.0f), vec2(440.0f, 100.0f));
    HudBuilder::Fill(band, HudBuilder::Dark, 50.0f);
    HudBuilder::Fill(HudBuilder::Element(engine, "Coin", band, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f},
                                         vec2(12.0f, 0.0f), vec2(76.0f)),
                     HudBuilder::White)
        .SetSprite(HudBuilder::CoinSprite());
    // Shifted by 40 and narrowed by 100, the text spans 90 to 430 of the 440 wide band, just clear
    // of the coin, which ends at 88.
    Platform::Text& amount =
        HudBuilder::Label(HudBuilder::Element(engine, "WelcomeBackAmount", band, {0.0f, 0.0f}, {1.0f, 1.0f},
                                              {0.5f, 0.5f}, vec2(40.0f, 0.0f), vec2(-100.0f, 0.0f)),
                          "", 68.0f, HudBuilder::Gold);
    amount.SetOutlineWidth(4.0f);

    Platform::RectTransform& collect =
        HudBuilder::Element(engine, "WelcomeBackCollectButton", body, {0.5f, 0.0f}, {0.5f, 0.0f},
                            {0.5f, 0.0f}, vec2(0.0f, 36.0f), vec2(320.0f, 112.0f));
    HudBuilder::Fill(collect, HudBuilder::Green, 40.0f, true);
    HudBuilder::Label(HudBuilder::Stretched(engine, "Label", collect), "COLLECT", 56.0f);

    // The controller hangs from the canvas, not the backdrop, so hiding the backdrop leaves its
    // own object active.
    UIWelcomeBack& panel = engine.CreateObject("UIWelcomeBack", &canvas).AddComponent<UIWelcomeBack>();
    UIWelcomeBack* shown = &panel;
    // The listener keeps a plain pointer, so the controller must live as long as the button does.
    collect.GetGameObject().AddComponent<Platform::Button>().AddListener(
        [shown] { shown->OnCollectTapped(); });
    panel.SetParts({&backdrop.GetGameObject(), &group, &away, &amount});
    backdrop.GetGameObject().SetActive(false);
    return panel;
}

} // namespace MyGame
