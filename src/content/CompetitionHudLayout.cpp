/*
 * Builds the race's HUD and results screen as trees of UI objects, from small helpers that place a
 * rectangle, fill it or put text on it. Each Build function makes its elements, adds the widget
 * component that drives them and hands it pointers to the parts it will change. Build puts the HUD
 * on one canvas and the results on another, and returns the widgets and podium textures for the
 * race controller. Pictures and prefabs are kept in function statics, so later calls reuse them.
 * The number widgets, the mini-map and the results screen start inactive.
 */
#include "content/CompetitionHudLayout.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/PixelCanvas.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/competition/UICompetitionMiniMap.h"
#include "ui/competition/UICompetitionResult.h"
#include "ui/competition/UICompetitionReward.h"
#include "ui/competition/UICompetitionTop3.h"
#include "ui/competition/UICountdown.h"
#include "ui/competition/UIPlayerDistance.h"
#include "ui/competition/UIPlayerEnergy.h"
#include "ui/competition/UIPlayerPosition.h"
#include "ui/competition/UIRankItem.h"
#include "ui/competition/UIRankList.h"

namespace MyGame {

namespace {

using glm::vec2;
using glm::vec4;
using Platform::GameObject;
using Platform::Image;
using Platform::RectTransform;
using Platform::Text;
using Platform::Transform;

constexpr vec4 k_White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr vec4 k_Outline{0.08f, 0.1f, 0.18f, 1.0f};
constexpr vec4 k_Dark{0.1f, 0.12f, 0.2f, 0.55f};
constexpr vec4 k_Backdrop{0.05f, 0.08f, 0.2f, 0.78f};
constexpr vec4 k_Gold{1.0f, 0.8f, 0.18f, 1.0f};
constexpr vec4 k_Green{0.25f, 0.78f, 0.33f, 1.0f};
constexpr vec4 k_Energy{0.55f, 1.0f, 0.45f, 1.0f};
constexpr vec4 k_Strip{1.0f, 1.0f, 1.0f, 0.85f};
// Indexed by place minus one; a place's frame and its badge take the same colour.
constexpr vec4 k_PlaceColors[3] = {
    {1.0f, 0.8f, 0.18f, 1.0f}, {0.78f, 0.8f, 0.86f, 1.0f}, {0.85f, 0.52f, 0.25f, 1.0f}};

// Buttons are never smaller than this at 720 units of canvas height.
constexpr float k_Touch = 96.0f;

// With both anchors at one point, size is the element's size. With anchors apart it is added to
// the span between them, so a negative value leaves a margin: -100 across a parent 400 wide gives
// 300. Position runs from the anchors to the pivot, with y upwards.
RectTransform& Element(Platform::Engine& engine, const std::string& name, Transform& parent, vec2 anchorMin,
                       vec2 anchorMax, vec2 pivot, vec2 position, vec2 size) {
    RectTransform& rect = *engine.CreateUIObject(name, &parent).GetTransform().As<Platform::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

RectTransform& Centered(Platform::Engine& engine, const std::string& name, Transform& parent, vec2 position,
                        vec2 size) {
    return Element(engine, name, parent, vec2(0.5f), vec2(0.5f), vec2(0.5f), position, size);
}

// Zero size over full anchors makes the element match its parent and follow any change in the
// parent's size.
RectTransform& Stretched(Platform::Engine& engine, const std::string& name, Transform& parent) {
    return Element(engine, name, parent, vec2(0.0f), vec2(1.0f), vec2(0.5f), vec2(0.0f), vec2(0.0f));
}

// Hits are off by default, so decoration doesn't swallow taps; the results backdrop and the claim
// button ask for them. A radius of half the side turns a square into a circle, as 32 does for a
// rim of 64.
Image& Fill(RectTransform& rect, vec4 color, float radius = 0.0f, bool takesHits = false) {
    Image& image = rect.GetGameObject().AddComponent<Image>();
    image.SetColor(color);
    image.SetCornerRadius(radius);
    image.SetRaycastTarget(takesHits);
    return image;
}

Text& Label(RectTransform& rect, std::string_view text, float size, vec4 color = k_White,
            Text::Alignment alignment = Text::Alignment::MiddleCenter) {
    Text& label = rect.GetGameObject().AddComponent<Text>();
    // Room for 24 characters is reserved up front, because several labels start empty or with a
    // single character.
    label.Reserve(24);
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetOutlineColor(k_Outline);
    // This is the common outline; callers that need another width set it again on the returned
    // label, as the countdown does with 8 and the rank row's name with 0.
    label.SetOutlineWidth(3.0f);
    label.SetAlignment(alignment);
    return label;
}

// Each canvas is a root object of its own, and its sort order settles how it stacks against the
// other.
Platform::GameObject& MakeCanvas(Platform::Engine& engine, const std::string& name, int sortOrder) {
    GameObject& object = engine.CreateUIObject(name);
    object.AddComponent<Platform::Canvas>().SetSortOrder(sortOrder);
    return object;
}

// --- pictures made in code, drawn once per run when first shown

Platform::Sprite Picture(std::shared_ptr<Platform::Texture>& cache, const char* name, int width, int height,
                         void (*draw)(PixelCanvas&)) {
    // The cache belongs to the calling sprite function. Two pictures must not share one, since a
    // filled cache is returned whatever name, size or drawing is passed. The function pointer is
    // captured by value, so it doesn't depend on this call's stack.
    if (!cache)
        cache = PixelCanvas::Picture(width, height, name, [draw](PixelCanvas& canvas) {
            canvas.Clear(vec4(0.0f));
            draw(canvas);
        });
    return Platform::Sprite{cache};
}

Platform::Sprite CoinSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return Picture(texture, "RaceCoin", 64, 64, [](PixelCanvas& c) {
        c.FillCircle({32, 32}, 30, {0.75f, 0.52f, 0.05f, 1});
        // Drawn over the circle of radius 30, this one of 25 leaves a darker rim 5 pixels wide.
        c.FillCircle({32, 32}, 25, k_Gold);
        c.FillRing({32, 32}, 16, 19, {0.85f, 0.6f, 0.08f, 1});
        c.FillRoundedRect({28, 20}, {36, 44}, 3, {0.85f, 0.6f, 0.08f, 1});
    });
}

// Another racer's row: a light face that the row's orange colour tints.
Platform::Sprite DefaultRowSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return Picture(texture, "RankRow", 256, 64, [](PixelCanvas& c) {
        c.FillRoundedRect({0, 0}, {256, 64}, 18, {1, 1, 1, 1}, {0.86f, 0.86f, 0.86f, 1});
    });
}

// The player's row: deep blue with a golden rim, shown untinted.
Platform::Sprite PlayerRowSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return Picture(texture, "PlayerRankRow", 256, 64, [](PixelCanvas& c) {
        c.FillRoundedRect({0, 0}, {256, 64}, 18, k_Gold);
        // Inset by 4 pixels on each side, so that much of the gold beneath stays visible as the
        // rim.
        c.FillRoundedRect({4, 4}, {252, 60}, 15, {0.3f, 0.55f, 1.0f, 1}, {0.14f, 0.3f, 0.8f, 1});
    });
}

