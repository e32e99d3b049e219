/*
 * Converts between a stage's text record and its set of cells. ReadLayout accepts any length,
 * ParseRecord checks the length before handing over to it, and MakeRecord writes the reverse.
 */
#include "core/rules/stage_record.h"

#include <algorithm>

namespace qv::rules {
namespace {

// "A" = 1, "B" = 2, ...
constexpr int kTypeCountBase = 64;

}  // namespace

StageLayout ReadLayout(std::string_view record, RecordKind kind) {
    StageLayout layout;
    if (record.empty()) return layout;
    // The empty check above keeps size() - 1 from wrapping around.
    const size_t cells = std::min(record.size() - 1, static_cast<size_t>(RecordCells(kind)));
    for (size_t i = 0; i < cells; ++i)
        if (record[i] == '1') layout.cells.Set(static_cast<int>(i));
    const int code = static_cast<unsigned char>(record.back());
    // 'A' is 65 and gives 1; '0' is 48, gives -16 and is raised to 1.
    layout.typeCount = std::clamp(code - kTypeCountBase, 1, MaxTypeCount(kind));
    return layout;
}

ParsedLayout ParseRecord(std::string_view record, RecordKind kind) {
    const int length = RecordLength(kind);
    if (record.size() != static_cast<size_t>(length))
        return {std::nullopt, "stage record has " + std::to_string(record.size()) + " characters, expected " +
                                  std::to_string(length)};
    return {ReadLayout(record, kind), {}};
}

std::string MakeRecord(const CellSet& cells, int typeCount, RecordKind kind) {
    std::string record(static_cast<size_t>(RecordLength(kind)), '0');
    cells.ForEach([&](int cell) {
        // Cells beyond the kind's range would overwrite the type character or run past the string.
        if (cell < RecordCells(kind)) record[static_cast<size_t>(cell)] = '1';
    });
    record.back() = static_cast<char>(kTypeCountBase + typeCount);
    return record;
}

}  // namespace qv::rules
