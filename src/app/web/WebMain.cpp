// The game in the browser: the page loads the program and its packed resources, main mounts the saves
// from the browser's storage, and once they are read the game boots and the browser's frames drive it.
// There are no threads: the game's own thread boots, renders the sound bank and writes the saves.
#include <exception>
#include <memory>
#include <string>

#include <emscripten.h>
#include <fmt/format.h>

#include "app/BakedFont.h"
#include "app/Session.h"
#include "app/WindowRunner.h"
#include "content/StreaklineGame.h"
#include "platform/base/Debug.h"
#include "platform/base/Error.h"
#include "platform/graphics/Font.h"
#include "platform/render/web/BrowserFileSystem.h"
#include "platform/render/web/BrowserPage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInput.h"
#include "platform/world/GameObject.h"

namespace {

constexpr const char* SaveFolder = "/saves";
// Where the page packs the resources (cmake/Web.cmake's --preload-file).
constexpr const char* PackedResources = "/resources";

// Everything the page keeps between frames; main returns long before the game ends.
struct WebGame {
    Platform::BrowserFileSystem files;
    std::unique_ptr<Platform::Font> font;
    std::unique_ptr<Session> session;
    std::unique_ptr<WindowRunner> window;
    std::string report;
};

WebGame& Game() {
    static WebGame game;
    return game;
}

void ShowError(const std::string& message) {
    Platform::Debug::LogError(message);
    EM_ASM(
        {
            if (Module.showError)
                Module.showError(UTF8ToString($0));
        },
        message.c_str());
}

void Start() {
    WebGame& game = Game();
    static const Platform::FileSystem::Replacement files = Platform::FileSystem::Replace(game.files);
    try {
        auto content = std::make_unique<MyGame::StreaklineGame>();
        const glm::ivec2 viewport = Platform::BrowserPage::ViewportSize();
        WindowRunner::Options windowOptions;
        windowOptions.width = viewport.x;
        windowOptions.height = viewport.y;
        windowOptions.title = content->Name();
        game.window = std::make_unique<WindowRunner>(std::move(windowOptions));

        Session::Options options;
        options.dataDir = std::string(SaveFolder) + "/streakline";
        options.resourceDir = PackedResources;
        options.presenting = true;
        options.backgroundWrites = false;
        const glm::ivec2 size = game.window->DrawableSize();
        options.screenWidth = size.x;
        options.screenHeight = size.y;
        try {
            game.font = std::make_unique<Platform::Font>(Platform::Font::FindDefaultPath({}, PackedResources),
                                                         BakedFont());
            const Platform::Font* face = game.font.get();
            options.textMeasure = [face](std::string_view text, float size) {
                return face->Measure(text, size);
            };
        } catch (const Platform::Error& error) {
            Platform::Debug::Logf("No font, text is measured by estimate: {}", error.what());
        }
        game.session = std::make_unique<Session>(std::move(options), std::move(content));
        game.session->Boot();
        game.session->Step();
        game.window->Begin(*game.session, game.font.get());
    } catch (const std::exception& error) {
        ShowError(std::string("The game cannot start: ") + error.what());
        return;
    }
    EM_ASM({
        if (Module.gameStarted)
            Module.gameStarted();
    });
    Platform::BrowserPage::RunFrames([] {
        WebGame& running = Game();
        try {
            if (running.window->Frame(*running.session))
                return true;
            running.window->Finish(*running.session);
            running.session->Quit();
        } catch (const std::exception& error) {
            ShowError(std::string("The game stopped: ") + error.what());
        }
        return false;
    });
}

} // namespace

// The game's state as the headless program reports it (JSON), for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* streakline_report() {
    WebGame& game = Game();
    if (!game.session)
        return "";
    game.report = game.session->Report().dump();
    return game.report.c_str();
}

// The centre of the named element in the canvas's pixels as "x y", or "" while it is not shown: where a
// player would tap it, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* streakline_element(const char* name) {
    WebGame& game = Game();
    game.report.clear();
    if (!game.session)
        return "";
    const Platform::RectTransform* element = game.session->Input().FindByName(name);
    if (!element || !element->GetGameObject().ActiveInHierarchy())
        return "";
    const glm::vec2 centre = element->ScreenRect().Center();
    game.report = fmt::format("{} {}", centre.x, centre.y);
    return game.report.c_str();
}

// The page is going away or out of sight before another frame runs: the progress is saved now.
extern "C" EMSCRIPTEN_KEEPALIVE void streakline_page_hidden() {
    if (WebGame& game = Game(); game.session)
        game.session->SaveNow();
}

int main() {
    Platform::BrowserPage::MountSaves(SaveFolder, Start);
    return 0;
}