Platform::Sprite FlagSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return Picture(texture, "FinishFlag", 64, 64, [](PixelCanvas& c) {
        c.FillLine({14, 6}, {14, 60}, 5, k_White);
        // The cloth is 4 by 3 squares of 10 pixels, from x 16 to 56 and y 6 to 36, beside the top
        // of the pole. Even sums of row and column are dark, which makes the chequer.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                c.FillRoundedRect(
                    {16.0f + 10.0f * static_cast<float>(column), 6.0f + 10.0f * static_cast<float>(row)},
                    {26.0f + 10.0f * static_cast<float>(column), 16.0f + 10.0f * static_cast<float>(row)}, 0,
                    (row + column) % 2 == 0 ? k_Outline : k_White);
    });
}

// --- templates

void BuildCountdownText(Platform::Engine&, GameObject& root) {
    RectTransform& rect = *root.GetTransform().As<Platform::RectTransform>();
    // The same size as the Countdown element that BuildCountdown makes.
    rect.SetSizeDelta({400.0f, 260.0f});
    Text& text = Label(rect, "3", 200.0f, k_Gold);
    text.SetOutlineWidth(8.0f);
}

void BuildPlayerPosition(Platform::Engine& engine, GameObject& root) {
    // Anchored at the strip's start; the mini-map moves it by anchored x alone.
    RectTransform& rect = *root.GetTransform().As<Platform::RectTransform>();
    rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect.SetPivot(vec2(0.5f));
    rect.SetAnchoredPosition(vec2(0.0f));
    rect.SetSizeDelta({64.0f, 64.0f});
    // Made before the avatar so that it lies behind it; 64 against 56 leaves a rim 4 units wide
    // all round.
    Fill(Centered(engine, "Rim", rect, vec2(0.0f), vec2(64.0f)), k_Outline, 32.0f);
    Image& avatar = Fill(Centered(engine, "Avatar", rect, vec2(0.0f), vec2(56.0f)), k_White, 28.0f);
    Text& name = Label(Centered(engine, "NameText", rect, {0.0f, 50.0f}, {160.0f, 36.0f}), "", 28.0f, k_Gold);
    // Beside the avatar rather than under it, clear of the distance widget that hangs over the racer.
    Text& rank = Label(Element(engine, "RankText", rect, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f},
                               {6.0f, 0.0f}, {90.0f, 40.0f}),
                       "", 32.0f, k_White, Text::Alignment::MiddleLeft);
    root.AddComponent<UIPlayerPosition>().SetParts({&avatar, &name, &rank});
}

