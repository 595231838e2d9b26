// The main mode's HUD layout, in sections (each opens with a "// ---" line):
//   helpers            shadowed panels, buttons
//   pictures made in code, drawn once per run when first shown
//                      padlock, dot, hand, shine, gear, tabs
//   the bag's entries  character items, tabs, list areas, the bag panel
//   the HUD proper     money, progress, buttons, settings, tips, level complete
//   the layout         the trail and character items' templates, Build

#include "content/layouts/MainHudLayout.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/layouts/HudBuilder.h"
#include "content/layouts/WelcomeBackLayout.h"
#include "content/textures/PixelCanvas.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture.h"
#include "platform/input/OnScreenAction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/main/UIBackground.h"
#include "ui/main/UIBagButton.h"
#include "ui/main/UIBagPanel.h"
#include "ui/main/UIBagTabItem.h"
#include "ui/main/UIBagTabs.h"
#include "ui/main/UICharacterItem.h"
#include "ui/main/UIClickTips.h"
#include "ui/main/UICompetitionButton.h"
#include "ui/main/UILevelComplete.h"
#include "ui/main/UILevelCompleteReward.h"
#include "ui/main/UILevelProgress.h"
#include "ui/main/UIMain.h"
#include "ui/main/UISettingsPanel.h"
#include "ui/main/UITrailItem.h"

namespace MyGame {

// --- helpers

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using Platform::GameObject;
using Platform::Image;
using Platform::RectTransform;
using Platform::Text;
using Platform::Transform;

// One saturated accent per meaning on a light neutral panel.
constexpr vec4 PanelBody{0.95f, 0.96f, 0.98f, 1.0f};
// Small print on the panels' light body, quiet but still at 5:1.
constexpr vec4 Quiet{0.35f, 0.38f, 0.45f, 1.0f};
// A quarter-opaque black, used by ShadowedPanel for the element that carries the body.
constexpr vec4 PanelShadow{0.0f, 0.0f, 0.0f, 0.25f};
// Besides the headers, this blue fills the bag and cancel buttons and ends the selected tab's
// gradient, so changing it recolours all of these.
constexpr vec4 Header{0.22f, 0.47f, 0.95f, 1.0f};
// Marks what closes or erases (the close and reset buttons) and the notification dot.
constexpr vec4 Red{0.93f, 0.22f, 0.24f, 1.0f};
// Serves both as the ground of locked tiles and as the disabled tint of the buy button, so the two
// greys stay alike.
constexpr vec4 Locked{0.62f, 0.64f, 0.68f, 1.0f};
// The ground of an item's tile in its normal state, for trails and characters alike.
constexpr vec4 Owned{0.82f, 0.9f, 1.0f, 1.0f};
// Below the money pill (16 from the top, 100 high) with a gap: where panels and headings begin.
constexpr float UnderMoney = 132.0f;
// Kept for the race button alone, so it stands apart from the blue and green buttons.
constexpr vec4 Race{0.98f, 0.45f, 0.12f, 1.0f};

// A rounded panel with a soft shadow under it: the shadow is the element, the body its child.
RectTransform& ShadowedPanel(Platform::Engine& engine, const std::string& name, Transform& parent,
                             vec2 anchorMin, vec2 anchorMax, vec2 pivot, vec2 position, vec2 size, vec4 color,
                             float radius) {
    // The shadow is what callers get back, so components, buttons and SetActive go on it and
    // affect the whole panel. Content meant for the coloured face has to be parented to the child
    // found by the name "Body".
    RectTransform& shadow =
        HudBuilder::Element(engine, name, parent, anchorMin, anchorMax, pivot, position, size);
    // The shadow takes the hits and the body does not, so a tap anywhere on the panel, rim
    // included, lands on one object. Its corners are 4 units rounder because the body is 4 units
    // smaller on each side.
    HudBuilder::Fill(shadow, PanelShadow, radius + 4.0f, true);
    // Shrunk by 8 and raised by 6, the body leaves 4 units of shadow at the sides and 10 below,
    // and reaches 2 above the shadow's top, which makes the panel look lifted.
    RectTransform& body = HudBuilder::Element(engine, "Body", shadow, vec2(0.0f), vec2(1.0f), vec2(0.5f),
                                              vec2(0.0f, 6.0f), vec2(-8.0f));
    HudBuilder::Fill(body, color, radius);
    return shadow;
}

// The object needs an image that takes hits, which each caller adds through Fill or ShadowedPanel.
// The listeners passed in hold plain pointers to components, so those components must live at
// least as long as the button.
Platform::Button& MakeButton(GameObject& object, std::function<void()> onClick) {
    Platform::Button& button = object.AddComponent<Platform::Button>();
    button.AddListener(std::move(onClick));
    return button;
}

// --- pictures made in code, drawn once per run when first shown

Platform::Sprite PadlockSprite() {
    // The shackle is a whole ring reaching down to 42; the body, drawn after it from 28 down,
    // hides the lower part. The keyhole comes last so that it lies on the body.
    static std::shared_ptr<Platform::Texture> texture;
    return HudBuilder::Picture(texture, "Padlock", 64, 64, [](PixelCanvas& c) {
        c.FillRing({32, 26}, 10, 16, {0.3f, 0.32f, 0.36f, 1});
        c.FillRoundedRect({12, 28}, {52, 58}, 6, {0.35f, 0.37f, 0.42f, 1});
        c.FillCircle({32, 40}, 5, {0.15f, 0.16f, 0.18f, 1});
        c.FillLine({32, 42}, {32, 50}, 4, {0.15f, 0.16f, 0.18f, 1});
    });
}

Platform::Sprite DotSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return HudBuilder::Picture(texture, "RedDot", 32, 32, [](PixelCanvas& c) {
        // The white disc is 3 pixels wider than the red one all round, which leaves a rim that
        // sets the dot off from the button under it.
        c.FillCircle({16, 16}, 15, HudBuilder::White);
        c.FillCircle({16, 16}, 12, Red);
    });
}

