/*
 * Checks how a stage database text becomes a list of records and how that list goes back to a
 * file. A text is cut at commas, line breaks and tabs are dropped, and a piece is kept if it has
 * exactly a record's length; the rest are logged by index and length. The helpers build numbered
 * records, so a lost, repeated or swapped one shows up in a plain comparison of lists. The save
 * tests redirect the data folder shared through Files and have to restore it afterwards.
 */
#include "core/stage_map_manager.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr size_t kLength = StageMapManager::kRecordLength;

// A game record that tells its number apart from every other: the number's bits in the first cells, and a
// type count that varies too.
std::string Record(size_t number) {
    std::string record(kLength, '0');
    // The lowest bit goes to cell 0, so number 5 marks cells 0 and 2 and ends in 'F'. Twelve bits
    // keep numbers up to 4095 distinct, enough for the 1500 records used below.
    for (size_t bit = 0; bit < 12; ++bit)
        if (number >> bit & 1) record[bit] = '1';
    record.back() = static_cast<char>('A' + number % 26);
    return record;
}

std::vector<std::string> Records(size_t count) {
    std::vector<std::string> records;
    for (size_t i = 0; i < count; ++i)
        records.push_back(Record(i));
    return records;
}

std::string Join(const std::vector<std::string>& pieces) {
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i)
        text += (i ? ",\n" : "") + pieces[i];
    return text;
}

// What the level editor keeps for itself: the layers and the type count, no special layer.
std::string EditorRecord() {
    return std::string(1260, '1') + "D";
}

// A record broken wherever line breaks and tabs might creep in, even inside it.
std::string Broken(const std::string& record) {
    // The pieces are 5, 700 and 681 characters, 1386 in all, and then the type letter alone. The
    // last break thus parts the letter from its cells, and a reader that cut at line ends would
    // lose it.
    return record.substr(0, 5) + "\r\n" + record.substr(5, 700) + "\t\n\t" + record.substr(705, 681) + "\n" +
           record.substr(1386) + "\t";
}

struct LoadCase {
    const char* name;
    std::string text;
    std::vector<std::string> stages;
    std::string log;
};

class StageLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(StageLoadTest, KeepsWholeRecordsInOrderAndReportsTheRest) {
    StageMapManager db;
    std::ostringstream log;
    db.LoadDBText(GetParam().text, log);
    EXPECT_EQ(db.listStageDB, GetParam().stages);
    EXPECT_EQ(log.str(), GetParam().log);
}

// Indexes count every piece, kept or not. After 1500 records a trailing comma leaves an empty
// piece with index 1500. In the last case the pieces 0, 2 and 3 are empty, one character too long
// and one too short, so only pieces 1 and 4 remain.
INSTANTIATE_TEST_SUITE_P(
    Texts, StageLoadTest,
    ::testing::Values(
        LoadCase{"FullDatabase", Join(Records(1500)), Records(1500), ""},
        LoadCase{"TrailingComma", Join(Records(1500)) + ",", Records(1500), "Error_DB_Length!:1500:0\n"},
        LoadCase{"BrokenOverLinesAndTabs", Broken(Record(0)) + ",\n" + Broken(Record(1)), Records(2), ""},
        LoadCase{"EditorRecordBetween", Join({Record(0), EditorRecord(), Record(1)}), Records(2),
                 "Error_DB_Length!:1:1261\n"},
        LoadCase{"EveryBadPieceCounted",
                 Join({"", Record(0), Record(1) + "0", Record(1).substr(1), Record(1)}), Records(2),
                 "Error_DB_Length!:0:0\nError_DB_Length!:2:1388\n"
                 "Error_DB_Length!:3:1386\n"}),
    [](const ::testing::TestParamInfo<LoadCase>& c) { return std::string(c.param.name); });

TEST(StageMapTest, LoadingAgainReplacesTheList) {
    StageMapManager db;
    std::ostringstream log;
    db.LoadDBText(Join(Records(3)), log);
    db.LoadDBText(Record(7), log);
    EXPECT_EQ(db.listStageDB, std::vector<std::string>{Record(7)});
}

