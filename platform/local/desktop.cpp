#include "platform/local/desktop.h"

#include <SDL.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/engine.h"

extern char** environ;

namespace qv::local {
namespace {

struct Recorded {
    std::string clipboard;
    std::vector<std::filesystem::path> openedFiles;
    std::vector<pid_t> openers;  // started and not reaped yet
};

Recorded& Current() {
    static Recorded recorded;
    return recorded;
}

bool Headless() {
    Engine& engine = Engine::Get();
    return !engine.ready() || engine.backend().headless();
}

// An opener that has ended is reaped here rather than by a SIGCHLD handler, which would take every other
// child's status from whoever waits for it.
void ReapOpeners() {
    std::vector<pid_t>& openers = Current().openers;
    std::erase_if(openers, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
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
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

bool OpenInViewer(const std::filesystem::path& file, std::string& error) {
    if (Headless()) {
        Current().openedFiles.push_back(file);
        return true;
    }
    ReapOpeners();
    std::string opener = "xdg-open", path = file.string();
    char* argv[] = {opener.data(), path.data(), nullptr};
    pid_t pid = 0;
    if (const int failed = ::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ)) {
        error = failed == ENOENT ? "xdg-open is not installed"
                                 : std::string("xdg-open: ") + std::strerror(failed);
        return false;
    }
    Current().openers.push_back(pid);
    return true;
}

const std::vector<std::filesystem::path>& OpenedFiles() {
    return Current().openedFiles;
}

}  // namespace qv::local
