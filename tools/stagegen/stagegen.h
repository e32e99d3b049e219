#pragma once
// The stage generator: 1,500 game records made from one seed, growing through the chapters.

#include <cstdint>
#include <string>
#include <vector>

#include "core/rules/chapters.h"

namespace qv::stagegen {

using rules::ChapterLength;
using rules::ChapterOf;
using rules::ChapterStart;
using rules::kStageCount;

// The records in stage order; the same seed always gives the same records.
std::vector<std::string> GenerateRecords(uint64_t seed);
// The database text: the records joined by ",\n", nothing after the last.
std::string GenerateStages(uint64_t seed);

}  // namespace qv::stagegen
