// The race's HUD layout, in sections (each opens with a "// ---" line):
//   helpers             names and colours
//   pictures made in code, drawn once per run when first shown
//                       rows, flag, step, the podium's view
//   templates           the countdown's text, the player position widget
//   the race HUD        countdown, number widgets, racer names, mini-map
//   the results screen  money, podium, rank rows and list, reward, claim, result
//   the layout          the templates, Build

#include "content/layouts/CompetitionHudLayout.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "competition/CompetitionManager.h"
#include "competition/CompetitionPlayer.h"
#include "competition/CompetitionPlayerController.h"
#include "content/layouts/HudBuilder.h"
#include "content/textures/PixelCanvas.h"
#include "platform/base/Rect.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/OnScreenJoystick.h"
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
#include "ui/competition/UIRaceGuide.h"
#include "ui/competition/UIRacerNames.h"
#include "ui/competition/UIRankItem.h"
#include "ui/competition/UIRankList.h"

namespace MyGame {

// --- helpers

namespace {

using glm::vec2;
using glm::vec4;
using Platform::GameObject;
using Platform::Image;
using Platform::RectTransform;
using Platform::Text;
using Platform::Transform;

// Opaque once faded in: the race behind it is then not drawn at all, which keeps the podium's three
// cameras and the screen's panels within a frame on a software renderer.
constexpr vec4 Backdrop{0.1f, 0.19f, 0.45f, 1.0f};
constexpr vec4 Energy{0.55f, 1.0f, 0.45f, 1.0f};
constexpr vec4 Strip{1.0f, 1.0f, 1.0f, 0.85f};
constexpr vec4 Backing{0.08f, 0.1f, 0.18f, 0.7f};
constexpr vec4 PlaceColors[3] = {
    {1.0f, 0.8f, 0.18f, 1.0f}, {0.78f, 0.8f, 0.86f, 1.0f}, {0.85f, 0.52f, 0.25f, 1.0f}};

// --- pictures made in code, drawn once per run when first shown

// Another racer's row: a light face that the row's orange colour tints.
Platform::Sprite DefaultRowSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return HudBuilder::Picture(texture, "RankRow", 256, 64, [](PixelCanvas& c) {
        c.FillRoundedRect({0, 0}, {256, 64}, 18, {1, 1, 1, 1}, {0.86f, 0.86f, 0.86f, 1});
    });
}

// The player's row: deep blue with a golden rim, shown untinted; dark enough for the golden name (5:1).
Platform::Sprite PlayerRowSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return HudBuilder::Picture(texture, "PlayerRankRow", 256, 64, [](PixelCanvas& c) {
        c.FillRoundedRect({0, 0}, {256, 64}, 18, HudBuilder::Gold);
        c.FillRoundedRect({4, 4}, {252, 60}, 15, {0.1f, 0.22f, 0.62f, 1}, {0.06f, 0.14f, 0.48f, 1});
    });
}

Platform::Sprite FlagSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return HudBuilder::Picture(texture, "FinishFlag", 64, 64, [](PixelCanvas& c) {
        c.FillLine({14, 6}, {14, 60}, 5, HudBuilder::White);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                c.FillRoundedRect(
                    {16.0f + 10.0f * static_cast<float>(column), 6.0f + 10.0f * static_cast<float>(row)},
                    {26.0f + 10.0f * static_cast<float>(column), 16.0f + 10.0f * static_cast<float>(row)}, 0,
                    (row + column) % 2 == 0 ? HudBuilder::Outline : HudBuilder::White);
    });
}

// A podium step's face, lit from above: a light top edge over a face that the place's colour tints.
Platform::Sprite StepSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return HudBuilder::Picture(texture, "PodiumStep", 64, 64, [](PixelCanvas& c) {
        c.FillRoundedRect({0, 0}, {64, 64}, 10, {0.82f, 0.82f, 0.82f, 1}, {0.62f, 0.62f, 0.62f, 1});
        c.FillRoundedRect({0, 0}, {64, 40}, 10, {1, 1, 1, 1}, {0.9f, 0.9f, 0.9f, 1});
    });
}

