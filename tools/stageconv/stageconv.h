#pragma once
// stageconv: moves stages between the level editor's file and the game's stage database. Inputs are read as
// the editor or the game reads them; an output is written whole or not at all, and never over an input.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/rules/stage_records.h"
#include "tools/stageconv/command_line.h"

namespace qv::stageconv {

// A stage file's records as the editor or the game reads it, with the name the designer gave it.
struct StageFile {
    std::string name;
    rules::StageRecords records;
};

struct PutResult {
    std::optional<std::vector<std::string>> records;  // the database's copy; empty when refused
    bool appended = false;
    std::string error;
};

// `database`'s records with stage `editorStage` of `editor` as game record number `stage`: replacing that
// stage, or appended when `stage` is the number of records. Anything else names what the files hold.
PutResult PutStage(const StageFile& editor, int editorStage, const StageFile& database, int stage);

// The tool on this command line: what it wrote on `out`, every problem on `err`. Exit status 0 when it
// wrote its output, 1 when a file could not be read or written or its records were refused, 2 for a wrong
// command line (with the usage).
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qv::stageconv
