/*
 * Rewrites stage records from one form to the other, first testing whether the target can hold
 * what the source has. A single record yields either its new text or a refusal phrase; the list
 * version runs each record through that, puts the stage number before each phrase and gives up the
 * whole list if one fails.
 */
#include "tools/stageconv/convert.h"

#include "core/rules/board_rules.h"

namespace qv::stageconv {
namespace {

int SpecialTiles(const rules::CellSet& cells) {
    int count = 0;
    cells.ForEach([&](int cell) { count += cell >= rules::kSpecialOffset; });
    return count;
}

std::string Plural(int count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

Converted ConvertRecord(std::string_view record, RecordKind from) {
    const RecordKind to = OtherKind(from);
    const rules::StageLayout layout = rules::ReadLayout(record, from);
    // Every editor record fits the game's; the way back can lose what the editor has no place for.
    std::vector<std::string> reasons;
    if (to == RecordKind::kEditor) {
        if (const int special = SpecialTiles(layout.cells); special > 0)
            reasons.push_back(Plural(special, "special tile") + ", and the editor has no special layer");
        if (layout.typeCount > rules::kEditorTypeCount)
            reasons.push_back(Plural(layout.typeCount, "tile type") + ", and the editor holds at most " +
                              std::to_string(rules::kEditorTypeCount));
    }
    // Both reasons can apply at once, and both are then told, joined by "; it also holds", so the
    // designer learns of them in one run.
    if (!reasons.empty()) {
        std::string refusal = "holds " + reasons[0];
        for (size_t i = 1; i < reasons.size(); ++i)
            refusal += "; it also holds " + reasons[i];
        return {std::nullopt, refusal};
    }
    // An empty record of the other kind brings the empty special layer, if any, and the type character.
    std::string converted = rules::MakeRecord({}, layout.typeCount, to);
    // Copies only the layers the two forms share. What follows them stays as MakeRecord built it,
    // so the source's own type character is not copied but made anew from the count.
    converted.replace(0, rules::kSpecialOffset, record.substr(0, rules::kSpecialOffset));
    return {std::move(converted), {}};
}

ConvertedStages ConvertStages(const rules::StageRecords& records, RecordKind from) {
    ConvertedStages stages;
    for (size_t stage = 0; stage < records.size(); ++stage) {
        Converted one = ConvertRecord(records[stage], from);
        if (one.record)
            stages.records.push_back(std::move(*one.record));
        else
            stages.refusals.push_back("stage " + std::to_string(stage) + " " + one.refusal);
    }
    // Dropping just the refused stages would shift the numbers of those after them.
    if (!stages.refusals.empty()) stages.records.clear();
    return stages;
}

}  // namespace qv::stageconv
