/*
 * Add and Remove walk the same CoverGraph list, so one exactly undoes the other.
 */
#include "core/rules/cover_counts.h"

#include "core/rules/cover_graph.h"

namespace qv::rules {

CoverCounts::CoverCounts(const CellSet& on) {
    on.ForEach([this](int cell) { Add(cell); });
}

void CoverCounts::Add(int cell) {
    if (on_.Test(cell)) return;
    on_.Set(cell);
    for (int below : CoverGraph::Get().Below(cell))
        ++count_[below];
}

void CoverCounts::Remove(int cell) {
    // Without this check a count of 0 would wrap to 255 and read as covered.
    if (!on_.Test(cell)) return;
    on_.Reset(cell);
    for (int below : CoverGraph::Get().Below(cell))
        --count_[below];
}

}  // namespace qv::rules