Platform::Sprite ShineSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return HudBuilder::Picture(texture, "Shine", 256, 256, [](PixelCanvas& c) {
        // Layered rays and glow, denser towards the middle, so the shine fades out at its rim.
        constexpr int Rays = 14;
        // The longest rays reach 128 pixels, exactly from the centre to the edge of the 256-pixel
        // picture; a longer reach would be cut off at the sides.
        constexpr std::array<float, 4> Reach{128.0f, 104.0f, 80.0f, 56.0f};
        const vec4 ray{1.0f, 0.9f, 0.35f, 0.3f};
        for (const float reach : Reach)
            for (int i = 0; i < Rays; ++i) {
                // Each ray starts at its share of the full turn and covers half the step to the
                // next, so rays and gaps are equally wide: with 14 rays the step is about 25.7
                // degrees and a ray about 12.9.
                const float a0 = 6.2831853f * static_cast<float>(i) / Rays;
                const float a1 = a0 + 6.2831853f / (2 * Rays);
                const std::array<vec2, 3> points{
                    vec2(128, 128), vec2(128 + reach * std::cos(a0), 128 + reach * std::sin(a0)),
                    vec2(128 + reach * std::cos(a1), 128 + reach * std::sin(a1))};
                c.FillPolygon(points, ray);
            }
        // Gives four discs, of radius 84, 68, 52 and 36; the next would be 20, which the condition
        // leaves out.
        for (float radius = 84.0f; radius > 20.0f; radius -= 16.0f)
            c.FillCircle({128, 128}, radius, {1.0f, 0.97f, 0.75f, 0.22f});
    });
}

Platform::Sprite GearSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return HudBuilder::Picture(texture, "Gear", 128, 128, [](PixelCanvas& c) {
        constexpr int Teeth = 8;
        for (int i = 0; i < Teeth; ++i) {
            // Eight teeth stand 45 degrees apart, the first pointing to the right.
            const float a = 6.2831853f * static_cast<float>(i) / Teeth;
            const vec2 direction(std::cos(a), std::sin(a));
            // Each tooth runs from 30 to 54 pixels off the centre. The disc of radius 40 drawn
            // afterwards covers the inner ends, so about 14 pixels of tooth stand out and no seam
            // shows at the root.
            c.FillLine(vec2(64.0f) + direction * 30.0f, vec2(64.0f) + direction * 54.0f, 20.0f,
                       HudBuilder::White);
        }
        c.FillCircle({64, 64}, 40, HudBuilder::White);
        c.FillCircle({64, 64}, 17, vec4(0.0f));
    });
}

Platform::Sprite TrailTabSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return HudBuilder::Picture(texture, "TrailTab", 64, 64, [](PixelCanvas& c) {
        c.FillLine({10, 44}, {50, 18}, 8, HudBuilder::White);
        c.FillLine({10, 54}, {40, 36}, 5, HudBuilder::White);
        c.FillCircle({52, 16}, 8, HudBuilder::White);
    });
}

Platform::Sprite CharacterTabSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return HudBuilder::Picture(texture, "CharacterTab", 64, 64, [](PixelCanvas& c) {
        c.FillCircle({32, 22}, 13, HudBuilder::White);
        c.FillEllipse({32, 56}, {22, 16}, HudBuilder::White);
    });
}

Platform::Sprite TabBackSprite(bool selected) {
    // Two caches are needed because Picture fills a cache once and then ignores its other
    // arguments: with a single one, both states would show whichever was asked for first.
    static std::shared_ptr<Platform::Texture> normal;
    static std::shared_ptr<Platform::Texture> chosen;
    const vec4 top = selected ? vec4(0.35f, 0.6f, 1.0f, 1) : vec4(0.8f, 0.83f, 0.88f, 1);
    const vec4 bottom = selected ? Header : vec4(0.7f, 0.73f, 0.78f, 1);
    // The colours are captured by value, since the drawing may run long after this call has
    // returned.
    return HudBuilder::Picture(selected ? chosen : normal, selected ? "TabSelected" : "TabNormal", 96, 96,
                               [top, bottom](PixelCanvas& c) {
                                   c.FillRoundedRect({2, 2}, {94, 94}, 18, top, bottom);
                               });
}

// --- the bag's entries

void BuildCharacterItem(Platform::Engine& engine, GameObject& root) {
    // Builds one entry on a root that must already be an interface object, as its RectTransform is
    // used unchecked. The three backgrounds are stacked in the same place, and UICharacterItem
    // receives them all to choose between.
    Transform& parent = root.GetTransform();
    RectTransform& rect = *parent.As<Platform::RectTransform>();
    rect.SetSizeDelta({112.0f, 112.0f});
    // Fully transparent, but it takes the hits for the root's button; the children's images leave
    // hits alone, so the whole tile is one target.
    HudBuilder::Fill(rect, vec4(0.0f), 18.0f, true);
    // Made before the other backgrounds so that they cover its middle: 6 units larger on each side
    // than the 112-unit tile, it shows as a gold frame around it.
    GameObject& selected = HudBuilder::Stretched(engine, "SelectedBg", parent, -6.0f).GetGameObject();
    HudBuilder::Fill(*selected.GetTransform().As<Platform::RectTransform>(), HudBuilder::Gold, 22.0f);
    GameObject& normal = HudBuilder::Stretched(engine, "NormalBg", parent).GetGameObject();
    HudBuilder::Fill(*normal.GetTransform().As<Platform::RectTransform>(), Owned, 18.0f);
    RectTransform& lockedRect = HudBuilder::Stretched(engine, "LockedBg", parent);
    HudBuilder::Fill(lockedRect, Locked, 18.0f);
    // How the character comes, under a small padlock: "Finish" over "level n".
    HudBuilder::Fill(HudBuilder::Centered(engine, "Padlock", lockedRect, vec2(0.0f, 30.0f), vec2(40.0f)),
                     HudBuilder::White)
        .SetSprite(PadlockSprite());
    HudBuilder::Label(
        HudBuilder::Centered(engine, "UnlockCaption", lockedRect, vec2(0.0f, -8.0f), vec2(108.0f, 30.0f)),
        "Finish", 24.0f);
    // Starts empty, as the level differs from entry to entry; the item gets the pointer in
    // SetParts.
    Text& unlock = HudBuilder::Label(
        HudBuilder::Centered(engine, "UnlockText", lockedRect, vec2(0.0f, -36.0f), vec2(108.0f, 30.0f)), "",
        24.0f);
    // Comes after the backgrounds so that it is drawn over whichever of them is showing.
    Image& avatar = HudBuilder::Fill(HudBuilder::Centered(engine, "Avatar", parent, vec2(0.0f), vec2(96.0f)),
                                     HudBuilder::White);

    UICharacterItem& item = root.AddComponent<UICharacterItem>();
    // These are plain pointers to the root and its children, which remain valid as long as the
    // entry itself.
    item.SetParts({&normal, &lockedRect.GetGameObject(), &selected, &avatar, &unlock});
    UICharacterItem* tapped = &item;
    MakeButton(root, [tapped] { tapped->ItemTapAction(); });
}

