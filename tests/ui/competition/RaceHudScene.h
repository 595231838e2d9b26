#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "competition/CompetitionPlayer.h"
#include "content/audio/SoundBank.h"
#include "content/layouts/CompetitionHudLayout.h"
#include "content/templates/EffectTemplates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIInput.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "services/GameAudio.h"
#include "services/PoolManager.h"
#include "support/UITestScene.h"

namespace Testing {

// The race's screens as the competition scene lays them out, over a start scene with the money pop-ups'
// pool and canvas as the game has them, on a screen of a chosen size. Racers are bare racer components
// on inactive objects, given a flight distance by a take-off at z = 0 and a landing further along.
class RaceHudScene {
public:
    static constexpr float Frame = 1.0f / 60.0f;

    explicit RaceHudScene(int width = 1280, int height = 720) : ui(width, height), input(ui.engine) {
        // The screens' sounds come from the game's bank, which the game hands the sounds when it boots.
        MyGame::GameAudio::SetBank(&MyGame::SoundBank::Install);
        {
            Platform::Engine::BuildScope build(ui.engine, &ui.engine.StartScene());
            Platform::GameObject& popups = ui.engine.CreateUIObject("PopupCanvas");
            popups.AddComponent<Platform::Canvas>().SetSortOrder(50);
            ui.engine.CreateObject("PoolManager")
                .AddComponent<MyGame::PoolManager>()
                .SetEntityGroups({{"AddMoneyUI", &MyGame::EffectTemplates::AddMoneyUI(), 16,
                                   Platform::Ref<Platform::Transform>(&popups.GetTransform())}});
        }
        Platform::Engine::BuildScope build(ui.engine);
        hud = MyGame::CompetitionHudLayout::Build(ui.engine);
    }

    Platform::Engine& Engine() { return ui.engine; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            ui.engine.Step(Frame);
    }
    // Steps whole frames for about the given time.
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    MyGame::CompetitionPlayer& AddRacer(const std::string& name, bool isPlayer, float distance = 0.0f) {
        Platform::GameObject& object = ui.engine.CreateObject(name);
        object.SetActive(false);
        MyGame::CompetitionPlayer& racer = object.AddComponent<MyGame::CompetitionPlayer>();
        racer.SetPlayerName(name);
        racer.SetIsPlayer(isPlayer);
        racer.Flying_Enter();
        SetDistance(racer, distance);
        racers.push_back(&racer);
        return racer;
    }
    static void SetDistance(MyGame::CompetitionPlayer& racer, float metres) {
        racer.GetTransform().SetPosition({0.0f, 0.0f, metres / MyGame::CompetitionPlayer::MetresPerUnit});
    }
    // The player "You" first, then opponents at the given distances.
    void AddField(float playerDistance, const std::vector<float>& opponents) {
        AddRacer("You", true, playerDistance);
        for (std::size_t i = 0; i < opponents.size(); ++i)
            AddRacer("Racer" + std::to_string(i + 1), false, opponents[i]);
    }

    const MyGame::PoolManager::Pool& Popups() const {
        return *MyGame::PoolManager::Instance().FindPool("AddMoneyUI");
    }

    UITestScene ui;
    Platform::UIInput input;
    MyGame::CompetitionHudLayout::Widgets hud;
    std::vector<MyGame::CompetitionPlayer*> racers;
};

} // namespace Testing