// The part of a podium camera's square picture that a window of the given shape shows: the racer from
// just under its feet to a little over its raised hands, across the middle. The camera stands level
// with the raised hands, so the figure fills the lower half of its picture.
Platform::Rect PodiumView(vec2 window) {
    constexpr float Top = 0.38f;
    constexpr float Bottom = 1.0f;
    const float width = (Bottom - Top) * window.x / window.y;
    return {0.5f - 0.5f * width, Top, width, Bottom - Top};
}

// --- templates

void BuildCountdownText(Platform::Engine&, GameObject& root) {
    RectTransform& rect = *root.GetTransform().As<Platform::RectTransform>();
    rect.SetSizeDelta({400.0f, 260.0f});
    Text& text = HudBuilder::Label(rect, "3", 200.0f, HudBuilder::Gold);
    text.SetOutlineWidth(8.0f);
}

void BuildPlayerPosition(Platform::Engine& engine, GameObject& root) {
    // Anchored at the strip's start; the mini-map moves it by anchored x alone.
    RectTransform& rect = *root.GetTransform().As<Platform::RectTransform>();
    rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect.SetPivot(vec2(0.5f));
    rect.SetAnchoredPosition(vec2(0.0f));
    rect.SetSizeDelta({64.0f, 64.0f});
    // The player's mark, drawn first: a gold outline round the avatar and a dark backing for the rank
    // under the strip, clear of the other markers on it.
    RectTransform& mark = HudBuilder::Centered(engine, "PlayerMark", rect, vec2(0.0f), vec2(0.0f));
    HudBuilder::Fill(HudBuilder::Centered(engine, "Outline", mark, vec2(0.0f), vec2(76.0f)), HudBuilder::Gold,
                     38.0f);
    HudBuilder::Fill(HudBuilder::Centered(engine, "RankBacking", mark, {0.0f, -60.0f}, {88.0f, 38.0f}),
                     Backing, 19.0f);
    HudBuilder::Fill(HudBuilder::Centered(engine, "Rim", rect, vec2(0.0f), vec2(64.0f)), HudBuilder::Outline,
                     32.0f);
    Image& avatar = HudBuilder::Fill(HudBuilder::Centered(engine, "Avatar", rect, vec2(0.0f), vec2(56.0f)),
                                     HudBuilder::White, 28.0f);
    Text& name =
        HudBuilder::Label(HudBuilder::Centered(engine, "NameText", rect, {0.0f, 48.0f}, {160.0f, 32.0f}), "",
                          24.0f, HudBuilder::Gold);
    Text& rank = HudBuilder::Label(
        HudBuilder::Centered(engine, "RankText", rect, {0.0f, -60.0f}, {88.0f, 38.0f}), "", 26.0f);
    root.AddComponent<UIPlayerPosition>().SetParts({&avatar, &name, &rank, &mark.GetGameObject(), 1.3f});
}

// --- the race HUD

UICountdown& BuildCountdown(Platform::Engine& engine, Transform& canvas) {
    // Below the middle, where the player's racer stands with the field around and above it, so the numbers
    // leave the player's own figure in view.
    RectTransform& rect =
        HudBuilder::Centered(engine, "Countdown", canvas, {0.0f, -200.0f}, {400.0f, 260.0f});
    UICountdown& countdown = rect.GetGameObject().AddComponent<UICountdown>();
    countdown.SetCountdownTextPrefab(&CompetitionHudLayout::CountdownTextPrefab());
    return countdown;
}