// --- the race HUD

UICountdown& BuildCountdown(Platform::Engine& engine, Transform& canvas) {
    RectTransform& rect = Centered(engine, "Countdown", canvas, {0.0f, 60.0f}, {400.0f, 260.0f});
    UICountdown& countdown = rect.GetGameObject().AddComponent<UICountdown>();
    countdown.SetCountdownTextPrefab(&CompetitionHudLayout::CountdownTextPrefab());
    return countdown;
}

// Widget must be a component with a SetNumText that takes the label. The element has to be a
// direct child of the canvas, because RacerWidgetAnchor writes canvas coordinates into its local
// position; the centre given here is just where it starts.
template <typename Widget>
Widget& BuildNumberWidget(Platform::Engine& engine, Transform& canvas, const std::string& name,
                          std::string_view text, vec2 size, vec4 color) {
    RectTransform& rect = Centered(engine, name, canvas, vec2(0.0f), size);
    // Half the height as radius gives round ends: 42 for a height of 84.
    Fill(rect, k_Dark, size.y * 0.5f);
    Text& label = Label(Stretched(engine, "NumText", rect), text, 56.0f, color);
    Widget& widget = rect.GetGameObject().AddComponent<Widget>();
    widget.SetNumText(&label);
    rect.GetGameObject().SetActive(false);
    return widget;
}

