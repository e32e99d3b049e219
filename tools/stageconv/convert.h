#pragma once
// Stage records moved between the level editor's form and the game's. The two share the fourteen layers and
// the type-count character; only the game's record has the special layer between them, which the editor
// cannot show, so a game record crosses over only when that layer is empty.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules/stage_record.h"
#include "core/rules/stage_records.h"

namespace qv::stageconv {

using rules::RecordKind;

constexpr RecordKind OtherKind(RecordKind kind) {
    return kind == RecordKind::kGame ? RecordKind::kEditor : RecordKind::kGame;
}

// One record, or why it cannot be converted.
struct Converted {
    std::optional<std::string> record;
    std::string refusal;  // set when record is empty
};

// `record`, of `from`'s length, in the other kind's form: the layer characters as they are, an empty special
// layer added or an empty one left out, and the type count as `from` reads it, which keeps the type
// character whenever the other kind holds that count. An editor record always converts; a game record with
// a special tile or with 33 or 34 types is refused.
Converted ConvertRecord(std::string_view record, RecordKind from);

// A whole list, or nothing: one refusal for each record that cannot cross, naming its stage number.
struct ConvertedStages {
    std::vector<std::string> records;
    std::vector<std::string> refusals;
};
ConvertedStages ConvertStages(const rules::StageRecords& records, RecordKind from);

}  // namespace qv::stageconv