template <typename Widget>
Widget& BuildNumberWidget(Platform::Engine& engine, Transform& canvas, const std::string& name,
                          std::string_view text, vec2 size, vec4 color) {
    // Hung by its top edge from the point under the racer, so the whole widget stays below the racer.
    RectTransform& rect = HudBuilder::Centered(engine, name, canvas, vec2(0.0f), size);
    rect.SetPivot({0.5f, 1.0f});
    HudBuilder::Fill(rect, HudBuilder::Dark, size.y * 0.5f);
    Text& label = HudBuilder::Label(HudBuilder::Stretched(engine, "NumText", rect), text, 56.0f, color);
    Widget& widget = rect.GetGameObject().AddComponent<Widget>();
    widget.SetNumText(&label);
    rect.GetGameObject().SetActive(false);
    return widget;
}

// Small white names with a dark edge; they take no presses, so the stick below stays free.
UIRacerNames& BuildRacerNames(Platform::Engine& engine, Transform& canvas,
                              Platform::Canvas& canvasComponent) {
    RectTransform& root = HudBuilder::Centered(engine, "RacerNames", canvas, vec2(0.0f), vec2(0.0f));
    UIRacerNames& names = root.GetGameObject().AddComponent<UIRacerNames>();
    names.SetCanvas(&canvasComponent);
    for (std::size_t i = 0; i < UIRacerNames::Capacity; ++i) {
        RectTransform& rect =
            HudBuilder::Centered(engine, "Name" + std::to_string(i), root, vec2(0.0f), {240.0f, 40.0f});
        rect.SetPivot({0.5f, 0.0f});
        Text& label = HudBuilder::Label(rect, "", 26.0f);
        label.SetOutlineWidth(2.0f);
        label.SetRaycastTarget(false);
        names.SetLabel(i, &label);
        rect.GetGameObject().SetActive(false);
    }
    return names;
}

UICompetitionMiniMap& BuildMiniMap(Platform::Engine& engine, Transform& canvas) {
    // The area's width is the strip's length; the mini-map fills it, with its markers anchored at the
    // left end and the far-end distance just past the right end. It runs across the top of the screen,
    // with room at the left for the start and at the right for the flag and the far-end distance.
    constexpr float Left = 100.0f;
    constexpr float Right = 230.0f;
    RectTransform& area =
        HudBuilder::Element(engine, "MiniMapArea", canvas, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                            {0.5f * (Left - Right), -84.0f}, {-(Left + Right), 16.0f});
    RectTransform& map = HudBuilder::Stretched(engine, "MiniMap", area);
    // A light bar with a dark edge, so it reads over the green and over the track alike.
    HudBuilder::Fill(map, Backing, 8.0f);
    HudBuilder::Fill(HudBuilder::Stretched(engine, "Bar", map, 3.0f), Strip, 5.0f);
    HudBuilder::Fill(HudBuilder::Element(engine, "Start", map, {0.0f, 0.5f}, {0.0f, 0.5f}, vec2(0.5f),
                                         vec2(0.0f), vec2(28.0f)),
                     HudBuilder::Green, 14.0f);
    HudBuilder::Fill(HudBuilder::Element(engine, "Flag", map, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.2f, 0.1f},
                                         vec2(0.0f), vec2(48.0f)),
                     HudBuilder::White)
        .SetSprite(FlagSprite());
    Text& far =
        HudBuilder::Label(HudBuilder::Element(engine, "MaxDistanceText", map, {1.0f, 0.5f}, {1.0f, 0.5f},
                                              {0.0f, 0.5f}, {30.0f, -26.0f}, {150.0f, 36.0f}),
                          "0m", 28.0f, HudBuilder::White, Text::Alignment::MiddleLeft);
    UICompetitionMiniMap& miniMap = map.GetGameObject().AddComponent<UICompetitionMiniMap>();
    miniMap.SetMaxDistanceText(&far);
    miniMap.SetPlayerPositionPrefab(&CompetitionHudLayout::PlayerPositionPrefab());
    // The strip with its markers (names over them, the player's rank under them), the flag and the far
    // end: no racer's name is shown in it.
    HudBuilder::Element(engine, "NamesKeepOut", map, {0.0f, 0.5f}, {1.0f, 0.5f}, vec2(0.5f),
                        {0.5f * (Right - Left), -4.0f}, {Left + Right, 160.0f});
    map.GetGameObject().SetActive(false);
    return miniMap;
}