// Makes one tab and registers it with the strip. The index is what a tap reports to OnTabSelected,
// so tabs have to be built in index order, as BuildBagPanel does with 0 and then 1, for it to
// agree with the order in which the strip received them.
void BuildTab(Platform::Engine& engine, UIBagTabs& tabs, const std::string& name, float x, std::int32_t index,
              std::string_view label, Platform::Sprite icon) {
    // The tab is its own background: the selected one moves over its neighbour and the others shrink to
    // 0.8, which still leaves them 96 units high.
    RectTransform& rect = HudBuilder::Element(engine, name, tabs.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f},
                                              {0.0f, 0.5f}, vec2(x, 0.0f), vec2(300.0f, 120.0f));
    Image& back = HudBuilder::Fill(rect, HudBuilder::White, 0.0f, true);
    Image& iconImage = HudBuilder::Fill(HudBuilder::Element(engine, "Icon", rect, {0.0f, 0.5f}, {0.0f, 0.5f},
                                                            {0.0f, 0.5f}, vec2(18.0f, 0.0f), vec2(64.0f)),
                                        HudBuilder::White);
    // Leaves room for the icon, which ends at 82: of the 300 units the label takes 204, shifted
    // right by 40, so it runs from 88 to 292.
    HudBuilder::Label(HudBuilder::Element(engine, "Label", rect, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                                          vec2(40.0f, 0.0f), vec2(-96.0f, 0.0f)),
                      label, 34.0f);
    UIBagTabItem& item = rect.GetGameObject().AddComponent<UIBagTabItem>();
    // The same icon is given for both states, so only the background picture tells the selected
    // tab from the others.
    item.SetParts({&back, TabBackSprite(false), TabBackSprite(true), &iconImage, icon, icon});
    // The first tab starts selected, which has to match BuildBagPanel, where the trails' view is
    // the one left active.
    item.SetIsSelected(index == 0);
    tabs.AddTabItem(&item);
    UIBagTabs* strip = &tabs;
    MakeButton(rect.GetGameObject(), [strip, index] { strip->OnTabSelected(index); });
}

// Returns the inner "Content" and not the area itself; the caller reaches the area through
// Parent() when it wants to show or hide the whole list. Both lists use the same rectangle. From
// the offset of 220 and the height reduced by 236, 16 units stay free at the bottom, the same as
// at each side.
RectTransform& BuildListArea(Platform::Engine& engine, const std::string& name, Transform& body) {
    // Below the header (84) and the tab strip (128).
    RectTransform& area = HudBuilder::Element(engine, name, body, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                              vec2(0.0f, -220.0f), vec2(-32.0f, -236.0f));
    return HudBuilder::Stretched(engine, "Content", area);
}

UIBagPanel& BuildBagPanel(Platform::Engine& engine, Transform& hud) {
    // From the bottom edge to just under the money, which a purchase changes, over the level bar, so every
    // entry fits without scrolling in either orientation; hidden, it waits 1200 units below its place.
    RectTransform& panel = ShadowedPanel(engine, "BagPanel", hud, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.0f},
                                         vec2(0.0f), vec2(-48.0f, -UnderMoney), PanelBody, 28.0f);
    // Everything below goes on the body, so that it follows the raised face and not the shadow's
    // edges.
    Transform& body = *panel.Find("Body");
    RectTransform& header = HudBuilder::Element(engine, "Header", body, {0.0f, 1.0f}, {1.0f, 1.0f},
                                                {0.5f, 1.0f}, vec2(0.0f), vec2(0.0f, 84.0f));
    HudBuilder::Fill(header, Header, 28.0f);
    Text& title = HudBuilder::Label(HudBuilder::Stretched(engine, "Title", header), "TRAILS", 44.0f);

    // At 96 units the button is taller than the 84-unit header. Lowered by 6, its top is flush
    // with the header's and the remaining 12 units hang below it.
    RectTransform& close = HudBuilder::Element(engine, "BagCloseButton", header, {1.0f, 0.5f}, {1.0f, 0.5f},
                                               {1.0f, 0.5f}, vec2(-8.0f, -6.0f), vec2(HudBuilder::Touch));
    HudBuilder::Fill(close, Red, 24.0f, true);
    HudBuilder::Label(HudBuilder::Stretched(engine, "Label", close), "X", 48.0f);

    // Starts 88 units down and is 128 high, so it ends at 216, just above the list areas at 220.
    RectTransform& strip = HudBuilder::Element(engine, "Tabs", body, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                               vec2(0.0f, -88.0f), vec2(-32.0f, 128.0f));
    UIBagTabs& tabs = strip.GetGameObject().AddComponent<UIBagTabs>();
    BuildTab(engine, tabs, "BagTabTrails", 0.0f, 0, "Trails", TrailTabSprite());
    // The second tab starts at 286 while the first ends at 300, which gives the overlap of 14
    // units.
    BuildTab(engine, tabs, "BagTabCharacters", 286.0f, 1, "Characters", CharacterTabSprite());

    RectTransform& trailContent = BuildListArea(engine, "ScrollViewTrails", body);
    RectTransform& characterContent = BuildListArea(engine, "ScrollViewCharacters", body);
    // The views are the areas around the contents. Switching these off hides a list as a whole,
    // while entries are added to the contents.
    GameObject& trailView = trailContent.Parent()->GetGameObject();
    GameObject& characterView = characterContent.Parent()->GetGameObject();
    // The two lists lie on top of each other, so only one may be active at a time; the trails come
    // first, like the selected tab and the title.
    characterView.SetActive(false);

    UIBagPanel& bag = panel.GetGameObject().AddComponent<UIBagPanel>();
    // The bag gets the templates along with the contents, so it can make its entries itself; none
    // are built here. Both templates are function statics, so their addresses stay valid for the
    // rest of the run.
    bag.SetParts({&tabs, &title, &trailView, &characterView, &trailContent, &characterContent,
                  &MainHudLayout::TrailItemPrefab(), &MainHudLayout::CharacterItemPrefab()});
    UIBagPanel* shown = &bag;
    MakeButton(close.GetGameObject(), [shown] { shown->OnCloseTapped(); });
    // Hidden only once every part is in place; the object stays in the scene, so the pointer
    // returned here can be used while the panel is closed.
    panel.GetGameObject().SetActive(false);
    return bag;
}

// --- the HUD proper

