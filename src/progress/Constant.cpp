/*
 * Turns the fixed layer names into the engine's layer numbers. Each function keeps its result in a
 * local static, so the table is asked on the first call alone and must know the name by then;
 * later changes to the table go unnoticed.
 */
#include "progress/Constant.h"

#include "platform/world/LayerTable.h"

namespace MyGame {

// Each number is looked up by name once, when first used.
int Constant::Layer::PlayerLayer() {
    static const int layer = Platform::LayerTable::NameToLayer(PlayerLayerName);
    return layer;
}

int Constant::Layer::SpeedItemLayer() {
    static const int layer = Platform::LayerTable::NameToLayer(SpeedItemLayerName);
    return layer;
}

int Constant::Layer::VictoryLayer1() {
    static const int layer = Platform::LayerTable::NameToLayer(VictoryLayerName1);
    return layer;
}

int Constant::Layer::VictoryLayer2() {
    static const int layer = Platform::LayerTable::NameToLayer(VictoryLayerName2);
    return layer;
}

int Constant::Layer::VictoryLayer3() {
    static const int layer = Platform::LayerTable::NameToLayer(VictoryLayerName3);
    return layer;
}

} // namespace MyGame
