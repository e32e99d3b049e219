// Plays tests/e2e/seeded_session.txt twice through the real program with --seed 7: the two runs answer
// alike line for line and write the same records, since every clock the game reads is the headless one.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/rules/stage_text.h"
#include "platform/files.h"
#include "support/headless_game.h"
#include "support/main_scene.h"
#include "support/program.h"

namespace qv {
namespace {

using nlohmann::json;

constexpr int kStages = 22;
// What the local services write beside the progress.
constexpr const char* kRecordFiles[] = {"analytics.jsonl", "analytics-activation.jsonl", "attribution.jsonl"};

struct Session {
    test::ProgramRun run;
    std::vector<std::string> records;  // the files of kRecordFiles, in order
};

Session Play() {
    test::TempDir dir;
    const std::string stages = (dir.path() / "stages.csv").string();
    EXPECT_TRUE(Files::WriteText(
        stages, rules::JoinStageText(std::vector<std::string>(kStages, test::RowStage(6, 2)))));
    std::stringstream script;
    script << std::ifstream(std::string(QUORVEL_SOURCE_DIR) + "/tests/e2e/seeded_session.txt").rdbuf();
    const auto data = dir.path() / "data";
    Session s{test::RunProgram("--headless --seed 7 --play 20 --data-dir " + data.string() + " --stage-db " +
                                   stages + " --script -",
                               script.str(), dir.path()),
              {}};
    for (const char* file : kRecordFiles)
        s.records.push_back(Files::ReadText(data / file).value_or(""));
    return s;
}

TEST(SeededSessionTest, TwoRunsAnswerAlikeAndWriteTheSameRecords) {
    const Session first = Play();
    ASSERT_EQ(first.run.status, 0) << first.run.err;
    ASSERT_EQ(first.run.answers.size(), 29u) << first.run.err;
    const Session second = Play();
    EXPECT_EQ(first.run.answers, second.run.answers);
    EXPECT_EQ(first.records, second.records);

    // What the session shows: an interstitial after the first stage, and another 30 s of the game's clock
    // after it closed, on the way home from the database's last stage, which deals nothing past it.
    const std::vector<json>& a = first.run.answers;
    for (const json& answer : a)
        EXPECT_TRUE(answer["ok"]) << answer;
    EXPECT_TRUE(a[11]["element"]["active"]) << a[11];
    EXPECT_TRUE(a[25]["element"]["active"]) << a[25];
    const json& home = a[26]["state"]["PlayerInfoManager"];
    EXPECT_FALSE(home["IsGameMode"]);
    EXPECT_EQ(home["currentStageNum"], kStages);
    EXPECT_EQ(a[27]["value"], kStages - 1);
    EXPECT_EQ(a[28]["value"], 6);
    // The analytics service is up before the first clear, which it records.
    EXPECT_NE(first.records[0].find("0020stage_Clear"), std::string::npos) << first.records[0];
}

}  // namespace
}  // namespace qv