TEST(StageMapTest, GetStageDBTextIsEmptyFromTheEndOfTheList) {
    StageMapManager db;
    // A manager that has loaded nothing has an empty list, so even index 0 is past its end.
    EXPECT_EQ(db.GetStageDBText(0), "");
    db.listStageDB = Records(3);
    EXPECT_EQ(db.GetStageDBText(0), Record(0));
    EXPECT_EQ(db.GetStageDBText(2), Record(2));
    EXPECT_EQ(db.GetStageDBText(3), "");
}

TEST(StageMapTest, StartReadsTheStageTextInForce) {
    Files::UseStageText(Join(Records(4)));
    StageMapManager db;
    db.Start();
    // Lifts the override, which would otherwise reach later tests in the same process. The
    // comparison comes after it, so the loaded list must not depend on the override still being in
    // force.
    Files::UseStageText(std::nullopt);
    EXPECT_EQ(db.listStageDB, Records(4));
}

class StageSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv-stagedb-" + std::to_string(std::random_device{}()));
        // Only the data folder moves; the cache folder is passed back unchanged.
        Files::Configure(dir_, savedCache_);
    }
    void TearDown() override {
        // The old folders are restored before the temporary one is deleted, so Files is not left
        // pointing at a folder that is gone.
        Files::Configure(savedData_, savedCache_);
        fs::remove_all(dir_);
    }

    // These are read while the fixture is constructed, which comes before SetUp, so they hold the
    // folders as they were before the redirect.
    const fs::path savedData_ = Files::DataDir();
    const fs::path savedCache_ = Files::CacheDir();
    fs::path dir_;
};

TEST_F(StageSaveTest, SavedFileReadsBackRecordForRecord) {
    StageMapManager db;
    db.listStageDB = Records(5);
    ASSERT_TRUE(db.SaveDBText());
    const std::optional<std::string> file = Files::ReadText(dir_ / "TileStageDB.csv");
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, Join(Records(5)));

    StageMapManager reread;
    std::ostringstream log;
    reread.LoadDBText(*file, log);
    EXPECT_EQ(reread.listStageDB, Records(5));
    EXPECT_EQ(log.str(), "");
}

TEST_F(StageSaveTest, SaveReplacesTheFileAndReportsAFolderItCannotWrite) {
    StageMapManager db;
    db.listStageDB = Records(3);
    ASSERT_TRUE(db.SaveDBText());
    db.listStageDB = Records(1);
    ASSERT_TRUE(db.SaveDBText());
    // One record saved over three must leave exactly that record, with no tail of the longer file.
    EXPECT_EQ(Files::ReadText(dir_ / "TileStageDB.csv"), Record(0));

    // The stage file's name taken by a folder: nothing can be written there.
    fs::remove(dir_ / "TileStageDB.csv");
    fs::create_directories(dir_ / "TileStageDB.csv");
    EXPECT_FALSE(db.SaveDBText());
}

// The database the game ships with: every record whole, and every stage able to clear by threes.
TEST(ShippedStagesTest, LoadWholeAndHoldTilesInThrees) {
    StageMapManager db;
    std::ostringstream log;
    db.LoadDBText(Files::BuiltinStageText(), log);
    // Looks for the drop message alone, so other output in the log would not fail the test.
    EXPECT_EQ(log.str().find("Error_DB_Length!:"), std::string::npos) << log.str();
    ASSERT_FALSE(db.listStageDB.empty());
    for (size_t stage = 0; stage < db.listStageDB.size(); ++stage) {
        const std::string_view record = db.listStageDB[stage];
        // The range stops before the last character because that is the type count and not a cell.
        const auto tiles = std::count(record.begin(), record.end() - 1, '1');
        EXPECT_GT(tiles, 0) << "stage " << stage + 1;
        EXPECT_EQ(tiles % 3, 0) << "stage " << stage + 1 << " has " << tiles << " tiles";
    }
}

}  // namespace
}  // namespace qv
