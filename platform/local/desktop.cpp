/*
 * Sends copy and open requests either to SDL and the desktop's opener or, without a usable
 * desktop, into one in-memory record that the reading functions return. Each call asks Headless()
 * again, so the route follows the engine's current state.
 */
#include "platform/local/desktop.h"

#include <SDL.h>

#include "platform/engine.h"
#include "platform/local/opener.h"

namespace qv::local {
namespace {

struct Recorded {
    std::string clipboard;
    std::vector<std::filesystem::path> openedFiles;
};

Recorded& Current() {
    static Recorded recorded;
    return recorded;
}

// An engine that is not ready counts as headless, and its backend is not asked.
bool Headless() {
    Engine& engine = Engine::Get();
    return !engine.ready() || engine.backend().headless();
}

}  // namespace

bool CopyToClipboard(const std::string& text, std::string& error) {
    if (Headless()) {
        Current().clipboard = text;
        return true;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

std::string ClipboardText() {
    if (Headless()) return Current().clipboard;
    char* text = SDL_GetClipboardText();
    // SDL hands over its own buffer, so the text is copied before SDL_free releases it.
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

bool OpenInViewer(const std::filesystem::path& file, std::string& error) {
    if (Headless()) {
        Current().openedFiles.push_back(file);
        return true;
    }
    return StartViewer(file, error);
}

const std::vector<std::filesystem::path>& OpenedFiles() {
    return Current().openedFiles;
}

}  // namespace qv::local
