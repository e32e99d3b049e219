// The script reader on any input: every line it reads gets an answer of one line of valid JSON, which
// echoes the command and its arguments as a game's answer would.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/script_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (qv::LineRead read; (read = qv::ReadScriptLine(in, line)) == qv::LineRead::Line;) {
        if (qv::IsBlankOrComment(line)) continue;
        std::string error;
        const std::optional<qv::ScriptCommand> command = qv::ParseScriptLine(line, error);
        const nlohmann::json answer =
            command ? nlohmann::json{{"ok", true}, {"command", command->name}, {"args", command->args}}
                    : nlohmann::json{{"ok", false}, {"error", error}};
        const std::string text = qv::AnswerLine(answer);
        if (text.find('\n') != std::string::npos || !nlohmann::json::accept(text)) std::abort();
    }
    return 0;
}