// The first races' guide: the collection's timer at the top, where the mini-map comes only later; the
// hint low in the middle, under the player's racer and its widgets, over the thumb's place, where the
// hand drags.
UIRaceGuide& BuildRaceGuide(Platform::Engine& engine, Transform& canvas) {
    RectTransform& root = HudBuilder::Stretched(engine, "RaceGuide", canvas);
    UIRaceGuide::Parts parts;
    RectTransform& timer = HudBuilder::Element(engine, "CollectTimer", root, {0.5f, 1.0f}, {0.5f, 1.0f},
                                               {0.5f, 1.0f}, {0.0f, -16.0f}, {200.0f, 84.0f});
    HudBuilder::Fill(timer, Backing, 42.0f);
    parts.timer = &timer;
    parts.timerText = &HudBuilder::Label(HudBuilder::Stretched(engine, "TimerText", timer), "0:15", 56.0f);
    RectTransform& hint = HudBuilder::Element(engine, "RaceHint", root, {0.5f, 0.0f}, {0.5f, 0.0f},
                                              vec2(0.5f), {0.0f, 150.0f}, {480.0f, 80.0f});
    HudBuilder::Fill(hint, Backing, 40.0f);
    parts.hint = &hint;
    parts.hintText = &HudBuilder::Label(HudBuilder::Stretched(engine, "HintText", hint), "", 44.0f);
    RectTransform& hand = HudBuilder::Element(engine, "RaceHintHand", root, {0.5f, 0.0f}, {0.5f, 0.0f},
                                              vec2(0.5f), {0.0f, 56.0f}, vec2(104.0f));
    HudBuilder::Fill(hand, HudBuilder::White).SetSprite(HudBuilder::HandSprite());
    parts.hand = &hand;
    parts.race.stage = [] {
        if (!CompetitionManager::HasInstance())
            return UIRaceGuide::Stage::Other;
        switch (CompetitionManager::Instance().State()) {
        case CompetitionManager::States::StartCollect:
            return UIRaceGuide::Stage::Collect;
        case CompetitionManager::States::StartJump:
            return UIRaceGuide::Stage::Jump;
        default:
            return UIRaceGuide::Stage::Other;
        }
    };
    parts.race.steering = [] {
        const Platform::OnScreenJoystick* stick =
            Platform::OnScreenControls::FindJoystick(CompetitionPlayerController::JoystickName);
        return stick && glm::length(stick->Axes()) > CompetitionPlayerController::DeadZone;
    };
    parts.race.walking = [] {
        const CompetitionPlayer* racer =
            CompetitionManager::HasInstance() ? CompetitionManager::Instance().GetPlayer() : nullptr;
        return racer && racer->CanFreeMove();
    };
    parts.race.collectSeconds = static_cast<int>(CompetitionManager::CollectSeconds);
    // Presses go through to the stick below.
    parts.timerText->SetRaycastTarget(false);
    parts.hintText->SetRaycastTarget(false);
    UIRaceGuide& guide = root.GetGameObject().AddComponent<UIRaceGuide>();
    guide.SetParts(parts);
    return guide;
}

// --- the results screen

// Top to bottom: the money panel, then the podium and the rows below it (portrait) or beside it
// (landscape); the reward panel and the claim button stand on the bottom edge under the podium.
struct ResultArrangement {
    float podiumX;
    float rankListX;
    float rankListTop; // below the canvas's top edge
    float rowWidth;
};

constexpr float BoardTop = 124.0f;
constexpr vec2 PodiumSize{600.0f, 340.0f};
constexpr float PlaceWidth = 192.0f;
constexpr float PlaceGap = 6.0f;
constexpr float RankListHeight = 460.0f;
constexpr float ClaimBottom = 28.0f;
constexpr float RewardBottom = 152.0f;
constexpr vec2 RewardSize{380.0f, 84.0f};
constexpr float RewardTop = RewardBottom + RewardSize.y; // above the canvas's bottom edge

