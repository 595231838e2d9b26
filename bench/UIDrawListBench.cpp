/*
 * Times three operations on one fixed interface of nested UI objects: building its draw list,
 * finding what lies under a screen point, and converting a screen point into an icon's own frame.
 * Each benchmark makes its own engine and interface before its loop, and nothing in the loops
 * changes the interface, so every iteration works on the same tree.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIInput.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

using namespace Platform;

namespace {

// A HUD-sized interface: a bag panel of 40 rows, each a background, an icon and two labels. Returns the
// middle row's icon.
RectTransform& BuildInterface(Engine& engine) {
    Transform& root = engine.CreateUIObject("Canvas").GetTransform();
    root.GetGameObject().AddComponent<Canvas>();
    Transform& panel = engine.CreateUIObject("Panel", &root).GetTransform();
    panel.GetGameObject().AddComponent<Image>();
    RectTransform* middleIcon = nullptr;
    for (int row = 0; row < 40; ++row) {
        RectTransform& item = *engine.CreateUIObject("Item" + std::to_string(row), &panel)
                                   .GetTransform()
                                   .As<Platform::RectTransform>();
        // Rows run down from 300 to -285 in steps of 15; row 20 lands on 0, which makes its icon
        // the middle one.
        item.SetAnchoredPosition({0, 300.0f - 15.0f * static_cast<float>(row)});
        item.GetGameObject().AddComponent<Image>().SetCornerRadius(8);
        Image& icon = engine.CreateUIObject("Icon", &item).AddComponent<Image>();
        if (row == 20)
            middleIcon = &icon.GetRectTransform();
        engine.CreateUIObject("Speed", &item).AddComponent<Text>().SetText("12.5m/s");
        engine.CreateUIObject("Price", &item).AddComponent<Text>().SetText("1.25K");
    }
    // The icon belongs to an object created through the engine, so the reference is for use only
    // while that engine lives.
    return *middleIcon;
}

void BM_UIDrawListBuild(benchmark::State& state) {
    Engine engine;
    BuildInterface(engine);
    // Kept outside the loop, so each pass rebuilds the same list.
    UIDrawList list;
    for (auto _ : state) {
        list.Build(engine);
        benchmark::DoNotOptimize(list.Items().data());
    }
}
BENCHMARK(BM_UIDrawListBuild);

void BM_UIInputRaycast(benchmark::State& state) {
    Engine engine;
    BuildInterface(engine);
    UIInput input(engine);
    for (auto _ : state)
        benchmark::DoNotOptimize(input.Raycast({640, 360}));
}
BENCHMARK(BM_UIInputRaycast);

// A drag on a stick three levels down: the point in its frame, its layout kept between the drag's steps.
void BM_ScreenPointToLocalPoint(benchmark::State& state) {
    Engine engine;
    const RectTransform& icon = BuildInterface(engine);
    float x = 0.0f;
    for (auto _ : state) {
        // The offset climbs by one to 601 and then returns to 0, so consecutive calls never get
        // the same point and the screen x stays between 640 and 1241.
        x = x > 600.0f ? 0.0f : x + 1.0f;
        benchmark::DoNotOptimize(icon.ScreenPointToLocalPoint({640.0f + x, 360.0f}));
    }
}
BENCHMARK(BM_ScreenPointToLocalPoint);

} // namespace
