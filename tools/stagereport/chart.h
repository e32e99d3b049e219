#pragma once
// The difficulty of every stage on one picture: the solver's and the heuristic player's win shares, the
// bands they should stay in, and where the chapters begin.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/stagereport/report.h"

namespace qv::stagereport {

// The heuristic line is smoothed over this many stages (fewer for a short database).
int MovingAverageWindow(int stageCount);
std::vector<double> MovingAverage(const std::vector<double>& values, int window);

// Empty on success, else why the picture could not be made or written.
std::string WriteDifficultyChart(const std::vector<StageRow>& rows, const ReportOptions& options,
                                 const std::string& path);

}  // namespace qv::stagereport