constexpr ResultArrangement Landscape{-300.0f, 300.0f, BoardTop, 560.0f};
constexpr ResultArrangement Portrait{0.0f, 0.0f, BoardTop + PodiumSize.y + 20.0f, 640.0f};

Text& BuildMoneyPanel(Platform::Engine& engine, Transform& screen) {
    RectTransform& panel = HudBuilder::Element(engine, "MoneyPanel", screen, {0.5f, 1.0f}, {0.5f, 1.0f},
                                               {0.5f, 1.0f}, {0.0f, -16.0f}, {400.0f, 100.0f});
    HudBuilder::Fill(panel, HudBuilder::Dark, 50.0f);
    HudBuilder::Fill(HudBuilder::Element(engine, "Coin", panel, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f},
                                         {12.0f, 0.0f}, vec2(76.0f)),
                     HudBuilder::White)
        .SetSprite(HudBuilder::CoinSprite());
    Text& money = HudBuilder::Label(HudBuilder::Element(engine, "MoneyText", panel, vec2(0.0f), vec2(1.0f),
                                                        vec2(0.5f), {40.0f, 0.0f}, {-100.0f, 0.0f}),
                                    "0", 76.0f, HudBuilder::Gold);
    money.SetOutlineWidth(4.0f);
    return money;
}

UICompetitionTop3& BuildPodium(Platform::Engine& engine, Transform& screen, float x, float scale,
                               CompetitionHudLayout::Widgets& widgets) {
    RectTransform& podium = HudBuilder::Element(engine, "Podium", screen, {0.5f, 1.0f}, {0.5f, 1.0f},
                                                {0.5f, 1.0f}, {x, -BoardTop}, PodiumSize);
    podium.SetLocalScale(glm::vec3(scale));
    UICompetitionTop3& top3 = podium.GetGameObject().AddComponent<UICompetitionTop3>();
    // The winner in the middle on the highest step, second on the left, third on the right; each racer's
    // window stands on its step, the name and distance are written on the step's face.
    constexpr float ColumnX[3] = {0.0f, -PlaceWidth - PlaceGap, PlaceWidth + PlaceGap};
    constexpr float StepHeight[3] = {124.0f, 98.0f, 78.0f};
    constexpr vec2 Frame{172.0f, 188.0f};
    constexpr float Rim = 6.0f;
    for (int num = 1; num <= UICompetitionTop3::Places; ++num) {
        const std::size_t i = static_cast<std::size_t>(num - 1);
        const std::string suffix = std::to_string(num);
        const float placeHeight = StepHeight[i] + 4.0f + Frame.y + 16.0f;
        RectTransform& place =
            HudBuilder::Element(engine, "Place" + suffix, podium, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                                {ColumnX[i], 0.0f}, {PlaceWidth, placeHeight});

        RectTransform& step = HudBuilder::Element(engine, "Step", place, {0.0f, 0.0f}, {1.0f, 0.0f},
                                                  {0.5f, 0.0f}, vec2(0.0f), {0.0f, StepHeight[i]});
        HudBuilder::Fill(step, PlaceColors[i], 14.0f).SetSprite(StepSprite());
        Text& name =
            HudBuilder::Label(HudBuilder::Element(engine, "NameText", step, {0.0f, 1.0f}, {1.0f, 1.0f},
                                                  {0.5f, 1.0f}, {0.0f, -6.0f}, {-8.0f, 36.0f}),
                              "", 30.0f);
        Text& distance =
            HudBuilder::Label(HudBuilder::Element(engine, "DistanceText", step, {0.0f, 1.0f}, {1.0f, 1.0f},
                                                  {0.5f, 1.0f}, {0.0f, -40.0f}, {-8.0f, 30.0f}),
                              "", 26.0f);

        RectTransform& frame = HudBuilder::Element(engine, "Frame", place, {0.5f, 0.0f}, {0.5f, 0.0f},
                                                   {0.5f, 0.0f}, {0.0f, StepHeight[i] + 4.0f}, Frame);
        HudBuilder::Fill(frame, PlaceColors[i], 22.0f);
        Platform::RawImage& picture = HudBuilder::Stretched(engine, "PodiumImage" + suffix, frame, Rim)
                                          .GetGameObject()
                                          .AddComponent<Platform::RawImage>();
        auto texture = std::make_shared<Platform::RenderTexture>(CompetitionHudLayout::PodiumTextureSize,
                                                                 CompetitionHudLayout::PodiumTextureSize,
                                                                 "Victory" + suffix);
        picture.SetTexture(texture);
        picture.SetUVRect(PodiumView(Frame - 2.0f * Rim));
        picture.SetCornerRadius(22.0f - Rim);
        widgets.podiumTextures[i] = texture;

        RectTransform& badge = HudBuilder::Element(engine, "Badge", frame, {0.0f, 1.0f}, {0.0f, 1.0f},
                                                   vec2(0.5f), {8.0f, -8.0f}, vec2(56.0f));
        HudBuilder::Fill(badge, HudBuilder::Outline, 28.0f);
        HudBuilder::Fill(HudBuilder::Stretched(engine, "Medal", badge, 4.0f), PlaceColors[i], 24.0f);
        HudBuilder::Label(HudBuilder::Stretched(engine, "Label", badge), suffix, 36.0f);
        top3.SetPlace(num, {&name, &distance, &picture});
    }
    return top3;
}

