#pragma once
// The tool's command line, read without touching any file.

#include <optional>
#include <string>
#include <vector>

namespace qv::stageconv {

enum class Action { kHelp, kToGame, kToEditor, kPut };

struct Command {
    Action action = Action::kHelp;
    // The records converted: an editor file for to-game and put, a game database for to-editor.
    std::string source;
    int sourceStage = 0;   // put: the editor's stage taken
    std::string database;  // put: the game database copied
    int stage = 0;         // put: the stage number it gets in the copy
    std::string output;
};

struct ParsedCommand {
    std::optional<Command> command;
    std::string error;  // set when command is empty
};

// `args` without the program name.
ParsedCommand ParseCommand(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace qv::stageconv