UICompetitionMiniMap& BuildMiniMap(Platform::Engine& engine, Transform& canvas) {
    // The area's width is the strip's length; the mini-map fills it, with its markers anchored at the
    // left end and the far-end distance just past the right end.
    RectTransform& area = Element(engine, "MiniMapArea", canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f},
                                  {-70.0f, -84.0f}, {400.0f, 16.0f});
    // The area is 400 wide and centred 70 left of the canvas's middle, so the strip runs from -270
    // to 130. That leaves room on the right for the distance text, which ends at 310.
    RectTransform& map = Stretched(engine, "MiniMap", area);
    Fill(map, k_Strip, 8.0f);
    Fill(Element(engine, "Start", map, {0.0f, 0.5f}, {0.0f, 0.5f}, vec2(0.5f), vec2(0.0f), vec2(28.0f)),
         k_Green, 14.0f);
    // The pivot lies near the foot of the pole, which is drawn at x 14 of 64, about 0.22 across.
    // The flag therefore seems to be planted on the strip's end instead of being centred on it.
    Fill(Element(engine, "Flag", map, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.2f, 0.1f}, vec2(0.0f), vec2(48.0f)),
         k_White)
        .SetSprite(FlagSprite());
    // Set low to clear the flag: the flag's lower edge is 4.8 below the strip's centre line, while
    // this text, 36 high and centred at -26, begins 8 below it.
    Text& far = Label(Element(engine, "MaxDistanceText", map, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f},
                              {30.0f, -26.0f}, {150.0f, 36.0f}),
                      "0m", 28.0f, k_White, Text::Alignment::MiddleLeft);
    UICompetitionMiniMap& miniMap = map.GetGameObject().AddComponent<UICompetitionMiniMap>();
    miniMap.SetMaxDistanceText(&far);
    miniMap.SetPlayerPositionPrefab(&CompetitionHudLayout::PlayerPositionPrefab());
    map.GetGameObject().SetActive(false);
    return miniMap;
}

// --- the results screen

// Top to bottom: the money panel, then the podium and the rows below it (portrait) or beside it
// (landscape); the reward panel and the claim button stand on the bottom edge under the podium.
struct ResultArrangement {
    // Both x values are offsets from the middle of the canvas to the middle of the element.
    float podiumX;
    float rankListX;
    float rankListTop; // below the canvas's top edge
    float rowWidth;
};

// The money panel covers 16 to 116 below the top edge, so the board starts 8 units under it.
constexpr float k_BoardTop = 124.0f;
constexpr vec2 k_PodiumSize{600.0f, 286.0f};
constexpr vec2 k_PlaceSize{196.0f, 236.0f};
constexpr float k_RankListHeight = 460.0f;
constexpr float k_ClaimBottom = 28.0f;
// The claim button stands at 28 and is 112 high, so it ends at 140, and the reward panel begins 12
// above that. Changing either button value means moving this one too.
constexpr float k_RewardBottom = 152.0f;

// The podium spans -600 to 0 and the rows 20 to 580, which leaves 20 units between them.
constexpr ResultArrangement k_Landscape{-300.0f, 300.0f, k_BoardTop, 560.0f};
// The rows start at 124 + 286 + 24 = 434 below the top, 24 units under the podium.
constexpr ResultArrangement k_Portrait{0.0f, 0.0f, k_BoardTop + k_PodiumSize.y + 24.0f, 640.0f};

Text& BuildMoneyPanel(Platform::Engine& engine, Transform& screen) {
    RectTransform& panel = Element(engine, "MoneyPanel", screen, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                   {0.0f, -16.0f}, {400.0f, 100.0f});
    Fill(panel, k_Dark, 50.0f);
    Fill(Element(engine, "Coin", panel, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {12.0f, 0.0f}, vec2(76.0f)),
         k_White)
        .SetSprite(CoinSprite());
    // The text is 400 - 100 = 300 wide and shifted 40 right, so it covers 90 to 390 of the panel
    // and stays clear of the coin, which ends at 88.
    Text& money = Label(Element(engine, "MoneyText", panel, vec2(0.0f), vec2(1.0f), vec2(0.5f), {40.0f, 0.0f},
                                {-100.0f, 0.0f}),
                        "0", 76.0f, k_Gold);
    money.SetOutlineWidth(4.0f);
    return money;
}

