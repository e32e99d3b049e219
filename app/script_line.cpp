/*
 * Turns the bytes of a script into checked commands and answers back into text, keeping no state
 * between calls. A line is read first, then tested for being blank or a comment, then parsed: the
 * parser itself skips neither, and answers a blank line as an unknown command. Parsing splits on
 * spaces and checks the number of arguments against a table.
 */
#include "app/script_line.h"

#include <string_view>

#include "platform/sdl/text_unicode.h"

namespace qv {

namespace {

// The carriage return counts as a space, so a line ending in CR LF does not leave one stuck to its
// last word.
constexpr std::string_view kSpaces = " \t\n\v\f\r";

struct Syntax {
    std::string_view name;
    size_t minArgs, maxArgs;
};
constexpr Syntax kCommands[] = {
    {"tap", 1, 1},    {"press", 1, 1}, {"release", 1, 1}, {"drag", 2, 2},  {"key", 1, 1},  {"wait", 1, 1},
    {"frames", 1, 1}, {"shot", 1, 1},  {"dump", 1, 1},    {"state", 0, 0}, {"pref", 1, 2}, {"lang", 1, 1},
    {"window", 1, 1}, {"clock", 1, 2}, {"type", 1, 1},    {"quit", 0, 0},
};

// The next word of `line` from `at` on, moving `at` past it; empty at the end.
std::string NextWord(const std::string& line, size_t& at) {
    const size_t start = line.find_first_not_of(kSpaces, at);
    if (start == std::string::npos) {
        at = line.size();
        return {};
    }
    // A word that ends the line finds no space after it; the minimum turns that npos into the
    // line's size, from where the next call returns empty.
    at = std::min(line.find_first_of(kSpaces, start), line.size());
    return line.substr(start, at - start);
}

bool IsUtf8(const std::string& text) {
    return sdl::EncodeUtf8(sdl::DecodeUtf8(text)) == text;
}

}  // namespace

LineRead ReadScriptLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    using Traits = std::istream::traits_type;
    for (Traits::int_type c; !Traits::eq_int_type(c = buffer->sbumpc(), Traits::eof());) {
        if (c == '\n') return LineRead::Line;
        // Tested after the line feed, so a line of exactly the limit still passes. The rest of a
        // longer line stays unread.
        if (line.size() == kMaxScriptLine) return LineRead::TooLong;
        line.push_back(Traits::to_char_type(c));
    }
    // Reading from the buffer directly leaves the stream's state alone, so the end is recorded by
    // hand. A last line without a line feed still counts as a line.
    in.setstate(std::ios::eofbit);
    return line.empty() ? LineRead::End : LineRead::Line;
}

bool IsBlankOrComment(const std::string& line) {
    const size_t first = line.find_first_not_of(kSpaces);
    return first == std::string::npos || line[first] == '#';
}

std::optional<ScriptCommand> ParseScriptLine(const std::string& line, std::string& error) {
    if (!IsUtf8(line)) {
        error = "the line is not UTF-8 text: " + line;
        return std::nullopt;
    }
    if (line.find('\0') != std::string::npos) {
        error = "the line holds a NUL byte";
        return std::nullopt;
    }
    ScriptCommand command;
    size_t at = 0;
    command.name = NextWord(line, at);
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kCommands)
        if (s.name == command.name) syntax = &s;
    if (!syntax) {
        error = "unknown command \"" + command.name + "\"";
        return std::nullopt;
    }
    size_t afterFirst = at;
    for (std::string word; !(word = NextWord(line, at)).empty();) {
        command.args.push_back(std::move(word));
        if (command.args.size() == 1) afterFirst = at;
    }
    // A text value may hold spaces: `pref`'s value is everything after the key, `type`'s text the whole
    // rest of the line after one space, as it was typed (spaces at either end too).
    if (command.name == "pref" && command.args.size() > 2) {
        // "pref name a  b" splits into three words; the value is cut from the line again as "a
        // b", its inner spaces kept.
        const size_t from = line.find_first_not_of(kSpaces, afterFirst);
        command.args.resize(1);
        command.args.push_back(line.substr(from, line.find_last_not_of(kSpaces) + 1 - from));
    }
    if (command.name == "type") {
        const size_t from = line.find_first_not_of(kSpaces) + command.name.size() + 1;
        command.args.clear();
        // A bare "type" leaves no argument, which the count below refuses.
        if (from < line.size()) command.args.push_back(line.substr(from));
    }
    if (command.args.size() < syntax->minArgs || command.args.size() > syntax->maxArgs) {
        error = "wrong arguments for \"" + command.name + "\": " + line;
        return std::nullopt;
    }
    return command;
}

std::string AnswerLine(const nlohmann::json& answer) {
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace qv
