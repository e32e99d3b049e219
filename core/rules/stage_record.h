#pragma once
// One stage as text. The game's record holds the 14 layers of 90 cells, the special layer's 126 and the
// type-count character: 1387 characters. The level editor keeps its own record without the special layer:
// 1261. "1" marks a tile, any other character none; the last character's code minus 64 is the type count.

#include <optional>
#include <string>
#include <string_view>

#include "core/rules/board_rules.h"
#include "core/rules/cell_set.h"

namespace qv::rules {

enum class RecordKind { kGame, kEditor };

constexpr int kRecordLength = kCellCount + 1;
constexpr int kEditorRecordLength = kSpecialOffset + 1;
// The editor writes type counts of at most 32, so its cycle always stays inside the dealing pool.
constexpr int kEditorTypeCount = 32;

constexpr int RecordLength(RecordKind kind) {
    return kind == RecordKind::kGame ? kRecordLength : kEditorRecordLength;
}
// The cells a record of this kind holds, from cell 0 on.
constexpr int RecordCells(RecordKind kind) {
    return RecordLength(kind) - 1;
}
constexpr int MaxTypeCount(RecordKind kind) {
    return kind == RecordKind::kGame ? kTypeCount : kEditorTypeCount;
}

struct StageLayout {
    CellSet cells;
    int typeCount = 1;  // 1..MaxTypeCount of the record's kind
};

// What the game and the editor read from a record of any length: a tile for every "1" among the characters
// before the last, as far as the kind's cells go, and the type count clamped to 1..MaxTypeCount. An empty
// record holds no tiles and one type.
StageLayout ReadLayout(std::string_view record, RecordKind kind);

struct ParsedLayout {
    std::optional<StageLayout> layout;
    std::string error;  // set when layout is empty
};

// The same for a record that must have its kind's length; any other is refused with a message.
ParsedLayout ParseRecord(std::string_view record, RecordKind kind = RecordKind::kGame);

// A record of `kind` with tiles on `cells` (as far as the kind holds them) and `typeCount` types, written
// with "0" for the empty cells.
std::string MakeRecord(const CellSet& cells, int typeCount, RecordKind kind = RecordKind::kGame);

}  // namespace qv::rules