UICompetitionTop3& BuildPodium(Platform::Engine& engine, Transform& screen, float x,
                               CompetitionHudLayout::Widgets& widgets) {
    RectTransform& podium = Element(engine, "Podium", screen, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                    {x, -k_BoardTop}, k_PodiumSize);
    UICompetitionTop3& top3 = podium.GetGameObject().AddComponent<UICompetitionTop3>();
    // The winner stands in the middle and highest.
    constexpr vec2 Places[3] = {{0.0f, 25.0f}, {-200.0f, -5.0f}, {200.0f, -25.0f}};
    // The offsets and the place colours have three entries each, so UICompetitionTop3::Places must
    // not exceed 3.
    for (int num = 1; num <= UICompetitionTop3::Places; ++num) {
        const std::size_t i = static_cast<std::size_t>(num - 1);
        const std::string suffix = std::to_string(num);
        // The places are 196 wide and set 200 apart, so 4 units separate neighbours. The highest
        // reaches 25 + 118 = 143 above the centre and the lowest as far below, which uses up the
        // podium's height of 286 exactly; raising a place further would push it out of the podium.
        RectTransform& place = Centered(engine, "Place" + suffix, podium, Places[i], k_PlaceSize);
        RectTransform& frame = Centered(engine, "Frame", place, {0.0f, 36.0f}, vec2(164.0f));
        Fill(frame, k_PlaceColors[i], 20.0f);
        Platform::RawImage& picture =
            Centered(engine, "PodiumImage" + suffix, frame, vec2(0.0f), vec2(150.0f))
                .GetGameObject()
                .AddComponent<Platform::RawImage>();
        // The picture here and the widgets handed back refer to the same texture: what the race
        // films into entry i shows in the frame of place i + 1.
        auto texture = std::make_shared<Platform::RenderTexture>(CompetitionHudLayout::PodiumTextureSize,
                                                                 CompetitionHudLayout::PodiumTextureSize,
                                                                 "Victory" + suffix);
        picture.SetTexture(texture);
        widgets.podiumTextures[i] = texture;
        RectTransform& badge = Element(engine, "Badge", frame, {0.0f, 1.0f}, {0.0f, 1.0f}, vec2(0.5f),
                                       {10.0f, -10.0f}, vec2(52.0f));
        Fill(badge, k_PlaceColors[i], 26.0f);
        Label(Stretched(engine, "Label", badge), suffix, 36.0f);
        Text& name = Label(Centered(engine, "NameText", place, {0.0f, -68.0f}, {196.0f, 40.0f}), "", 32.0f);
        Text& distance = Label(Centered(engine, "DistanceText", place, {0.0f, -100.0f}, {196.0f, 34.0f}), "",
                               28.0f, k_Gold);
        top3.SetPlace(num, {&name, &distance, &picture});
    }
    return top3;
}

UIRankItem& BuildRankRow(Platform::Engine& engine, Transform& list, int position, float width) {
    // position counts rows from 0 at the top, and the first row holds FirstRank, the first rank
    // below the podium.
    const int rank = position + UIRankList::FirstRank;
    // Five rows get y values of 190, 95, 0, -95 and -190. At 80 high they leave gaps of 15, and
    // the outer ones end at 230 either way, exactly half the list's height.
    RectTransform& row = Centered(engine, "RankItem" + std::to_string(rank), list,
                                  {0.0f, 190.0f - 95.0f * static_cast<float>(position)}, {width, 80.0f});
    // No corner radius is set, because the row's sprite brings its own rounded corners.
    Image& bg = Fill(row, UIRankItem::DefaultBgColor, 0.0f);
    bg.SetSprite(DefaultRowSprite());
    row.GetGameObject().AddComponent<Platform::CanvasGroup>();
    Text& num = Label(Element(engine, "NumText", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {40.0f, 2.0f},
                              {60.0f, 60.0f}),
                      std::to_string(rank), 44.0f);
    Text& th = Label(Element(engine, "ThText", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {56.0f, 10.0f},
                             {40.0f, 30.0f}),
                     "th", 24.0f, k_White, Text::Alignment::MiddleLeft);
    Fill(Element(engine, "Rim", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {142.0f, 0.0f}, vec2(64.0f)),
         k_White, 32.0f);
    Image& avatar = Fill(
        Element(engine, "Avatar", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {142.0f, 0.0f}, vec2(56.0f)),
        k_White, 28.0f);
    // The name takes what the row has left: 560 - 390 = 170 units in landscape and 640 - 390 = 250
    // in portrait.
    Text& name = Label(Element(engine, "NameText", row, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f},
                               {190.0f, 0.0f}, {-390.0f, 0.0f}),
                       "-", 34.0f, UIRankItem::DefaultNameColor, Text::Alignment::MiddleLeft);
    name.SetOutlineWidth(0.0f);
    name.SetOutlineColor(vec4(0.0f));
    Text& distance = Label(Element(engine, "DistanceText", row, {1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f},
                                   {-20.0f, 0.0f}, {190.0f, 50.0f}),
                           "", 32.0f, k_White, Text::Alignment::MiddleRight);
    UIRankItem& item = row.GetGameObject().AddComponent<UIRankItem>();
    // The parts are matched by position, and the four texts share one type, so swapping two of
    // them would still compile and show values in the wrong labels.
    item.SetParts({DefaultRowSprite(), PlayerRowSprite(), &num, &th, &avatar, &name, &distance});
    return item;
}

