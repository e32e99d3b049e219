/*
 * Runs the commands: Main parses the arguments, refuses an output that is also an input, and hands
 * over to Put or Convert. Both load their files through ReadStageFile, build the new list entirely
 * in memory and call Write only when nothing was refused, so a refusal leaves the output path
 * untouched. ReadStageFile and Write report their own failures, so their callers only return 1.
 */
#include "tools/stageconv/stageconv.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/rules/chapters.h"
#include "core/rules/stage_text.h"
#include "platform/files.h"
#include "tools/stageconv/convert.h"

namespace qv::stageconv {
namespace {

namespace fs = std::filesystem;

// A refusal names no more records than this; a whole database of special stages says enough with a few.
constexpr size_t kNamedRefusals = 20;

const char* KindName(RecordKind kind) {
    return kind == RecordKind::kGame ? "game" : "editor";
}

// Stages count from 0, so a count of 5 reads "it holds 5 stages, 0 to 4". Zero is handled first
// because count - 1 would wrap round in an unsigned type.
std::string StagesHeld(size_t count) {
    if (count == 0) return "it holds no stage";
    if (count == 1) return "it holds 1 stage, 0";
    return "it holds " + std::to_string(count) + " stages, 0 to " + std::to_string(count - 1);
}

// The file read as the editor (or the game) reads it. What the reader drops is reported in the game's own
// words, under a line that says which file they come from; a file with no record of the kind is refused.
std::optional<StageFile> ReadStageFile(const std::string& name, RecordKind kind, std::ostream& err) {
    const std::optional<std::string> text = Files::ReadText(name);
    if (!text) {
        err << "stageconv: cannot read " << name << '\n';
        return std::nullopt;
    }
    // The reader's messages are collected here so that the line naming the file can be printed
    // ahead of them. Dropped records do not fail the run by themselves; only an empty list does.
    std::ostringstream dropped;
    StageFile file{name, rules::LoadStageText(*text, kind, rules::TextLife::kPassing, dropped)};
    if (!dropped.str().empty())
        err << "stageconv: " << name << ": left out, not " << KindName(kind) << " records of "
            << rules::RecordLength(kind) << " characters:\n"
            << dropped.str();
    // Callers rely on at least one record: Convert prints size() - 1 as the last stage number.
    if (file.records.empty()) {
        err << "stageconv: " << name << " holds no " << KindName(kind) << " record\n";
        return std::nullopt;
    }
    return file;
}

// The files are compared as the system sees them, so another spelling of a path or a link to it is caught.
bool IsInput(const Command& command, const std::string& output) {
    // Given an error code, equivalent returns false instead of throwing when the output does not
    // exist yet, which is the ordinary case. The conversions leave database empty, so it is
    // skipped.
    std::error_code ec;
    for (const std::string& input : {command.source, command.database})
        if (!input.empty() && fs::equivalent(input, output, ec)) return true;
    return false;
}

bool Write(const std::string& name, const std::vector<std::string>& records, std::ostream& err) {
    if (Files::WriteText(name, rules::JoinStageText(records))) return true;
    err << "stageconv: cannot write " << name << '\n';
    return false;
}

int Convert(const Command& command, RecordKind from, std::ostream& out, std::ostream& err) {
    const std::optional<StageFile> source = ReadStageFile(command.source, from, err);
    if (!source) return 1;
    const ConvertedStages converted = ConvertStages(source->records, from);
    if (!converted.refusals.empty()) {
        // With 25 refusals, 20 are printed one by one and the line after them reports the other 5.
        for (size_t i = 0; i < std::min(converted.refusals.size(), kNamedRefusals); ++i)
            err << "stageconv: " << source->name << ": " << converted.refusals[i] << '\n';
        if (converted.refusals.size() > kNamedRefusals)
            err << "stageconv: " << source->name << ": and " << converted.refusals.size() - kNamedRefusals
                << " more stages that cannot be converted\n";
        err << "stageconv: nothing written\n";
        return 1;
    }
    if (!Write(command.output, converted.records, err)) return 1;
    out << "wrote " << command.output << ": " << converted.records.size() << ' ' << KindName(OtherKind(from))
        << " records, stages 0 to " << converted.records.size() - 1 << " of " << source->name << '\n';
    return 0;
}

int Put(const Command& command, std::ostream& out, std::ostream& err) {
    const std::optional<StageFile> editor = ReadStageFile(command.source, RecordKind::kEditor, err);
    if (!editor) return 1;
    const std::optional<StageFile> database = ReadStageFile(command.database, RecordKind::kGame, err);
    if (!database) return 1;
    const PutResult put = PutStage(*editor, command.sourceStage, *database, command.stage);
    if (!put.records) {
        err << "stageconv: " << put.error << '\n';
        return 1;
    }
    if (!Write(command.output, *put.records, err)) return 1;
    out << "wrote " << command.output << ": " << put.records->size() << " game records, stage "
        << command.stage << (put.appended ? " (appended)" : " (replaced)") << " is stage "
        << command.sourceStage << " of " << editor->name << '\n';
    // Stages count from 0, so kStageCount itself is the first one not dealt. This is only a note:
    // the file is already written and the status stays 0.
    if (command.stage >= rules::kStageCount)
        err << "stageconv: note: the game plays only the first " << rules::kStageCount
            << " stages of a database, so it never deals stage " << command.stage << '\n';
    return 0;
}

}  // namespace

PutResult PutStage(const StageFile& editor, int editorStage, const StageFile& database, int stage) {
    // A negative number would become a huge size_t here and so be refused by the range checks
    // below.
    const size_t from = static_cast<size_t>(editorStage), to = static_cast<size_t>(stage);
    if (from >= editor.records.size())
        return {std::nullopt, false,
                editor.name + " has no stage " + std::to_string(editorStage) + ": " +
                    StagesHeld(editor.records.size())};
    // Equality is allowed here, unlike for the editor's stage: in a database of 100 records, 99
    // replaces the last, 100 appends and 101 is refused.
    if (to > database.records.size())
        return {std::nullopt, false,
                database.name + " has no stage " + std::to_string(stage) +
                    " to replace: " + StagesHeld(database.records.size()) + ", and stage " +
                    std::to_string(database.records.size()) + " appends one"};
    // An editor record always fits the game's.
    std::string record = *ConvertRecord(editor.records[from], RecordKind::kEditor).record;
    std::vector<std::string> records(database.records.begin(), database.records.end());
    // Settled before push_back, since afterwards size() would no longer equal to and the result
    // would be reported as a replacement.
    const bool appended = to == records.size();
    if (appended)
        records.push_back(std::move(record));
    else
        records[to] = std::move(record);
    return {std::move(records), appended, {}};
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedCommand parsed = ParseCommand(args);
    if (!parsed.command) {
        err << "stageconv: " << parsed.error << '\n' << kUsage;
        return 2;
    }
    const Command& command = *parsed.command;
    // Help is answered before the file check, as its Command names no files.
    if (command.action == Action::kHelp) {
        out << kUsage;
        return 0;
    }
    // Put and Convert write straight to the given name, so this has to come before them to keep
    // the inputs intact.
    if (IsInput(command, command.output)) {
        err << "stageconv: " << command.output << " is a file the command reads; write to another file\n";
        return 1;
    }
    // Convert takes the kind it reads, not the kind it makes: to-game reads editor records,
    // to-editor reads game records.
    if (command.action == Action::kPut) return Put(command, out, err);
    return Convert(command, command.action == Action::kToGame ? RecordKind::kEditor : RecordKind::kGame, out,
                   err);
}

}  // namespace qv::stageconv
