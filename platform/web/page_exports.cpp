// What the page's tests ask of the running game, answered by the script runner's own commands: the
// `state` answer, and the point a `tap` on an element would land on. Linked into the web program alone
// (it needs the app's runner, which the engine's libraries do not have).

#include <emscripten.h>

#include <ostream>
#include <string>

#include "app/script.h"

namespace {

qv::ScriptRunner& Runner() {
    // The answers go back to the page as return values; nothing is written as script output.
    static std::ostream nowhere(nullptr);
    static qv::ScriptRunner runner(nowhere);
    return runner;
}

// The text stays valid until the next call, long enough for the page to copy it.
const char* Answer(const nlohmann::json& answer) {
    static std::string text;
    text = answer.dump();
    return text.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* quorvel_state() {
    return Answer(Runner().Execute("state"));
}

EMSCRIPTEN_KEEPALIVE const char* quorvel_locate(const char* path) {
    return Answer(Runner().Locate(path));
}

}  // extern "C"
