#pragma once

#include <array>
#include <memory>

#include "platform/graphics/RenderTexture.h"
#include "platform/ui/Canvas.h"
#include "platform/world/Engine.h"
#include "platform/world/Prefab.h"

namespace MyGame {

class UICompetitionMiniMap;
class UIRacerNames;
class UICompetitionResult;
class UICountdown;
class UIPlayerDistance;
class UIPlayerEnergy;
class UIRaceGuide;

// The race's screens as laid out for the phone, at the reference resolution 1280x720 matched halfway
// between width and height, for landscape (1280x720) and portrait (720x1280); the results screen picks
// its arrangement from the screen's shape when it is built (podium and reward beside the rows in
// landscape, one column in portrait). Actions sit in the bottom third and are at least 96 units
// square. The claim button carries the object name "ClaimButton", which scripted input and the
// autoplay click (docs/input-script.md).
//
//   CompetitionHudLayout::Widgets hud = CompetitionHudLayout::Build(engine);
//
// builds, into the scene being built:
//   "CompetitionCanvas" (sort order 0) with the opponents' name labels (placed over their racers), the
//       countdown below the middle (clear of the player's racer), the energy and distance widgets as direct
//       children (placed under the player's racer by local position; both start hidden), and the mini-map
//       strip at the top (hidden until the jump), and over them the first races' guide (the collection's
//       timer at the top, the hint and its hand low in the middle; UIRaceGuide shows them);
//   "ResultCanvas" (sort order 40, under the money pop-ups' canvas at 50, so the claimed pop-ups fly
//       over it) with the results screen, inactive until its Reset: an opaque backdrop once faded in (the
//       race behind it is then not drawn), a podium of three steps in gold, silver and bronze with a
//       window on each, the rank rows, the reward and the claim button.
// The podium's three render textures are shown in the windows; hand them to the podium cameras (ranks
// 1, 2, 3 on the layers "Victory1" to "Victory3"). A window shows the middle of its camera's picture,
// where the racer stands, so the racer fills it. The widgets live as long as the scene.
class CompetitionHudLayout {
public:
    static constexpr int CanvasSortOrder = 0;
    static constexpr int ResultSortOrder = 40;
    // Each podium camera's square picture, in pixels a side: about one texture pixel per screen pixel of
    // the window at 1280x720, and cheap enough for the results screen to hold 60 frames a second on a
    // software renderer with two cores (docs/performance.md).
    static constexpr int PodiumTextureSize = 256;

    struct Widgets {
        Platform::Canvas* mainCanvas = nullptr;
        UICountdown* countdown = nullptr;
        UIPlayerEnergy* playerEnergy = nullptr;
        UIPlayerDistance* playerDistance = nullptr;
        UICompetitionMiniMap* miniMap = nullptr;
        UIRacerNames* racerNames = nullptr;
        UIRaceGuide* raceGuide = nullptr;
        UICompetitionResult* result = nullptr;
        std::array<std::shared_ptr<Platform::RenderTexture>, 3> podiumTextures;
    };

    static Widgets Build(Platform::Engine& engine);

    // The templates of one countdown label and of one mini-map marker.
    static const Platform::Prefab& CountdownTextPrefab();
    static const Platform::Prefab& PlayerPositionPrefab();
};

} // namespace MyGame
