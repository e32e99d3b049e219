/*
 * Turns the argument list into either a filled-in Command or one error message. The first word
 * picks a row of the form table, which fixes the number of operands; the operands are then checked
 * by position and copied into the Command's fields. The first check to fail decides the message,
 * so the later ones can index the operands without testing their number again.
 */
#include "tools/stageconv/command_line.h"

#include <charconv>

namespace qv::stageconv {

const char* const kUsage =
    "usage: stageconv to-game EDITOR_FILE OUT_FILE\n"
    "       stageconv to-editor GAME_FILE OUT_FILE\n"
    "       stageconv put EDITOR_FILE K DATABASE N OUT_FILE\n"
    "       stageconv --help\n"
    "\n"
    "  to-game    every stage of the editor's file as a game record, with an empty special layer\n"
    "  to-editor  every stage of a game database as an editor record; refused when a stage has special\n"
    "             tiles or more than 32 tile types\n"
    "  put        a copy of DATABASE whose stage N is stage K of the editor's file, written to OUT_FILE;\n"
    "             N may be the database's number of stages, which appends it\n"
    "\n"
    "Stage numbers count from 0, as the editor's stage field and quorvel --play do. OUT_FILE may not be\n"
    "one of the files read, and nothing is written when the command fails.\n";

namespace {

// A stage number: whole-string decimal digits only, so "3x" or "-1" is a mistake rather than 3 or -1.
std::optional<int> ParseStage(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts a minus sign, so without the test for it "-0" would pass as 0. A number
    // too big for int sets ec, and anything after the digits leaves stop short of end.
    if (text.empty() || text[0] == '-' || ec != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// operands counts what follows the command word, output file included, so put has 5: source, K,
// database, N and output.
struct Form {
    const char* name;
    Action action;
    size_t operands;
};
constexpr Form kForms[] = {
    {"to-game", Action::kToGame, 2}, {"to-editor", Action::kToEditor, 2}, {"put", Action::kPut, 5}};

}  // namespace

ParsedCommand ParseCommand(const std::vector<std::string>& args) {
    if (args.empty()) return {std::nullopt, "no command given"};
    const std::string& name = args[0];
    if (name == "--help" || name == "-h") {
        if (args.size() > 1) return {std::nullopt, "--help takes nothing after it"};
        // A default Command already has the action kHelp.
        return {Command{}, {}};
    }
    const Form* form = nullptr;
    for (const Form& f : kForms)
        if (name == f.name) form = &f;
    if (!form) return {std::nullopt, "unknown command \"" + name + "\""};
    const std::vector<std::string> operands(args.begin() + 1, args.end());
    if (operands.size() != form->operands)
        return {std::nullopt, name + " takes " + std::to_string(form->operands) + " operands, not " +
                                  std::to_string(operands.size())};
    // A flag in a file's place is a mistake, not a file to make.
    const bool put = form->action == Action::kPut;
    // Only put has numbers among its operands, at indexes 1 and 3. They skip this test so that
    // "-1" there gets the message about K or N below instead of one about file names.
    for (size_t i = 0; i < operands.size(); ++i) {
        const bool number = put && (i == 1 || i == 3);
        if (!number && (operands[i].empty() || operands[i][0] == '-'))
            return {std::nullopt, "\"" + operands[i] + "\" is not a file name (the only flag is --help)"};
    }

    Command command;
    command.action = form->action;
    command.source = operands[0];
    // The output comes last in each form: index 1 for the two conversions, 4 for put.
    command.output = operands.back();
    if (put) {
        const std::optional<int> sourceStage = ParseStage(operands[1]);
        if (!sourceStage)
            return {std::nullopt, "K must be a stage number (0 or more), not \"" + operands[1] + "\""};
        const std::optional<int> stage = ParseStage(operands[3]);
        if (!stage)
            return {std::nullopt, "N must be a stage number (0 or more), not \"" + operands[3] + "\""};
        command.sourceStage = *sourceStage;
        command.database = operands[2];
        command.stage = *stage;
    }
    return {command, {}};
}

}  // namespace qv::stageconv
