// The screenshot share: the main camera's picture written to the cache folder, then the share sheet.

#include <iostream>
#include <system_error>

#include "platform/config.h"
#include "platform/files.h"
#include "progress/player_info_manager.h"

namespace qv {

void PlayerInfoManager::ShareScreenshot() {
    StartRoutine(this, "TakeScreenshotAndShare", TakeScreenshotAndShare());
}

Routine PlayerInfoManager::TakeScreenshotAndShare() {
    co_await EndOfFrame();
    TakeScreenshot();

    co_await EndOfFrame();
    if (textureScreenShot.pixels.empty()) co_return;

    co_await EndOfFrame();
    const std::filesystem::path file = Files::CacheDir() / kSharedImageName;
    if (!WriteSharedImage(file)) co_return;

    shareSheet_->Share({file, kShareSubject, Config::String("links.share")});
}

// The render target is the backend's (an off-screen texture of the screen's size in a window, the software
// surface headless); the main camera is drawn into it alone and read back, and the screen keeps its frame.
void PlayerInfoManager::TakeScreenshot() {
    if (!RenderMainCamera(textureScreenShot)) textureScreenShot = {};
}

bool PlayerInfoManager::WriteSharedImage(const std::filesystem::path& file) {
    // Written beside the file and renamed over it, so a viewer that has the last picture open never reads
    // half of the new one.
    std::filesystem::path written = file;
    written += ".new";
    std::string error;
    std::error_code ec;
    if (!Files::EnsureDir(file.parent_path())) {
        error = "the folder cannot be made";
    } else if (WritePng(textureScreenShot, written, error)) {
        std::filesystem::rename(written, file, ec);
        if (!ec) return true;
        error = ec.message();
        std::filesystem::remove(written, ec);
    }
    // The game goes on without the share; a player who tries again does not fill the log.
    if (!isShareFailureReported_) {
        isShareFailureReported_ = true;
        std::cerr << "quorvel: cannot share the screenshot: cannot write " << file << ": " << error << "\n";
    }
    return false;
}

}  // namespace qv
