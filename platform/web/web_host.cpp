// The browser's side of platform/host.h: the page calls each frame on the display's turn, there are no
// threads, saved files live in the browser's storage (web/storage.js mounts and loads it before the game
// starts) and the fonts come with the page.

#include <emscripten.h>

#include "platform/files.h"
#include "platform/host.h"

namespace qv::host {

namespace {
std::function<bool()>& LoopFrame() {
    static std::function<bool()> frame;
    return frame;
}
}  // namespace

void RunFrames(std::function<bool()> frame) {
    LoopFrame() = std::move(frame);
    // Timed by requestAnimationFrame. The call unwinds the caller's code without running its destructors,
    // so what the caller holds stays in place for the frames.
    emscripten_set_main_loop(
        [] {
            if (!LoopFrame()()) emscripten_cancel_main_loop();
        },
        0, true);
}

std::launch BesideLaunch() {
    return std::launch::deferred;
}

void RunAsWorker(const std::function<void()>& work) {
    work();
}

bool BackendWaitsForFrames() {
    return false;
}

bool HighDensityWindow() {
    return true;
}

std::filesystem::path FontFolder(const char*) {
    return Files::AssetDir() / "fonts";
}

void TellStoreProblems(const std::string& text) {
    // Standard error has it in the console already; the page shows it, a notice a line. A refused storage
    // was told in the player's words already, and the store's line about it would only repeat it.
    std::string lines = text;
    while (!lines.empty() && lines.back() == '\n')
        lines.pop_back();
    if (!lines.empty())
        EM_ASM(
            {
                if (!quorvelStorage.refused) Module.quorvelShow(UTF8ToString($0));
            },
            lines.c_str());
}

void BeforeSoundOpens() {}

void FirstFrameShown() {
    EM_ASM(Module.quorvelFirstFrame());
}

void DataSaved() {
    EM_ASM(quorvelStorage.saved());
}

}  // namespace qv::host
