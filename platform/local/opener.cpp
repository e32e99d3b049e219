#include "platform/local/opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace qv::local {
namespace {

std::vector<pid_t>& Openers() {
    static std::vector<pid_t> openers;  // started and not reaped yet
    return openers;
}

// An opener that has ended is reaped here rather than by a SIGCHLD handler, which would take every other
// child's status from whoever waits for it.
void ReapOpeners() {
    std::erase_if(Openers(), [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool StartViewer(const std::filesystem::path& file, std::string& error) {
    ReapOpeners();
    std::string opener = "xdg-open", path = file.string();
    char* argv[] = {opener.data(), path.data(), nullptr};
    pid_t pid = 0;
    if (const int failed = ::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ)) {
        error = failed == ENOENT ? "xdg-open is not installed"
                                 : std::string("xdg-open: ") + std::strerror(failed);
        return false;
    }
    Openers().push_back(pid);
    return true;
}

}  // namespace qv::local