Text& BuildMoney(Platform::Engine& engine, Transform& hud) {
    // The pill's radius is half its height, which makes its ends round. It takes no hits, so a tap
    // on the money falls through to the background and still counts as a tap on the world.
    RectTransform& panel = HudBuilder::Element(engine, "MoneyPanel", hud, {0.5f, 1.0f}, {0.5f, 1.0f},
                                               {0.5f, 1.0f}, vec2(0.0f, -16.0f), vec2(400.0f, 100.0f));
    HudBuilder::Fill(panel, HudBuilder::Dark, 50.0f);
    HudBuilder::Fill(HudBuilder::Element(engine, "Coin", panel, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f},
                                         vec2(12.0f, 0.0f), vec2(76.0f)),
                     HudBuilder::White)
        .SetSprite(HudBuilder::CoinSprite());
    // The digits stand well over 48 px at 720 px of screen height.
    RectTransform& text = HudBuilder::Element(engine, "MoneyText", panel, {0.0f, 0.0f}, {1.0f, 1.0f},
                                              {0.5f, 0.5f}, vec2(40.0f, 0.0f), vec2(-100.0f, 0.0f));
    // Of the pill's 400 units the digits get 300, from 90 to 390, clear of the coin, which ends at
    // 88. A longer amount needs a wider pill or a smaller font.
    Text& money = HudBuilder::Label(text, "0", 76.0f, HudBuilder::Gold);
    money.SetOutlineWidth(4.0f);
    return money;
}

UILevelProgress& BuildProgress(Platform::Engine& engine, Transform& hud) {
    // The bar starts 170 units down so that the level text fits above it: the text stands 6 units
    // over the bar and is 40 high, from 124 to 164, below the money pill's end at 116.
    RectTransform& bar = HudBuilder::Element(engine, "LevelProgress", hud, {0.5f, 1.0f}, {0.5f, 1.0f},
                                             {0.5f, 1.0f}, vec2(0.0f, -170.0f), vec2(440.0f, 24.0f));
    HudBuilder::Fill(bar, HudBuilder::Dark, 12.0f);
    Text& level = HudBuilder::Label(HudBuilder::Element(engine, "LevelText", bar, {0.5f, 1.0f}, {0.5f, 1.0f},
                                                        {0.5f, 0.0f}, vec2(0.0f, 6.0f), vec2(300.0f, 40.0f)),
                                    "Level 1", 32.0f);
    // Pivoted at its own centre on the bar's left end, so an x of 0 puts the marker's middle on
    // the start and an x of 440 on the end. The radius of half its size makes it round.
    Image& marker = HudBuilder::Fill(HudBuilder::Element(engine, "Avatar", bar, {0.0f, 0.5f}, {0.0f, 0.5f},
                                                         {0.5f, 0.5f}, vec2(0.0f), vec2(64.0f)),
                                     HudBuilder::White, 32.0f);
    UILevelProgress& progress = bar.GetGameObject().AddComponent<UILevelProgress>();
    progress.SetLevelText(&level);
    progress.SetPlayerImage(&marker);
    return progress;
}

UIBagButton& BuildBagButton(Platform::Engine& engine, Transform& hud, UIMain& main) {
    // The label and icon are parented to the shadow and not to its body, so their offsets count
    // from the full 136-unit square.
    RectTransform& rect = ShadowedPanel(engine, "BagButton", hud, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f},
                                        vec2(32.0f), vec2(136.0f), Header, 28.0f);
    HudBuilder::Label(HudBuilder::Element(engine, "Label", rect, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                          vec2(0.0f, 12.0f), vec2(0.0f, 40.0f)),
                      "BAG", 34.0f);
    HudBuilder::Fill(HudBuilder::Centered(engine, "Icon", rect, vec2(0.0f, 18.0f), vec2(64.0f)),
                     HudBuilder::White)
        .SetSprite(TrailTabSprite());
    // Its centre lies 10 units inside the top right corner, so the 40-unit dot sticks out by 10 on
    // both sides.
    RectTransform& dot = HudBuilder::Element(engine, "NotificationPoint", rect, vec2(1.0f), vec2(1.0f),
                                             vec2(0.5f), vec2(-10.0f), vec2(40.0f));
    HudBuilder::Fill(dot, HudBuilder::White).SetSprite(DotSprite());
    // Starts hidden; UIBagButton holds the pointer to it from here on.
    dot.GetGameObject().SetActive(false);
    UIBagButton& button = rect.GetGameObject().AddComponent<UIBagButton>();
    button.SetNotificationPoint(&dot);
    // UIMain already exists at this point but has its parts only at the end of Build, so the
    // address may be kept here, but nothing may be called on it yet.
    UIMain* hudMain = &main;
    MakeButton(rect.GetGameObject(), [hudMain] { hudMain->OnBagButtonTapped(); });
    return button;
}

UICompetitionButton& BuildCompetitionButton(Platform::Engine& engine, Transform& hud, UIMain& main) {
    // Pivoted at its centre so that any scaling keeps it in place. Half of 160 taken from the
    // offset of 112 leaves 32 units to the screen's edges, the same margin as the bag button's on
    // the other side.
    RectTransform& rect = HudBuilder::Element(engine, "CompetitionButton", hud, {1.0f, 0.0f}, {1.0f, 0.0f},
                                              {0.5f, 0.5f}, vec2(-112.0f, 112.0f), vec2(160.0f));
    // A radius of half the size turns the square into a disc.
    HudBuilder::Fill(rect, Race, 80.0f, true);
    HudBuilder::Label(HudBuilder::Centered(engine, "Label", rect, vec2(0.0f, 18.0f), vec2(150.0f, 50.0f)),
                      "RACE", 44.0f);
    // The text given here is only what stands until UICompetitionButton writes its own.
    Text& countdown = HudBuilder::Label(
        HudBuilder::Centered(engine, "CountdownText", rect, vec2(0.0f, -30.0f), vec2(150.0f, 40.0f)), "00:45",
        34.0f);
    UICompetitionButton& button = rect.GetGameObject().AddComponent<UICompetitionButton>();
    button.SetCountdownText(&countdown);
    UIMain* hudMain = &main;
    MakeButton(rect.GetGameObject(), [hudMain] { hudMain->OnCompetitionButtonTapped(); });
    return button;
}

UITrailItem& BuildHudTrailItem(Platform::Engine& engine, Transform& hud, const std::string& name, float x,
                               const std::string& buyName, bool owned) {
    // The size is left at zero because BuildTrailItem sets it. With centres at -70 and 70 and a
    // width of 120, the two items stand 20 units apart.
    RectTransform& rect = HudBuilder::Element(engine, name, hud, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                                              vec2(x, 32.0f), vec2(0.0f));
    // Each of the two gets its own name for the buy button, so they can be told apart when looked
    // up by name.
    MainHudLayout::BuildTrailItem(engine, rect.GetGameObject(), buyName,
                                  MainHudLayout::BuyPlacement::UnderTile);
    // BuildTrailItem has just added this component, so the pointer cannot be null; the call has to
    // come first.
    UITrailItem& item = *rect.GetGameObject().GetComponent<UITrailItem>();
    // The HUD's two buttons keep these flags: the worn trail shows as owned and equipped, the next one
    // shows its buy button.
    item.isUnlocked = owned;
    item.isSelected = owned;
    // Always the opposite of the two flags above, so an item is either the worn trail or the next
    // one.
    item.isNext = !owned;
    return item;
}