UIRankItem& BuildRankRow(Platform::Engine& engine, Transform& list, int position, float width) {
    const int rank = position + UIRankList::FirstRank;
    RectTransform& row =
        HudBuilder::Centered(engine, "RankItem" + std::to_string(rank), list,
                             {0.0f, 190.0f - 95.0f * static_cast<float>(position)}, {width, 80.0f});
    Image& bg = HudBuilder::Fill(row, UIRankItem::DefaultBgColor, 0.0f);
    bg.SetSprite(DefaultRowSprite());
    row.GetGameObject().AddComponent<Platform::CanvasGroup>();
    Text& num = HudBuilder::Label(HudBuilder::Element(engine, "NumText", row, {0.0f, 0.5f}, {0.0f, 0.5f},
                                                      {0.5f, 0.5f}, {40.0f, 2.0f}, {60.0f, 60.0f}),
                                  std::to_string(rank), 44.0f);
    Text& th = HudBuilder::Label(HudBuilder::Element(engine, "ThText", row, {0.0f, 0.5f}, {0.0f, 0.5f},
                                                     {0.0f, 0.5f}, {56.0f, 10.0f}, {40.0f, 30.0f}),
                                 "th", 24.0f, HudBuilder::White, Text::Alignment::MiddleLeft);
    HudBuilder::Fill(HudBuilder::Element(engine, "Rim", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f},
                                         {142.0f, 0.0f}, vec2(64.0f)),
                     HudBuilder::White, 32.0f);
    Image& avatar = HudBuilder::Fill(HudBuilder::Element(engine, "Avatar", row, {0.0f, 0.5f}, {0.0f, 0.5f},
                                                         {0.5f, 0.5f}, {142.0f, 0.0f}, vec2(56.0f)),
                                     HudBuilder::White, 28.0f);
    Text& name = HudBuilder::Label(HudBuilder::Element(engine, "NameText", row, {0.0f, 0.0f}, {1.0f, 1.0f},
                                                       {0.0f, 0.5f}, {190.0f, 0.0f}, {-390.0f, 0.0f}),
                                   "-", 34.0f, UIRankItem::DefaultNameColor, Text::Alignment::MiddleLeft);
    name.SetOutlineWidth(0.0f);
    name.SetOutlineColor(vec4(0.0f));
    Text& distance =
        HudBuilder::Label(HudBuilder::Element(engine, "DistanceText", row, {1.0f, 0.5f}, {1.0f, 0.5f},
                                              {1.0f, 0.5f}, {-20.0f, 0.0f}, {190.0f, 50.0f}),
                          "", 32.0f, HudBuilder::White, Text::Alignment::MiddleRight);
    UIRankItem& item = row.GetGameObject().AddComponent<UIRankItem>();
    item.SetParts({DefaultRowSprite(), PlayerRowSprite(), &num, &th, &avatar, &name, &distance});
    return item;
}

