// Reading a stage database text of either record kind, and how much of a damaged one reaches the log.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/rules/stage_text.h"

namespace qv::rules {
namespace {

// The two builders differ in length and in fill, all tiles here and none in the editor's, so a
// record of the wrong kind cannot pass for the right one in a comparison.
std::string GameRecord(char typeCount = 'D') {
    return std::string(kRecordLength - 1, '1') + typeCount;
}
std::string EditorRecord(char typeCount = 'D') {
    return std::string(kEditorRecordLength - 1, '0') + typeCount;
}

// The log is compared as a whole, so a case with an empty log also demands that nothing was
// reported.
struct EditorTextCase {
    const char* name;
    std::string text;
    std::vector<std::string> records;
    std::string log;
};

class EditorTextTest : public ::testing::TestWithParam<EditorTextCase> {};

TEST_P(EditorTextTest, KeepsEditorRecordsAndLogsEveryOtherPiece) {
    std::ostringstream log;
    EXPECT_EQ(LoadStageText(GetParam().text, RecordKind::kEditor, TextLife::kPassing, log),
              GetParam().records);
    EXPECT_EQ(log.str(), GetParam().log);
}

// A log line gives the piece's index, counted from 0 with dropped pieces included, and then its
// length: the game record between two editor records is piece 1. An empty text still counts as one
// empty piece. Tabs and line breaks are taken out before the length is measured, so the broken
// record is kept without a log line.
INSTANTIATE_TEST_SUITE_P(
    Texts, EditorTextTest,
    ::testing::Values(EditorTextCase{"GameRecordBetween",
                                     JoinStageText(std::vector<std::string>{EditorRecord('A'), GameRecord(),
                                                                            EditorRecord('B')}),
                                     {EditorRecord('A'), EditorRecord('B')},
                                     "Error_DB_Length!:1:1387\n"},
                      EditorTextCase{"EmptyFile", "", {}, "Error_DB_Length!:0:0\n"},
                      EditorTextCase{"BrokenOverLines",
                                     "\t" + EditorRecord().substr(0, 600) + "\r\n" +
                                         EditorRecord().substr(600) + "\n,\n" + EditorRecord(),
                                     {EditorRecord(), EditorRecord()},
                                     ""}),
    [](const ::testing::TestParamInfo<EditorTextCase>& c) { return std::string(c.param.name); });

class DropFloodTest : public ::testing::TestWithParam<size_t> {};

// `drops` empty pieces, then a record: the log names the first pieces, then says how many more there were.
TEST_P(DropFloodTest, LogsTheFirstDropsThenHowManyMore) {
    const size_t drops = GetParam();
    std::ostringstream log;
    // The commas make pieces 0 to drops - 1, all empty, and the record follows as the last piece.
    // It must be kept however many were dropped before it.
    EXPECT_EQ(
        LoadStageText(std::string(drops, ',') + GameRecord(), RecordKind::kGame, TextLife::kPassing, log),
        std::vector<std::string>{GameRecord()});

    std::string expected;
    for (size_t i = 0; i < drops && i < kLoggedDrops; ++i)
        expected += "Error_DB_Length!:" + std::to_string(i) + ":0\n";
    if (drops > kLoggedDrops)
        expected +=
            "Error_DB_Length!: and " + std::to_string(drops - kLoggedDrops) + " more pieces dropped\n";
    EXPECT_EQ(log.str(), expected);
}

// The values at the limit and one past it pin down where the summary line begins: at the limit
// there is none, and one past it reads "and 1 more". The large count checks that the log does not
// grow with the damage.
INSTANTIATE_TEST_SUITE_P(Counts, DropFloodTest,
                         ::testing::Values(size_t{0}, size_t{1}, kLoggedDrops, kLoggedDrops + 1,
                                           size_t{100'000}));

TEST(StageText, JoinedRecordsReadBackWhole) {
    using Records = std::vector<std::string>;
    // The separator stands only between records. One after the last would read back as an extra,
    // empty piece and be logged.
    EXPECT_EQ(JoinStageText(Records{}), "");
    EXPECT_EQ(JoinStageText(Records{"a"}), "a");
    EXPECT_EQ(JoinStageText(Records{"a", "b", "c"}), "a,\nb,\nc");

    const std::vector<std::string> records = {GameRecord('A'), GameRecord('B'), GameRecord('C')};
    std::ostringstream log;
    EXPECT_EQ(LoadStageText(JoinStageText(records), RecordKind::kGame, TextLife::kPassing, log), records);
    EXPECT_EQ(log.str(), "");
}

// A lasting text is read without a copy: every whole record is a view into it. A record with a break
// inside is a copy, and it outlives the text it came from, as every record of a passing text does.
TEST(StageText, LastingTextIsViewedAndOnlyBrokenRecordsAreCopied) {
    // The break falls among the cells, so the record's characters are not contiguous in the text
    // and no single view can cover them.
    const std::string broken = GameRecord('B').insert(700, "\r\n");
    const std::string text = GameRecord('A') + ",\r\n" + broken + ",\n" + GameRecord('C') + "\n";
    // Tells a view from a copy by address: the record's first and last bytes must both lie inside
    // the buffer of text.
    const auto within = [&](std::string_view record) {
        return record.data() >= text.data() && record.data() + record.size() <= text.data() + text.size();
    };
    std::ostringstream log;
    // The views in this result point into text, which therefore has to outlive it.
    const StageRecords lasting = LoadStageText(text, RecordKind::kGame, TextLife::kLasting, log);
    ASSERT_EQ(lasting, (std::vector<std::string>{GameRecord('A'), GameRecord('B'), GameRecord('C')}));
    EXPECT_TRUE(within(lasting[0]));
    EXPECT_FALSE(within(lasting[1]));
    EXPECT_TRUE(within(lasting[2]));

    StageRecords kept;
    {
        std::string passing = text;
        kept = LoadStageText(passing, RecordKind::kGame, TextLife::kPassing, log);
        // The source is overwritten and then destroyed, so a record that still pointed into it
        // would not compare equal below.
        passing.assign(passing.size(), 'x');
    }
    // The original is reset before the copy is compared, which shows that a copy keeps the
    // records' storage alive by itself.
    const StageRecords copy = kept;
    kept = StageRecords();
    EXPECT_EQ(copy, (std::vector<std::string>{GameRecord('A'), GameRecord('B'), GameRecord('C')}));
    EXPECT_EQ(log.str(), "");
}

}  // namespace
}  // namespace qv::rules