// The gear sits in the top right corner, away from the thumb's reach and clear of the money in both
// orientations.
void BuildSettingsButton(Platform::Engine& engine, Transform& hud, UIMain& main) {
    RectTransform& rect = ShadowedPanel(engine, "SettingsButton", hud, vec2(1.0f), vec2(1.0f), vec2(1.0f),
                                        vec2(-16.0f, -16.0f), vec2(104.0f), HudBuilder::Dark, 26.0f);
    // Centred on the body and not on the shadow, so the gear follows the raised face.
    HudBuilder::Fill(HudBuilder::Centered(engine, "Icon", *rect.Find("Body"), vec2(0.0f), vec2(68.0f)),
                     HudBuilder::White)
        .SetSprite(GearSprite());
    UIMain* hudMain = &main;
    MakeButton(rect.GetGameObject(), [hudMain] { hudMain->OnSettingsButtonTapped(); });
}

// One row of the panel: the name on the left, the switch on the right; the whole track is the button.
UISettingsPanel::SwitchParts BuildSwitchRow(Platform::Engine& engine, Transform& body,
                                            const std::string& name, std::string_view label, float y,
                                            std::function<void()> onTap) {
    // The row's own name gets "Row" added, because the plain name goes to the track, which is the
    // part that is tapped.
    RectTransform& row = HudBuilder::Element(engine, name + "Row", body, {0.0f, 1.0f}, {1.0f, 1.0f},
                                             {0.5f, 1.0f}, vec2(0.0f, y), vec2(-64.0f, 100.0f));
    // The caption has the left 60 percent of the row and the track the rightmost 176 units; with
    // the panel's 568-unit rows that leaves about 51 units between them.
    Text& caption = HudBuilder::Label(HudBuilder::Element(engine, "Label", row, {0.0f, 0.0f}, {0.6f, 1.0f},
                                                          {0.0f, 0.5f}, vec2(0.0f), vec2(0.0f)),
                                      label, 44.0f, HudBuilder::Outline);
    // Dark text on the light body needs no outline, which Label adds by default; the panel's other
    // dark texts drop it too.
    caption.SetOutlineWidth(0.0f);
    caption.SetAlignment(Text::Alignment::MiddleLeft);
    RectTransform& track = HudBuilder::Element(engine, name, row, {1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f},
                                               vec2(0.0f), vec2(176.0f, 96.0f));
    // The switch is built in its "on" look: green track, knob to the right, "ON" to the left.
    // UISettingsPanel gets the three parts to change that.
    Image& trackImage = HudBuilder::Fill(track, HudBuilder::Green, 48.0f, true);
    // The word sits as far left of the middle as the knob sits right of it, both by KnobTravel, so
    // they never share a side; whoever moves the knob has to move the word the other way.
    Text& state =
        HudBuilder::Label(HudBuilder::Centered(engine, "State", track,
                                               vec2(-UISettingsPanel::KnobTravel, 0.0f), vec2(88.0f, 60.0f)),
                          "ON", 30.0f);
    RectTransform& knob =
        HudBuilder::Centered(engine, "Knob", track, vec2(UISettingsPanel::KnobTravel, 0.0f), vec2(80.0f));
    HudBuilder::Fill(knob, HudBuilder::White, 40.0f);
    MakeButton(track.GetGameObject(), std::move(onTap));
    // Only the pointers are returned; the caller gathers the three rows and passes them to the
    // panel in one go.
    return {&trackImage, &knob, &state};
}