UIRankList& BuildRankList(Platform::Engine& engine, Transform& screen, float x, float top, float rowWidth) {
    constexpr int Rows = 5; // ranks 4 to 8 of the eight racers
    RectTransform& rect = HudBuilder::Element(engine, "RankList", screen, {0.5f, 1.0f}, {0.5f, 1.0f},
                                              {0.5f, 1.0f}, {x, -top}, {rowWidth, RankListHeight});
    std::vector<UIRankItem*> items;
    for (int k = 0; k < Rows; ++k)
        items.push_back(&BuildRankRow(engine, rect, k, rowWidth));
    UIRankList& list = rect.GetGameObject().AddComponent<UIRankList>();
    list.SetItems(items);
    return list;
}

UICompetitionReward& BuildReward(Platform::Engine& engine, Transform& screen, float x) {
    RectTransform& panel = HudBuilder::Element(engine, "RewardPanel", screen, {0.5f, 0.0f}, {0.5f, 0.0f},
                                               {0.5f, 0.0f}, {x, RewardBottom}, RewardSize);
    HudBuilder::Fill(panel, HudBuilder::Dark, 42.0f);
    panel.GetGameObject().AddComponent<Platform::CanvasGroup>();
    HudBuilder::Label(HudBuilder::Element(engine, "Caption", panel, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f},
                                          {24.0f, 0.0f}, {130.0f, 60.0f}),
                      "+", 60.0f, HudBuilder::Gold, Text::Alignment::MiddleLeft);
    HudBuilder::Fill(HudBuilder::Element(engine, "Coin", panel, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f},
                                         {64.0f, 0.0f}, vec2(64.0f)),
                     HudBuilder::White)
        .SetSprite(HudBuilder::CoinSprite());
    Text& amount = HudBuilder::Label(HudBuilder::Element(engine, "RewardText", panel, vec2(0.0f), vec2(1.0f),
                                                         vec2(0.5f), {60.0f, 0.0f}, {-140.0f, 0.0f}),
                                     "0", 60.0f, HudBuilder::Gold);
    UICompetitionReward& reward = panel.GetGameObject().AddComponent<UICompetitionReward>();
    reward.SetMoneyText(&amount);
    return reward;
}

Platform::CanvasGroup& BuildClaim(Platform::Engine& engine, Transform& screen, float x,
                                  UICompetitionResult& result) {
    // Pivoted at its centre: the claimed pop-ups set off from there.
    constexpr vec2 Size{320.0f, 112.0f};
    RectTransform& group = HudBuilder::Element(engine, "ClaimGroup", screen, {0.5f, 0.0f}, {0.5f, 0.0f},
                                               vec2(0.5f), {x, ClaimBottom + Size.y * 0.5f}, Size);
    Platform::CanvasGroup& canvasGroup = group.GetGameObject().AddComponent<Platform::CanvasGroup>();
    RectTransform& button = HudBuilder::Stretched(engine, "ClaimButton", group);
    HudBuilder::Fill(button, HudBuilder::Green, 40.0f, true);
    HudBuilder::Label(HudBuilder::Stretched(engine, "Label", button), "CLAIM", 56.0f);
    UICompetitionResult* claimed = &result;
    button.GetGameObject().AddComponent<Platform::Button>().AddListener(
        [claimed] { claimed->OnClaimTapped(); });
    static_assert(HudBuilder::Touch <= 112.0f, "the claim button is a comfortable touch target");
    return canvasGroup;
}

