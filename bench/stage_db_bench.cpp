// Reading the stage database: the game's own read of the 1,500 records compiled in, once, in a fresh
// process, against one memchr over the same bytes in a fresh process (the least any read must pay: the
// first touch of the text's pages); a generated database read over and over; and a text that is all
// commas.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/stage_map_manager.h"
#include "platform/files.h"

namespace qv {
namespace {

constexpr int kStages = 1500;

// A database as big as the game's: 1,500 records of about a hundred tiles, "," and a line break between.
std::string StageDatabaseText() {
    std::mt19937 gen(1500);
    std::uniform_int_distribution<int> cell(0, 1385), typeCount('D', 'Z');
    std::string text;
    for (int stage = 0; stage < kStages; ++stage) {
        std::string record(StageMapManager::kRecordLength, '0');
        for (int tile = 0; tile < 120; ++tile)
            record[static_cast<size_t>(cell(gen))] = '1';
        record.back() = static_cast<char>(typeCount(gen));
        if (stage > 0) text += ",\n";
        text += record;
    }
    return text;
}

// Microseconds `work` takes in a child process forked from this one. This process never touches the
// compiled-in text, so each child meets its pages for the first time, as the game does at start.
double MicrosecondsInFreshProcess(const std::function<void()>& work) {
    int channel[2];
    if (pipe(channel) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        const bool sent = write(channel[1], &us, sizeof us) == sizeof us;
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    double us = -1;
    if (child < 0 || read(channel[0], &us, sizeof us) != sizeof us) us = -1;
    close(channel[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return us;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Budget: three times the memchr. Each iteration is one fresh process for each, in turn.
void BM_LoadBuiltinDatabaseOnceFresh(benchmark::State& state) {
    std::vector<double> loads, scans;
    size_t records = 0;
    for (auto _ : state) {
        scans.push_back(MicrosecondsInFreshProcess([] {
            const std::string_view text = Files::BuiltinStageText();
            benchmark::DoNotOptimize(std::memchr(text.data(), '#', text.size()));
        }));
        loads.push_back(MicrosecondsInFreshProcess([] {
            StageMapManager db;
            db.LoadDBText();
            benchmark::DoNotOptimize(db.listStageDB.size());
        }));
    }
    if (std::min(*std::min_element(loads.begin(), loads.end()),
                 *std::min_element(scans.begin(), scans.end())) < 0)
        state.SkipWithError("a child process failed");
    StageMapManager db;
    db.LoadDBText();
    records = db.listStageDB.size();
    state.counters["load_us"] = Median(loads);
    state.counters["memchr_us"] = Median(scans);
    state.counters["ratio"] = Median(loads) / Median(scans);
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_LoadBuiltinDatabaseOnceFresh)->Iterations(41)->Unit(benchmark::kMillisecond);

// A database read from a text that passes (a designer's --stage-db read by a test, the fuzzer's input):
// one copy of the text, then views into it.
void BM_LoadStageDatabase(benchmark::State& state) {
    const std::string text = StageDatabaseText();
    StageMapManager db;
    std::ostringstream log;
    for (auto _ : state) {
        db.LoadDBText(text, log);
        benchmark::DoNotOptimize(db.listStageDB.size());
    }
    if (db.listStageDB.size() != kStages || !log.str().empty())
        state.SkipWithError("the database did not load whole");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadStageDatabase)->Unit(benchmark::kMicrosecond);

// A --stage-db that is no database at all: ten megabytes of commas, ten million empty pieces. Only the
// first drops reach the log, so what is left is the split itself.
void BM_LoadCommaFlood(benchmark::State& state) {
    const std::string text(10'000'000, ',');
    StageMapManager db;
    std::ostringstream log;
    for (auto _ : state) {
        log.str("");
        db.LoadDBText(text, log);
        benchmark::DoNotOptimize(db.listStageDB.size());
    }
    if (!db.listStageDB.empty()) state.SkipWithError("commas made a stage");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadCommaFlood)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