UISettingsPanel& BuildSettingsPanel(Platform::Engine& engine, Transform& canvas) {
    // A dim backdrop takes every tap while the panel is open, so nothing behind it reacts.
    RectTransform& backdrop = HudBuilder::Stretched(engine, "SettingsPanel", canvas);
    HudBuilder::Fill(backdrop, {0.05f, 0.08f, 0.2f, 0.6f}, 0.0f, true);
    // The shadow is 8 units larger than the body each way, so the offsets below are measured in a
    // body of 632 by 652.
    RectTransform& panel = ShadowedPanel(engine, "SettingsBox", backdrop, vec2(0.5f), vec2(0.5f), vec2(0.5f),
                                         vec2(0.0f), vec2(640.0f, 660.0f), PanelBody, 28.0f);
    Transform& body = *panel.Find("Body");
    RectTransform& header = HudBuilder::Element(engine, "Header", body, {0.0f, 1.0f}, {1.0f, 1.0f},
                                                {0.5f, 1.0f}, vec2(0.0f), vec2(0.0f, 104.0f));
    HudBuilder::Fill(header, Header, 28.0f);
    HudBuilder::Label(HudBuilder::Stretched(engine, "Title", header), "SETTINGS", 48.0f);
    // The header is 104 high and the button 96, so 4 units stay free above, below and to the right
    // of it.
    RectTransform& close =
        HudBuilder::Element(engine, "SettingsCloseButton", header, {1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f},
                            vec2(-4.0f, 0.0f), vec2(HudBuilder::Touch));
    HudBuilder::Fill(close, Red, 24.0f, true);
    HudBuilder::Label(HudBuilder::Stretched(engine, "Label", close), "X", 48.0f);

    // The component sits on the backdrop, so that hiding its object takes the dimming and the box
    // away together. It is added before the rows because their listeners need its address.
    UISettingsPanel& settings = backdrop.GetGameObject().AddComponent<UISettingsPanel>();
    UISettingsPanel* shown = &settings;
    UISettingsPanel::Parts parts;
    // The rows are 100 high and 110 apart, the first 20 units under the header. The third ends at
    // 444; the reset button's top lies 180 above the bottom, at 472. A fourth row would not fit
    // without a taller box.
    parts.sound =
        BuildSwitchRow(engine, body, "SoundSwitch", "Sound", -124.0f, [shown] { shown->OnSoundTapped(); });
    parts.music =
        BuildSwitchRow(engine, body, "MusicSwitch", "Music", -234.0f, [shown] { shown->OnMusicTapped(); });
    parts.vibration = BuildSwitchRow(engine, body, "VibrationSwitch", "Vibration", -344.0f,
                                     [shown] { shown->OnVibrationTapped(); });

    RectTransform& reset =
        HudBuilder::Element(engine, "ResetProgressButton", body, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                            vec2(0.0f, 84.0f), vec2(360.0f, HudBuilder::Touch));
    HudBuilder::Fill(reset, Red, 32.0f, true);
    HudBuilder::Label(HudBuilder::Stretched(engine, "Label", reset), "Reset progress", 38.0f);
    // This only leads to the question below; the actual reset hangs on the confirm button.
    MakeButton(reset.GetGameObject(), [shown] { shown->OnResetTapped(); });
    // Left empty here and handed over in the parts, to be filled by the panel.
    Text& version =
        HudBuilder::Label(HudBuilder::Element(engine, "VersionText", body, {0.0f, 0.0f}, {1.0f, 0.0f},
                                              {0.5f, 0.0f}, vec2(0.0f, 16.0f), vec2(0.0f, 48.0f)),
                          "", 28.0f, Quiet);
    version.SetOutlineWidth(0.0f);
    parts.version = &version;

    // The confirmation covers the panel's body until answered.
    RectTransform& confirm = HudBuilder::Stretched(engine, "ResetConfirm", body);
    // Opaque, taking hits and made after the header, the rows and the reset button, it covers them
    // all, the close button included. While it shows, the panel can only be answered with one of
    // its two buttons.
    HudBuilder::Fill(confirm, PanelBody, 28.0f, true);
    Text& question =
        HudBuilder::Label(HudBuilder::Element(engine, "Question", confirm, {0.0f, 1.0f}, {1.0f, 1.0f},
                                              {0.5f, 1.0f}, vec2(0.0f, -150.0f), vec2(-48.0f, 72.0f)),
                          "Reset all progress?", 48.0f, HudBuilder::Outline);
    question.SetOutlineWidth(0.0f);
    Text& detail =
        HudBuilder::Label(HudBuilder::Element(engine, "Detail", confirm, {0.0f, 1.0f}, {1.0f, 1.0f},
                                              {0.5f, 1.0f}, vec2(0.0f, -236.0f), vec2(-48.0f, 48.0f)),
                          "Levels, trails and money start over.", 30.0f, HudBuilder::Outline);
    detail.SetOutlineWidth(0.0f);
    // The two answers meet at the middle: this one's right edge is 16 units left of it and the
    // other's left edge 16 units right, which leaves 32 between them.
    RectTransform& yes =
        HudBuilder::Element(engine, "ResetConfirmButton", confirm, {0.5f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f},
                            vec2(-16.0f, 84.0f), vec2(240.0f, HudBuilder::Touch));
    HudBuilder::Fill(yes, Red, 32.0f, true);
    HudBuilder::Label(HudBuilder::Stretched(engine, "Label", yes), "RESET", 44.0f);
    MakeButton(yes.GetGameObject(), [shown] { shown->OnResetConfirmed(); });
    RectTransform& no =
        HudBuilder::Element(engine, "ResetCancelButton", confirm, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                            vec2(16.0f, 84.0f), vec2(240.0f, HudBuilder::Touch));
    // Blue rather than red, so the harmless answer looks different from the one that erases.
    HudBuilder::Fill(no, Header, 32.0f, true);
    HudBuilder::Label(HudBuilder::Stretched(engine, "Label", no), "CANCEL", 44.0f);
    MakeButton(no.GetGameObject(), [shown] { shown->OnResetCancelled(); });
    parts.confirm = &confirm.GetGameObject();
    parts.confirmText = &question;

    MakeButton(close.GetGameObject(), [shown] { shown->OnCloseTapped(); });
    // Has to follow the building of all rows and the confirmation, as the parts are passed
    // together.
    settings.SetParts(parts);
    // Switched off separately from the backdrop, so that opening the panel shows the settings and
    // not the question.
    confirm.GetGameObject().SetActive(false);
    backdrop.GetGameObject().SetActive(false);
    return settings;
}

UIClickTips& BuildClickTips(Platform::Engine& engine, Transform& hud) {
    // Beside the runner, low and to the right, so the runner it speeds up stays in view.
    RectTransform& rect = HudBuilder::Centered(engine, "ClickTips", hud, vec2(200.0f, 20.0f), vec2(200.0f));
    // The hand is a child of the tip's own rectangle, so it can be moved or scaled without
    // shifting the place the tip is anchored to. Its image takes no hits, so a tap right on the
    // hand still reaches the background.
    RectTransform& hand = HudBuilder::Centered(engine, "Hand", rect, vec2(0.0f), vec2(128.0f));
    HudBuilder::Fill(hand, HudBuilder::White).SetSprite(HudBuilder::HandSprite());
    UIClickTips& tips = rect.GetGameObject().AddComponent<UIClickTips>();
    tips.SetHandIcon(&hand);
    return tips;
}

