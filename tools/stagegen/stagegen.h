#pragma once
// The stage generator: 1,500 game records made from one seed, growing through the chapters.

#include <cstdint>
#include <string>
#include <vector>

namespace qv::stagegen {

constexpr int kStageCount = 1500;

// Chapter 1 holds stages 0..7, chapter 2 stages 8..19, every later chapter twenty stages.
int ChapterOf(int stageIndex);
int ChapterStart(int chapter);
int ChapterLength(int chapter);

// The records in stage order; the same seed always gives the same records.
std::vector<std::string> GenerateRecords(uint64_t seed);
// The database text: the records joined by ",\n", nothing after the last.
std::string GenerateStages(uint64_t seed);

}  // namespace qv::stagegen
