/*
 * Reaches the page through small JavaScript snippets. Callables that must outlive the C++ call
 * that brought them are parked in function-local statics: MountSaves stores its continuation
 * before the read starts, and the exported function below takes it out and runs it once the read
 * has ended. RunFrames likewise stores the callable that RunFrame calls each frame until it
 * returns false.
 */
#include "platform/render/web/BrowserPage.h"

#include <utility>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/base/Debug.h"

namespace Platform {

namespace {

std::function<void()>& ReadyCall() {
    static std::function<void()> call;
    return call;
}

std::function<bool()>& FrameCall() {
    static std::function<bool()> call;
    return call;
}

void RunFrame() {
    if (!FrameCall()())
        emscripten_cancel_main_loop();
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void streakline_saves_mounted(int failed) {
    if (failed)
        Debug::LogWarning("The browser's storage cannot be read; the game starts afresh");
    // Moved into a local, so the callable stays alive while it runs even if it fills the slot
    // again.
    std::function<void()> ready = std::move(ReadyCall());
    ready();
}

void BrowserPage::MountSaves(const std::string& folder, std::function<void()> ready) {
    ReadyCall() = std::move(ready);
    // clang-format off
    EM_ASM({
        const folder = UTF8ToString($0);
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
        FS.syncfs(true, function(error) {
            if (error) console.warn('streakline: reading the saves failed: ' + error);
            Module.ccall('streakline_saves_mounted', null, ['number'], [error ? 1 : 0]);
        });
    }, folder.c_str());
    // clang-format on
}

void BrowserPage::Flush() {
    // clang-format off
    EM_ASM({
        FS.syncfs(false, function(error) {
            if (error) console.warn('streakline: the saves did not reach the browser storage: ' + error);
            // Counts flushes that have ended, failed ones included.
            Module.savesFlushed = (Module.savesFlushed || 0) + 1;
        });
    });
    // clang-format on
}

void BrowserPage::RunFrames(std::function<bool()> frame) {
    FrameCall() = std::move(frame);
    // The 0 leaves the pace to animation frames; the false lets this call return.
    emscripten_set_main_loop(RunFrame, 0, false);
}

glm::ivec2 BrowserPage::ViewportSize() {
    return {EM_ASM_INT({ return window.innerWidth; }), EM_ASM_INT({ return window.innerHeight; })};
}

void BrowserPage::Vibrate(int milliseconds) {
    EM_ASM(
        {
            if (navigator.vibrate)
                navigator.vibrate($0);
        },
        milliseconds);
}

} // namespace Platform