UILevelComplete& BuildLevelComplete(Platform::Engine& engine, Transform& canvas) {
    RectTransform& screen = HudBuilder::Stretched(engine, "LevelComplete", canvas);
    // The backdrop takes the taps, so nothing behind the screen reacts to them.
    HudBuilder::Fill(screen, {0.05f, 0.08f, 0.2f, 0.7f}, 0.0f, true);
    // This group covers the whole screen, with the heading, the reward and the next button, so one
    // alpha value fades them together.
    screen.GetGameObject().AddComponent<Platform::CanvasGroup>();
    // Under the money, which rolls up as the screen comes in.
    HudBuilder::Label(HudBuilder::Element(engine, "Heading", screen, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                          vec2(0.0f, -UnderMoney), vec2(640.0f, 72.0f)),
                      "LEVEL COMPLETE", 64.0f, HudBuilder::Gold);

    // From under the heading down: the reward's title, then the new character in its shine, which ends
    // above the next button even on a screen wider than 16:9 (652 units high).
    RectTransform& reward = HudBuilder::Element(engine, "Reward", screen, {0.5f, 1.0f}, {0.5f, 1.0f},
                                                {0.5f, 1.0f}, vec2(0.0f, -UnderMoney - 74.0f), vec2(420.0f));
    // Made before the avatar so that the rays lie behind the character; both share the same
    // centre, 41 units above the reward's.
    Image& shine = HudBuilder::Fill(
        HudBuilder::Centered(engine, "Shine", reward, vec2(0.0f, 41.0f), vec2(340.0f)), HudBuilder::White);
    shine.SetSprite(ShineSprite());
    // Centred 375 units below the top, the 200-unit picture ends at 475. On a screen 652 units
    // high the next button begins at 484, so little room is left to move or enlarge it. The radius
    // of half its size makes it round.
    Image& avatar =
        HudBuilder::Fill(HudBuilder::Centered(engine, "Avatar", reward, vec2(0.0f, 41.0f), vec2(200.0f)),
                         HudBuilder::White, 100.0f);
    Text& title = HudBuilder::Label(
        HudBuilder::Centered(engine, "RewardText", reward, vec2(0.0f, 172.0f), vec2(600.0f, 64.0f)), "",
        52.0f);
    UILevelCompleteReward& rewardPanel = reward.GetGameObject().AddComponent<UILevelCompleteReward>();
    rewardPanel.SetParts({&title, &avatar, &shine});
    // Hidden by default, separately from the screen, since the screen can be shown without a
    // reward.
    reward.GetGameObject().SetActive(false);

    RectTransform& nextGroup = HudBuilder::Element(engine, "NextGroup", screen, {0.5f, 0.0f}, {0.5f, 0.0f},
                                                   {0.5f, 0.0f}, vec2(0.0f, 56.0f), vec2(320.0f, 112.0f));
    // A second group, nested in the screen's own, lets the next button fade by itself while the
    // rest stays as it is.
    Platform::CanvasGroup& nextCanvas = nextGroup.GetGameObject().AddComponent<Platform::CanvasGroup>();
    RectTransform& next = HudBuilder::Stretched(engine, "NextButton", nextGroup);
    HudBuilder::Fill(next, HudBuilder::Green, 40.0f, true);
    HudBuilder::Label(HudBuilder::Stretched(engine, "Label", next), "NEXT", 56.0f);

    UILevelComplete& complete = screen.GetGameObject().AddComponent<UILevelComplete>();
    complete.SetReward(&rewardPanel);
    complete.SetNextButtonCanvas(&nextCanvas);
    UILevelComplete* shown = &complete;
    // The listener sits on the button, while the group around it is what UILevelComplete controls.
    MakeButton(next.GetGameObject(), [shown] { shown->OnNextButtonClicked(); });
    // The whole screen waits switched off; the reference returned stays usable because the object
    // still exists.
    screen.GetGameObject().SetActive(false);
    return complete;
}

} // namespace

// --- the layout

void MainHudLayout::BuildTrailItem(Platform::Engine& engine, GameObject& root,
                                   const std::string& buyButtonName, BuyPlacement placement) {
    // One builder serves both places: on a bag tile the buy button covers the face, on the HUD it
    // hangs below it. Each difference in size or position further down follows from this flag, so
    // a change to one variant has to be checked against the other.
    const bool onTile = placement == BuyPlacement::OnTile;
    Transform& parent = root.GetTransform();
    RectTransform& rect = *parent.As<Platform::RectTransform>();
    // The HUD's height is the 112-unit face plus the 96-unit buy button, less 4 units by which the
    // two overlap.
    rect.SetSizeDelta({120.0f, onTile ? 112.0f : 204.0f});
    // Hits on the face go to the item's own button; the buy button below has its own.
    HudBuilder::Fill(rect, vec4(0.0f), 18.0f, true);
    // Fixed to the top at 112 units, so the face looks the same in both variants: on a tile it
    // fills the root, on the HUD it leaves the lower part to the buy button.
    RectTransform& face = HudBuilder::Element(engine, "Face", parent, {0.0f, 1.0f}, {1.0f, 1.0f},
                                              {0.5f, 1.0f}, vec2(0.0f), vec2(0.0f, 112.0f));
    // Comes first among the backgrounds so that it shows only as a 6-unit gold frame around them.
    GameObject& selected = HudBuilder::Stretched(engine, "SelectedBg", face, -6.0f).GetGameObject();
    HudBuilder::Fill(*selected.GetTransform().As<Platform::RectTransform>(), HudBuilder::Gold, 22.0f);
    GameObject& normal = HudBuilder::Stretched(engine, "NormalBg", face).GetGameObject();
    HudBuilder::Fill(*normal.GetTransform().As<Platform::RectTransform>(), Owned, 18.0f);
    RectTransform& lockedRect = HudBuilder::Stretched(engine, "LockedBg", face);
    HudBuilder::Fill(lockedRect, Locked, 18.0f);
    // In the bag the face shows the icon and the speed; on the HUD, where the worn and the next trail
    // stand side by side, a smaller icon (or the next one's padlock) over its speed and its income.
    const vec2 iconAt = onTile ? vec2(0.0f, 12.0f) : vec2(0.0f, 24.0f);
    // On a tile the padlock stands in the middle of the face; on the HUD it takes the icon's
    // place, so the speed and income lines below it stay readable.
    HudBuilder::Fill(HudBuilder::Centered(engine, "Padlock", lockedRect, onTile ? vec2(0.0f) : iconAt,
                                          vec2(onTile ? 56.0f : 44.0f)),
                     HudBuilder::White)
        .SetSprite(PadlockSprite());
    Image& icon =
        HudBuilder::Fill(HudBuilder::Centered(engine, "Icon", face, iconAt, vec2(onTile ? 72.0f : 52.0f)),
                         HudBuilder::White, 12.0f);
    // On the HUD the speed runs from 28 to 54 units above the face's bottom, directly over the
    // income line at 2 to 28. On a tile it is the only line and moves down to 2.
    Text& speed = HudBuilder::Label(HudBuilder::Element(engine, "SpeedText", face, {0.0f, 0.0f}, {1.0f, 0.0f},
                                                        {0.5f, 0.0f}, vec2(0.0f, onTile ? 2.0f : 28.0f),
                                                        vec2(0.0f, onTile ? 30.0f : 26.0f)),
                                    "", 24.0f);
    // Null on a tile, and passed on like that in SetParts, so code that uses the income text must
    // allow for its absence.
    Text* income =
        onTile
            ? nullptr
            : &HudBuilder::Label(HudBuilder::Element(engine, "IncomeText", face, {0.0f, 0.0f}, {1.0f, 0.0f},
                                                     {0.5f, 0.0f}, vec2(0.0f, 2.0f), vec2(0.0f, 26.0f)),
                                 "", 24.0f, HudBuilder::Gold);

    // On a tile the button spans the whole root and is made after the face, so while it is active
    // it takes the taps that would otherwise go to the item's own button.
    RectTransform& buy = onTile
                             ? HudBuilder::Stretched(engine, buyButtonName, parent)
                             : HudBuilder::Element(engine, buyButtonName, parent, {0.0f, 0.0f}, {1.0f, 0.0f},
                                                   {0.5f, 0.0f}, vec2(0.0f), vec2(0.0f, HudBuilder::Touch));
    // White under the button's tints, so the disabled state reads grey rather than dark green.
    HudBuilder::Fill(buy, HudBuilder::White, 18.0f, true);
    // Beside the price under the tile; over it on the tile, where the price needs the tile's whole width.
    RectTransform& coin = onTile ? HudBuilder::Centered(engine, "Coin", buy, vec2(0.0f, 22.0f), vec2(44.0f))
                                 : HudBuilder::Element(engine, "Coin", buy, {0.0f, 0.5f}, {0.0f, 0.5f},
                                                       {0.0f, 0.5f}, vec2(6.0f, 0.0f), vec2(30.0f));
    HudBuilder::Fill(coin, HudBuilder::White).SetSprite(HudBuilder::CoinSprite());
    // On a tile the price takes 8 to 48 units above the bottom, under the coin, which begins at
    // 56. On the HUD it is shifted right by 16 and narrowed by 36 to make room for the coin at the
    // left.
    RectTransform& priceRect = onTile
                                   ? HudBuilder::Element(engine, "PriceText", buy, {0.0f, 0.0f}, {1.0f, 0.0f},
                                                         {0.5f, 0.0f}, vec2(0.0f, 8.0f), vec2(-8.0f, 40.0f))
                                   : HudBuilder::Element(engine, "PriceText", buy, {0.0f, 0.0f}, {1.0f, 1.0f},
                                                         {0.5f, 0.5f}, vec2(16.0f, 0.0f), vec2(-36.0f, 0.0f));
    Text& price = HudBuilder::Label(priceRect, "", 28.0f);

    // Added before the two buttons because both listeners call into it, whereas SetParts has to
    // wait for the buy button, which is one of the parts.
    UITrailItem& item = root.AddComponent<UITrailItem>();
    UITrailItem* owner = &item;
    Platform::Button& buyButton = MakeButton(buy.GetGameObject(), [owner] { owner->ItemBuyAction(); });
    // Grey when the money does not cover the price.
    buyButton.SetColors(HudBuilder::Green, vec4(vec3(HudBuilder::Green) * 0.8f, 1.0f), Locked);
    // The order must match the members of the item's parts. The last flag is true for the HUD
    // variant, the same one that has an income text.
    item.SetParts({&normal, &lockedRect.GetGameObject(), &selected, &icon, &speed, &price, &buyButton, income,
                   !onTile});
    // This button lies on the root, whose transparent image takes the hits, and handles taps that
    // the buy button does not.
    MakeButton(root, [owner] { owner->ItemTapAction(); });
}

