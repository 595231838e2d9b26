#pragma once

#include <string>

#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/Prefab.h"

namespace MyGame {

// The main HUD as laid out for the phone, with anchors that hold in landscape (1280x720) and portrait
// (720x1280): money, level progress and the settings gear at the top, the bag, trail and race buttons in
// the bottom third, the bag panel sliding up from the bottom, the settings panel over the bag and the
// level-complete screen over everything. Every button
// carries a unique object name, which the scripted input and the autoplay click by (docs/input-script.md).
class MainHudLayout {
public:
    // Drawing order of the HUD's canvases; the money pop-ups' canvas (50) lies between the HUD and the
    // panels, so pop-ups never cover the bag or the level-complete screen.
    static constexpr int MainSortOrder = 0;
    static constexpr int PanelSortOrder = 60;
    static constexpr int SettingsSortOrder = 65;
    static constexpr int ScreenSortOrder = 70;

    // Builds the HUD canvases with their controller into the scene being built; returns the main one.
    static Platform::GameObject& Build(Platform::Engine& engine);

    // The bag's item templates.
    static const Platform::Prefab& TrailItemPrefab();
    static const Platform::Prefab& CharacterItemPrefab();
    // Fills an object with one trail entry; the buy button gets the given name.
    // Where the next trail's buy button goes: under the tile, as a button of its own on the HUD, or over
    // the tile itself, so the bag's grid keeps one tile size.
    enum class BuyPlacement { UnderTile, OnTile };
    static void BuildTrailItem(Platform::Engine& engine, Platform::GameObject& root,
                               const std::string& buyButtonName, BuyPlacement placement);
};

} // namespace MyGame