UICompetitionResult& BuildResult(Platform::Engine& engine, Transform& canvas,
                                 CompetitionHudLayout::Widgets& widgets) {
    const glm::ivec2 screenSize = engine.ScreenSize();
    const bool portrait = screenSize.y > screenSize.x;
    const ResultArrangement& at = portrait ? Portrait : Landscape;
    // A landscape screen wider than 16:9 is shorter in canvas units: the podium shrinks to stay clear of
    // the reward panel under it.
    const float canvasHeight = canvas.GetGameObject().GetComponent<Platform::Canvas>()->Size().y;
    const float podiumRoom = canvasHeight - BoardTop - RewardTop - 8.0f;
    const float podiumScale = portrait ? 1.0f : std::min(1.0f, podiumRoom / PodiumSize.y);

    RectTransform& screen = HudBuilder::Stretched(engine, "CompetitionResult", canvas);
    // The backdrop takes the taps, so nothing behind the screen reacts to them.
    HudBuilder::Fill(screen, Backdrop, 0.0f, true);
    screen.GetGameObject().AddComponent<Platform::CanvasGroup>();
    UICompetitionResult& result = screen.GetGameObject().AddComponent<UICompetitionResult>();

    UICompetitionResult::Parts parts;
    parts.moneyText = &BuildMoneyPanel(engine, screen);
    parts.competitionTop3 = &BuildPodium(engine, screen, at.podiumX, podiumScale, widgets);
    parts.rankList = &BuildRankList(engine, screen, at.rankListX, at.rankListTop, at.rowWidth);
    parts.competitionReward = &BuildReward(engine, screen, at.podiumX);
    parts.claimGroup = &BuildClaim(engine, screen, at.podiumX, result);
    result.SetParts(parts);
    screen.GetGameObject().SetActive(false);
    return result;
}

} // namespace

// --- the layout

const Platform::Prefab& CompetitionHudLayout::CountdownTextPrefab() {
    static const Platform::Prefab prefab("CountdownText", BuildCountdownText, true);
    return prefab;
}

const Platform::Prefab& CompetitionHudLayout::PlayerPositionPrefab() {
    static const Platform::Prefab prefab("PlayerPosition", BuildPlayerPosition, true);
    return prefab;
}

CompetitionHudLayout::Widgets CompetitionHudLayout::Build(Platform::Engine& engine) {
    Widgets widgets;
    GameObject& canvasObject = HudBuilder::MakeCanvas(engine, "CompetitionCanvas", CanvasSortOrder);
    Transform& canvas = canvasObject.GetTransform();
    widgets.mainCanvas = canvasObject.GetComponent<Platform::Canvas>();
    widgets.racerNames = &BuildRacerNames(engine, canvas, *widgets.mainCanvas);
    widgets.countdown = &BuildCountdown(engine, canvas);
    widgets.playerEnergy =
        &BuildNumberWidget<UIPlayerEnergy>(engine, canvas, "PlayerEnergy", "1.0", {200.0f, 84.0f}, Energy);
    widgets.playerDistance = &BuildNumberWidget<UIPlayerDistance>(engine, canvas, "PlayerDistance", "0",
                                                                  {260.0f, 84.0f}, HudBuilder::Gold);
    widgets.miniMap = &BuildMiniMap(engine, canvas);
    widgets.racerNames->SetKeepOut(
        widgets.miniMap->GetTransform().Find("NamesKeepOut")->As<Platform::RectTransform>());
    widgets.raceGuide = &BuildRaceGuide(engine, canvas);
    widgets.result = &BuildResult(
        engine, HudBuilder::MakeCanvas(engine, "ResultCanvas", ResultSortOrder).GetTransform(), widgets);
    return widgets;
}

} // namespace MyGame
