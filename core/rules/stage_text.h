#pragma once
// A stage database as text: records in stage order with "," and a line break between them. Line feeds,
// carriage returns and tabs may stand anywhere, even inside a record, and are not part of it.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules/chapters.h"
#include "core/rules/stage_record.h"
#include "core/rules/stage_records.h"

namespace qv::rules {

// A piece of the text that is not a record of the kind read.
struct DroppedPiece {
    size_t index = 0;  // in the split at ",", dropped pieces counted
    size_t length = 0;
};

// Whether the text read stays valid as long as the program runs. The records of a lasting text are views
// into it; a passing text is copied once, whole, and the records view the copy.
enum class TextLife { kLasting, kPassing };

// The breaks removed, the text split at every "," (empty pieces kept): the pieces of the kind's length, in
// order. Every other piece goes to `dropped`, and the records behind it move up a stage number.
StageRecords ReadStageText(std::string_view text, RecordKind kind, TextLife life,
                           const std::function<void(const DroppedPiece&)>& dropped);

// How many dropped pieces the debug log names one by one; a text that is not a database at all would
// otherwise write a line for every one of its commas.
constexpr size_t kLoggedDrops = 20;

// ReadStageText with a line "Error_DB_Length!:" index ":" length on `log` for each of the first
// kLoggedDrops dropped pieces, and one closing line for how many more were dropped.
StageRecords LoadStageText(std::string_view text, RecordKind kind, TextLife life, std::ostream& log);

// The records as a stage file: "," and a line break between consecutive records, nothing after the last.
std::string JoinStageText(const StageRecords& records);

// How many stages a database of this many records gives the game: every record, up to its 1,500 stages.
int PlayableStageCount(size_t records);

}  // namespace qv::rules
