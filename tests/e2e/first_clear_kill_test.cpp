// A first clear killed (SIGKILL) at each write it makes to the progress file, through the real program: the
// stars and the stage it clears are found both saved or both not, so a replay never counts the stars twice.
//
// The kill comes from a library preloaded into the program (tests/support/preload/kill_at_write.cpp) that
// stands in front of SQLite's file system and dies just before the chosen write, truncation or sync. A kill
// between frames would miss the point: the clear's saves all fall in one frame.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs.h"
#include "progress/stored_keys.h"
#include "support/headless_game.h"
#include "support/program.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The program with the library preloaded: it logs every write to the progress file in `log` and, when
// `killAt` is above 0, dies before write number `killAt`.
std::string Launcher(const fs::path& log, size_t killAt) {
    std::string env =
        "env LD_PRELOAD=" + std::string(QUORVEL_KILL_AT_WRITE) + " QUORVEL_KILL_LOG=" + log.string();
    if (killAt > 0) env += " QUORVEL_KILL_AT=" + std::to_string(killAt);
    // The sanitizers' runtime would refuse to start after another preloaded library.
    return env + " ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0";
}

// The first stage, dealt at once, from a fresh data folder: it has three kinds, so seven tiles always hold a
// three and any picks clear it.
std::string Flags(const fs::path& dir) {
    return "--data-dir " + (dir / "data").string() + " --play 0 --seed 5";
}

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct Progress {
    std::optional<int> stars, stage;
    bool operator==(const Progress&) const = default;
};

// What the progress file holds, read as the next start would read it.
Progress Saved(const fs::path& dir) {
    std::ostringstream log;
    const auto store = PrefsStore::Open(dir / "data" / "prefs.sqlite", log);
    const auto value = [&](std::string_view key) -> std::optional<int> {
        const std::optional<PrefValue> v = store->Lookup(key);
        return v ? std::optional(v->i) : std::nullopt;
    };
    return {value(keys::GetStarCount.name), value(keys::LastStageNum.name)};
}

std::string Describe(const Progress& p) {
    const auto text = [](std::optional<int> v) { return v ? std::to_string(*v) : std::string("absent"); };
    return "GetStarCount " + text(p.stars) + ", LastStageNum " + text(p.stage);
}

// The first uncovered tile on the board, or nothing while the last three are on their way out.
std::optional<std::string> UncoveredTile(const json& gm) {
    for (const json& tile : gm["tilesOnBoard"])
        if (tile["isEnable"]) return tile["path"].get<std::string>();
    return std::nullopt;
}

TEST(FirstClearKillTest, AKillAtAnyWriteOfTheClearLeavesTheStarsAndTheStageBothSavedOrBothNot) {
    // One run plays the stage to its clear and counts the writes; its commands make the script of the rest.
    test::TempDir counted;
    const fs::path countLog = counted.path() / "writes.txt";
    std::string script;
    size_t before = 0, after = 0;  // the writes before the pick that clears, and once the clear is shown
    {
        test::Program game(counted.path(), Flags(counted.path()), Launcher(countLog, 0));
        const auto send = [&](const std::string& command) {
            script += command + "\n";
            return game.Send(command);
        };
        send("wait 3");  // the deal and the slide-in
        ASSERT_TRUE(test::TapThroughFirstLesson(send));
        for (int turns = 0;; ++turns) {
            const json gm = send("state")["state"]["GameMaster"];
            if (!gm["isPlayable"]) break;
            ASSERT_LT(turns, 60);
            before = Lines(countLog).size();
            if (const std::optional<std::string> tile = UncoveredTile(gm)) {
                ASSERT_TRUE(send("tap " + *tile)["ok"]);
            }
            send("wait 0.2");
        }
        send("wait 2");  // the clear popup opens after the save
        after = Lines(countLog).size();
        EXPECT_EQ(game.Quit(), 0);
    }
    const Progress cleared{3, 0};
    ASSERT_EQ(Saved(counted.path()), cleared) << Describe(Saved(counted.path()));
    ASSERT_GT(after, before) << "the clear wrote nothing";
    const std::vector<std::string> writes = Lines(countLog);

    for (size_t k = before + 1; k <= after; ++k) {
        SCOPED_TRACE("killed before " + writes[k - 1]);
        test::TempDir dir;
        const fs::path log = dir.path() / "writes.txt";
        test::RunProgram("--headless --script - " + Flags(dir.path()), script, dir.path(), Launcher(log, k));
        std::vector<std::string> reached = Lines(log);
        ASSERT_FALSE(reached.empty());
        ASSERT_EQ(reached.back(), "kill " + std::to_string(k)) << "the run ended before that write";
        reached.pop_back();
        ASSERT_EQ(reached, std::vector(writes.begin(), writes.begin() + static_cast<long>(k - 1)))
            << "the run wrote otherwise than the counted one";

        const Progress saved = Saved(dir.path());
        EXPECT_TRUE(saved == Progress{} || saved == cleared) << Describe(saved);
    }
}

}  // namespace
}  // namespace qv