const Platform::Prefab& MainHudLayout::TrailItemPrefab() {
    // Made on the first call and kept for the run, so callers may hold on to its address, as the
    // bag does. The lambda is needed to fix the button's name and placement for BuildTrailItem.
    static const Platform::Prefab prefab(
        "TrailItem",
        [](Platform::Engine& engine, GameObject& root) {
            BuildTrailItem(engine, root, "BuyButton", BuyPlacement::OnTile);
        },
        true);
    return prefab;
}

const Platform::Prefab& MainHudLayout::CharacterItemPrefab() {
    // BuildCharacterItem already takes just an engine and a root, so it can be passed directly.
    static const Platform::Prefab prefab("CharacterItem", BuildCharacterItem, true);
    return prefab;
}

// Builds the whole main screen and returns only the main canvas; the bag, settings and
// level-complete canvases are reached through UIMain's parts. The order matters: the background
// comes before the HUD so that the buttons get taps first, and UIMain before the buttons that keep
// its address.
GameObject& MainHudLayout::Build(Platform::Engine& engine) {
    GameObject& canvasObject = HudBuilder::MakeCanvas(engine, "MainCanvas", MainSortOrder);
    Transform& canvas = canvasObject.GetTransform();

    // Behind everything: the taps that no button takes speed the runner up.
    RectTransform& backgroundRect = HudBuilder::Stretched(engine, "Background", canvas);
    // Invisible, but it fills the screen and takes hits; without it, taps between the buttons
    // would land on nothing.
    HudBuilder::Fill(backgroundRect, vec4(0.0f), 0.0f, true);
    backgroundRect.GetGameObject().AddComponent<Platform::OnScreenAction>();
    UIBackground& background = backgroundRect.GetGameObject().AddComponent<UIBackground>();

    RectTransform& hudRect = HudBuilder::Stretched(engine, "Hud", canvas);
    // The group covers the HUD's widgets only. The background and the three separate canvases lie
    // outside it, so fading the HUD leaves them untouched.
    Platform::CanvasGroup& hudGroup = hudRect.GetGameObject().AddComponent<Platform::CanvasGroup>();
    // Placed under the canvas and not under the HUD, so switching the HUD off would not switch off
    // the component that controls it.
    UIMain& main = engine.CreateObject("UIMain", &canvas).AddComponent<UIMain>();

    UIMain::Parts parts;
    parts.background = &background;
    parts.moneyText = &BuildMoney(engine, hudRect);
    parts.levelProgress = &BuildProgress(engine, hudRect);
    parts.clickTips = &BuildClickTips(engine, hudRect);
    // The worn trail goes on the left and the next one on the right, 70 units either side of the
    // middle.
    parts.currentTrailItem =
        &BuildHudTrailItem(engine, hudRect, "CurrentTrailItem", -70.0f, "CurrentTrailBuyButton", true);
    parts.nextTrailItem =
        &BuildHudTrailItem(engine, hudRect, "NextTrailItem", 70.0f, "NextTrailBuyButton", false);
    parts.bagButton = &BuildBagButton(engine, hudRect, main);
    parts.competitionButton = &BuildCompetitionButton(engine, hudRect, main);
    // Adds nothing to the parts: the gear only calls UIMain and is not changed by it.
    BuildSettingsButton(engine, hudRect, main);
    // The panel and the level-complete screen sit on canvases of their own, above the money pop-ups.
    parts.bagPanel =
        &BuildBagPanel(engine, HudBuilder::MakeCanvas(engine, "BagCanvas", PanelSortOrder).GetTransform());
    // Has a sort order of its own, so its backdrop covers the canvases sorted below it as well as
    // the HUD.
    parts.settingsPanel = &BuildSettingsPanel(
        engine, HudBuilder::MakeCanvas(engine, "SettingsCanvas", SettingsSortOrder).GetTransform());
    parts.canvasMain = &hudGroup;
    parts.levelComplete = &BuildLevelComplete(
        engine, HudBuilder::MakeCanvas(engine, "LevelCompleteCanvas", ScreenSortOrder).GetTransform());
    // Comes after every widget exists, as UIMain receives them all in one call; a part added later
    // has to be built above this line.
    main.SetParts(parts);
    WelcomeBackLayout::Build(engine);
    return canvasObject;
}

} // namespace MyGame