UIRankList& BuildRankList(Platform::Engine& engine, Transform& screen, float x, float top, float rowWidth) {
    constexpr int Rows = 5; // ranks 4 to 8 of the eight racers
    RectTransform& rect = Element(engine, "RankList", screen, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                  {x, -top}, {rowWidth, k_RankListHeight});
    // Filled from the top row down, so the list's index follows the rank.
    std::vector<UIRankItem*> items;
    for (int k = 0; k < Rows; ++k)
        items.push_back(&BuildRankRow(engine, rect, k, rowWidth));
    UIRankList& list = rect.GetGameObject().AddComponent<UIRankList>();
    list.SetItems(items);
    return list;
}

UICompetitionReward& BuildReward(Platform::Engine& engine, Transform& screen, float x) {
    RectTransform& panel = Element(engine, "RewardPanel", screen, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                                   {x, k_RewardBottom}, {380.0f, 84.0f});
    Fill(panel, k_Dark, 42.0f);
    panel.GetGameObject().AddComponent<Platform::CanvasGroup>();
    Label(Element(engine, "Caption", panel, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f},
                  {130.0f, 60.0f}),
          "+", 60.0f, k_Gold, Text::Alignment::MiddleLeft);
    Fill(Element(engine, "Coin", panel, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {64.0f, 0.0f}, vec2(64.0f)),
         k_White)
        .SetSprite(CoinSprite());
    // The amount is 380 - 140 = 240 wide and shifted 60 right, so it covers 130 to 370 of the
    // panel, just past the coin's end at 128.
    Text& amount = Label(Element(engine, "RewardText", panel, vec2(0.0f), vec2(1.0f), vec2(0.5f),
                                 {60.0f, 0.0f}, {-140.0f, 0.0f}),
                         "0", 60.0f, k_Gold);
    UICompetitionReward& reward = panel.GetGameObject().AddComponent<UICompetitionReward>();
    reward.SetMoneyText(&amount);
    return reward;
}

Platform::CanvasGroup& BuildClaim(Platform::Engine& engine, Transform& screen, float x,
                                  UICompetitionResult& result) {
    // Pivoted at its centre: the claimed pop-ups set off from there.
    constexpr vec2 Size{320.0f, 112.0f};
    // With the pivot at the centre, half the height is added to keep the lower edge at 28: the
    // centre lies at 28 + 56 = 84.
    RectTransform& group = Element(engine, "ClaimGroup", screen, {0.5f, 0.0f}, {0.5f, 0.0f}, vec2(0.5f),
                                   {x, k_ClaimBottom + Size.y * 0.5f}, Size);
    // The canvas group sits on the parent, so it covers the button's fill and its label together.
    Platform::CanvasGroup& canvasGroup = group.GetGameObject().AddComponent<Platform::CanvasGroup>();
    RectTransform& button = Stretched(engine, "ClaimButton", group);
    Fill(button, k_Green, 40.0f, true);
    Label(Stretched(engine, "Label", button), "CLAIM", 56.0f);
    // The listener keeps a plain pointer to the screen's component. The button lies beneath that
    // same screen object, and the two must go on living together.
    UICompetitionResult* claimed = &result;
    button.GetGameObject().AddComponent<Platform::Button>().AddListener(
        [claimed] { claimed->OnClaimTapped(); });
    // The 112 repeats Size.y as a plain number, so change both together.
    static_assert(k_Touch <= 112.0f, "the claim button is a comfortable touch target");
    return canvasGroup;
}

