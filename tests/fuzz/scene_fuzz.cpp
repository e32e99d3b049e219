// The scene loader on any text: a scene, or a SceneError that names the problem. Anything else that escapes
// (another exception, a crash, a sanitizer's report) is a failure.

#include <cstdint>
#include <string_view>

#include "platform/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        qv::SceneManager::Get().Build("Fuzz", std::string_view(reinterpret_cast<const char*>(data), size),
                                      "Fuzz.json");
    } catch (const qv::SceneError&) {
    }
    return 0;
}
