/*
 * Boots the game on a test's data folder and lets the test play it by stepping frames and pressing
 * points on the screen. A test may first write a save with WriteSave, then constructs the session,
 * which boots at once, and then alternates Run or RunUntil with taps and with looking up elements
 * by name. The folder stays the test's own, so a second session on it continues from what the
 * first one left.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/Session.h"
#include "content/StreaklineGame.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "support/TempDir.h"

namespace Testing {

// The whole game in a headless session on a fresh data folder, driven by pointer presses at the places
// the layout puts its elements.
class MainHudSession {
public:
    struct Save {
        int mapLevel = 1;
        float levelDistance = 0.0f;
        int trailLevel = 1;
        int selectedTrail = 1;
        int characterLevel = 1;
        int selectedCharacter = 1;
        long long money = 0;
    };

    // presenting false plays as a run nobody draws (Engine::Presenting).
    explicit MainHudSession(const TempDir& data, int width = 1280, int height = 720, bool presenting = true) {
        // The fixed seed gives each test the same starting point for randomness.
        Session::Options options;
        options.presenting = presenting;
        options.dataDir = data.Path();
        options.seed = 7;
        options.autoNext = false;
        options.screenWidth = width;
        options.screenHeight = height;
        session = std::make_unique<Session>(options, std::make_unique<MyGame::StreaklineGame>());
        session->Boot();
    }

    // Has to come before the session is constructed, as the constructor boots the game. Doubled
    // braces in the format string come out as single ones.
    static void WriteSave(const TempDir& data, const Save& save) {
        data.Write("Saves/Player.json",
                   fmt::format(R"({{"MapLevel":{},"LevelDistance":{},"TrailLevel":{},"SelectedTrail":{},)"
                               R"("CharacterLevel":{},"SelectedCharacter":{},"Money":{}}})",
                               save.mapLevel, save.levelDistance, save.trailLevel, save.selectedTrail,
                               save.characterLevel, save.selectedCharacter, save.money));
    }

    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.05 s gives 3 frames.
        const long long frames = static_cast<long long>(seconds * 60.0 + 0.5);
        for (long long i = 0; i < frames; ++i)
            session->Step();
    }
    template <typename Predicate> bool RunUntil(Predicate done, double maxSeconds) {
        // The predicate is asked before each step, so a condition that already holds costs no
        // frame.
        for (long long i = 0; i < static_cast<long long>(maxSeconds * 60.0); ++i) {
            if (done())
                return true;
            session->Step();
        }
        // Covers the state after the last step, which the loop has not looked at.
        return done();
    }

    Platform::RectTransform* Find(std::string_view name) { return session->Input().FindByName(name); }
    bool Shown(std::string_view name) {
        const Platform::RectTransform* element = Find(name);
        return element && element->GetGameObject().ActiveInHierarchy();
    }
    std::string TextOf(std::string_view name) {
        const Platform::RectTransform* element = Find(name);
        const Platform::Text* text =
            element ? element->GetGameObject().GetComponent<Platform::Text>() : nullptr;
        // The marker carries the name, so a failed comparison tells which label was not found.
        return text ? text->GetText() : "<no label '" + std::string(name) + "'>";
    }
    // A finger press and release at the centre of the element, as a player taps it.
    void Tap(std::string_view name) {
        const Platform::RectTransform* element = Find(name);
        // A failed ASSERT leaves only this method; the calling test runs on.
        ASSERT_NE(element, nullptr) << name;
        const glm::vec2 centre = element->ScreenRect().Center();
        session->Input().PointerDown(0, centre);
        session->Input().PointerUp(0, centre);
    }
    // A fixed point, half across the default 1280 wide screen; it does not follow other sizes.
    void TapBackground() { TapAt({640.0f, 400.0f}); }
    void TapAt(glm::vec2 point) {
        session->Input().PointerDown(0, point);
        session->Input().PointerUp(0, point);
    }

    std::unique_ptr<Session> session;
};

} // namespace Testing