UICompetitionResult& BuildResult(Platform::Engine& engine, Transform& canvas,
                                 CompetitionHudLayout::Widgets& widgets) {
    const glm::ivec2 screenSize = engine.ScreenSize();
    // Chosen once, from the screen as it is during the build: 720 by 1280 gives portrait, while
    // 1280 by 720 and a square screen give landscape.
    const ResultArrangement& at = screenSize.y > screenSize.x ? k_Portrait : k_Landscape;

    RectTransform& screen = Stretched(engine, "CompetitionResult", canvas);
    // The backdrop takes the taps, so nothing behind the screen reacts to them.
    Fill(screen, k_Backdrop, 0.0f, true);
    screen.GetGameObject().AddComponent<Platform::CanvasGroup>();
    // Added before its parts exist, because the claim button's listener needs its address;
    // SetParts follows once they have been built.
    UICompetitionResult& result = screen.GetGameObject().AddComponent<UICompetitionResult>();

    UICompetitionResult::Parts parts;
    parts.moneyText = &BuildMoneyPanel(engine, screen);
    parts.competitionTop3 = &BuildPodium(engine, screen, at.podiumX, widgets);
    parts.rankList = &BuildRankList(engine, screen, at.rankListX, at.rankListTop, at.rowWidth);
    parts.competitionReward = &BuildReward(engine, screen, at.podiumX);
    parts.claimGroup = &BuildClaim(engine, screen, at.podiumX, result);
    result.SetParts(parts);
    // Hidden only after the parts are wired, so the screen is complete when it is first activated.
    screen.GetGameObject().SetActive(false);
    return result;
}

} // namespace

const Platform::Prefab& CompetitionHudLayout::CountdownTextPrefab() {
    // Built on the first call and kept until the program ends, so the countdown can hold on to the
    // pointer it is given.
    static const Platform::Prefab prefab("CountdownText", BuildCountdownText, true);
    return prefab;
}

const Platform::Prefab& CompetitionHudLayout::PlayerPositionPrefab() {
    static const Platform::Prefab prefab("PlayerPosition", BuildPlayerPosition, true);
    return prefab;
}

CompetitionHudLayout::Widgets CompetitionHudLayout::Build(Platform::Engine& engine) {
    Widgets widgets;
    GameObject& canvasObject = MakeCanvas(engine, "CompetitionCanvas", CanvasSortOrder);
    Transform& canvas = canvasObject.GetTransform();
    // This is the HUD's canvas, not the results one; the controller is given it as its main
    // canvas.
    widgets.mainCanvas = canvasObject.GetComponent<Platform::Canvas>();
    widgets.countdown = &BuildCountdown(engine, canvas);
    widgets.playerEnergy =
        &BuildNumberWidget<UIPlayerEnergy>(engine, canvas, "PlayerEnergy", "1.0", {200.0f, 84.0f}, k_Energy);
    widgets.playerDistance =
        &BuildNumberWidget<UIPlayerDistance>(engine, canvas, "PlayerDistance", "0", {260.0f, 84.0f}, k_Gold);
    widgets.miniMap = &BuildMiniMap(engine, canvas);
    // BuildResult also writes the podium textures into widgets, so they are filled in only once
    // this call returns.
    widgets.result =
        &BuildResult(engine, MakeCanvas(engine, "ResultCanvas", ResultSortOrder).GetTransform(), widgets);
    return widgets;
}

} // namespace MyGame
