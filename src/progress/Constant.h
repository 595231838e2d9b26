#pragma once

#include <array>
#include <string_view>

namespace MyGame {

// Save keys and the names of the engine layers the game uses.
class Constant {
public:
    struct SaveKey {
        static constexpr std::string_view MapLevel = "MapLevel";
        static constexpr std::string_view LevelDistance = "LevelDistance";
        static constexpr std::string_view TrailLevel = "TrailLevel";
        static constexpr std::string_view SelectedTrail = "SelectedTrail";
        static constexpr std::string_view CharacterLevel = "CharacterLevel";
        static constexpr std::string_view SelectedCharacter = "SelectedCharacter";
        static constexpr std::string_view Money = "Money";
        // The order in which the record is written and read.
        static constexpr std::array<std::string_view, 7> All = {
            MapLevel, LevelDistance, TrailLevel, SelectedTrail, CharacterLevel, SelectedCharacter, Money};
    };

    // Layer names and their numbers in the engine's layer table.
    struct Layer {
        static constexpr std::string_view PlayerLayerName = "Player";
        static constexpr std::string_view SpeedItemLayerName = "SpeedItem";
        static constexpr std::string_view VictoryLayerName1 = "Victory1";
        static constexpr std::string_view VictoryLayerName2 = "Victory2";
        static constexpr std::string_view VictoryLayerName3 = "Victory3";
        static int PlayerLayer();
        static int SpeedItemLayer();
        static int VictoryLayer1();
        static int VictoryLayer2();
        static int VictoryLayer3();
    };
};

} // namespace MyGame
