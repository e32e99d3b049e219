#pragma once
// Reading a script, apart from the game: its lines, each line's command and arguments, and the answer's
// line of JSON. A bad line is answered without touching the game.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv {

// A line longer than this is no script line (a binary file, /dev/zero): reading stops there instead of
// growing without end.
inline constexpr size_t kMaxScriptLine = 64 * 1024;

enum class LineRead { Line, End, TooLong };
// The next line of `in` without its line feed.
LineRead ReadScriptLine(std::istream& in, std::string& line);

// A blank line or a comment ("# ..."), which gets no answer.
bool IsBlankOrComment(const std::string& line);

struct ScriptCommand {
    std::string name;
    // `pref KEY VALUE`: the value is the rest of the line, spaces and all; `type TEXT`: the text is
    // everything after the space that follows the command.
    std::vector<std::string> args;
};
// The command of a line, or nullopt with the error that answers it: bytes that are not UTF-8 or a NUL
// (which would cut a file name short), an unknown command, the wrong number of arguments.
std::optional<ScriptCommand> ParseScriptLine(const std::string& line, std::string& error);

// An answer as one line of JSON. Bytes that are not UTF-8 (a stored text, a name the game made) become
// U+FFFD instead of ending the session.
std::string AnswerLine(const nlohmann::json& answer);

}  // namespace qv
