// stagereport: how hard every stage of a database plays, as a CSV, a chart and a per-chapter summary.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "core/rules/stage_record.h"
#include "tools/stagereport/chart.h"
#include "tools/stagereport/command_line.h"
#include "tools/stagereport/report.h"

using namespace qv::stagereport;

// Exit code 2 means a mistake on the command line, 1 a file that could not be read, used or
// written, and 0 a finished run. Complaints go to stderr, so stdout carries just the summary table
// and the timing line.
int main(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.line) {
        std::cerr << "stagereport: " << parsed.error << '\n' << kUsage;
        return 2;
    }
    const CommandLine& line = *parsed.line;
    const auto start = std::chrono::steady_clock::now();

    std::ifstream dbFile(line.dbPath, std::ios::binary);
    std::ostringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file ends
    // here too, not at the check for records.
    if (!dbFile || !(text << dbFile.rdbuf())) {
        std::cerr << "stagereport: cannot read the stage database " << line.dbPath << '\n';
        return 1;
    }
    const StageDatabase db = ReadStageDatabase(text.str());
    if (db.records.empty()) {
        std::cerr << "stagereport: " << line.dbPath << " is not a stage database: none of its "
                  << db.dropped.size() << " pieces is a record of " << qv::rules::kRecordLength
                  << " characters\n";
        return 1;
    }
    // A few damaged records are worth a line each; a flood of them says only that the file is wrong.
    constexpr size_t kMostDroppedShown = 20;
    for (size_t i = 0; i < std::min(db.dropped.size(), kMostDroppedShown); ++i)
        std::cerr << "stagereport: " << line.dbPath << ": dropped " << db.dropped[i].error << '\n';
    // With 25 dropped pieces, 20 get their own line and this one reports the other 5.
    if (db.dropped.size() > kMostDroppedShown)
        std::cerr << "stagereport: " << line.dbPath << ": and " << db.dropped.size() - kMostDroppedShown
                  << " more pieces dropped\n";

    const std::vector<StageRow> rows = MeasureStages(db.records, line.report);
    // Warnings are printed after all the threads have finished, which keeps them whole and in
    // stage order.
    for (const StageRow& row : rows)
        if (!row.warning.empty())
            std::cerr << "stagereport: " << line.dbPath << ": stage " << row.stage << ": " << row.warning
                      << '\n';

    std::ofstream csv(line.csvPath);
    WriteCsv(csv, rows);
    // A file that did not open leaves the stream failed and WriteCsv without effect, so this one
    // check covers that as well. The flush pushes out buffered text first, so that a full disk
    // shows up here and not unnoticed in the destructor.
    if (!csv.flush()) {
        std::cerr << "stagereport: cannot write " << line.csvPath << '\n';
        return 1;
    }
    // The CSV is already on disk by now, so a failed chart does not cost the measured numbers.
    if (const std::string error = WriteDifficultyChart(rows, line.report, line.pngPath); !error.empty()) {
        std::cerr << "stagereport: " << error << '\n';
        return 1;
    }

    PrintChapterSummaries(std::cout, SummariseChapters(rows));
    // The time covers reading, measuring and writing both files, not just the deals.
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    std::cout << rows.size() << " stages x " << line.report.deals << " deals on " << line.report.threads
              << " threads: " << std::fixed << std::setprecision(2) << wall.count() << " s wall time\n";
    return 0;
}
