// The desktop's side of platform/host.h: the program owns its loop and has threads; files and fonts are
// the system's.

#include <dlfcn.h>

#include <thread>

#include "platform/host.h"

namespace qv::host {
namespace {

// libasound writes its own lines to stderr when the machine has no sound card, before SDL reports the
// failure that our one message names. Its handler is set on the same library SDL loads later (dlopen
// shares one copy), so those lines stay out; without libasound there is nothing to quiet.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void RunFrames(std::function<bool()> frame) {
    while (frame()) {
    }
}

std::launch BesideLaunch() {
    return std::launch::async;
}

void RunAsWorker(const std::function<void()>& work) {
    std::thread(work).join();
}

bool BackendWaitsForFrames() {
    return true;
}

bool HighDensityWindow() {
    return false;
}

std::filesystem::path FontFolder(const char* systemDir) {
    return systemDir;
}

void TellStoreProblems(const std::string&) {}

void BeforeSoundOpens() {
    using ErrorHandler = decltype(&IgnoreAlsaError);
    void* asound = dlopen("libasound.so.2", RTLD_LAZY);
    if (!asound) return;
    auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(asound, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(IgnoreAlsaError);
}

void FirstFrameShown() {}

void DataSaved() {}

}  // namespace qv::host
