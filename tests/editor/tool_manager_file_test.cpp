// The editor's stage file: reading it, loading a stage into the grid, saving the grid, and what the
// designer is told when the file is missing, unreadable or cannot be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/game_master.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "support/editor_scene.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Puts a comma and a line break between records, the form a save is expected to write. The
// separator depends on the text so far being empty, so an empty first record gets none after it.
std::string Join(std::initializer_list<std::string> records) {
    std::string text;
    for (const std::string& r : records)
        text += (text.empty() ? "" : ",\n") + r;
    return text;
}

// 1386 digits and a type character make 1387 characters. An editor record has 1261: 14 layers of
// 90 cells, then its type character.
std::string GameRecord() {
    return std::string(1386, '0') + 'D';
}

// Counts each place where the text occurs, not only those at the start of a line, by searching
// again one character past the last hit.
size_t LogLines(const std::string& log, const std::string& start) {
    size_t n = 0;
    for (size_t at = log.find(start); at != std::string::npos; at = log.find(start, at + 1))
        ++n;
    return n;
}

using ToolFileTest = EditorSceneTest;

// One type count as typed, the character the record must end with, and what the field must read
// after the save. The character's code is 64 plus the count, so 7 is stored as 71, 'G'.
struct SaveCase {
    const char* name;
    std::string typed;
    char stored;
    std::string shown;
};

class ToolSaveTypeTest : public EditorSceneTest, public ::testing::WithParamInterface<SaveCase> {};

// Open() without text leaves the stage file missing, so the save writes a single record with no
// separator: 1260 zeros and the type character.
TEST_P(ToolSaveTypeTest, AnEmptyGridIsZerosAndItsTypeCharacter) {
    Open();
    TypeInto(tool().inputTileType, GetParam().typed);
    tool().OnClickedSaveButton();
    EXPECT_EQ(StageFileText(), std::string(1260, '0') + GetParam().stored);
    EXPECT_EQ(tool().inputTileType->text(), GetParam().shown);
    EXPECT_TRUE(tool().objSavedText->activeSelf());
}

// Counts outside 1 to 32 are pulled to the nearer end and the field is rewritten: 0 becomes 1
// ('A', 65) and 40 becomes 32 ('`', 96). A count within range leaves the field as typed, so "+5"
// keeps its sign. The names become part of the test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Types, ToolSaveTypeTest,
                         ::testing::Values(SaveCase{"Seven", "7", 'G', "7"}, SaveCase{"Zero", "0", 'A', "1"},
                                           SaveCase{"Forty", "40", '`', "32"},
                                           SaveCase{"Signed", "+5", 'E', "+5"}),
                         [](const auto& c) { return std::string(c.param.name); });

// '@' is 64, which gives 0 types, and '0' is 48, which gives -16. Both are raised to 1, while the
// tiles of the record still load.
TEST_F(ToolFileTest, ATypeCharacterAtOrBelow64LoadsAsOneType) {
    Open(Join({EditorRecord({0, 1, 2}, '@'), EditorRecord({}, '0')}));
    EXPECT_EQ(tool().currentTypeCountNum, 1);
    EXPECT_EQ(tool().inputTileType->text(), "1");
    EXPECT_EQ(tool().totalTileCount, 3);
    EXPECT_TRUE(tool().arrayTilesMapLayer[0][2]);
    tool().OnClickedStageUpButton();
    EXPECT_EQ(tool().currentTypeCountNum, 1);
    EXPECT_EQ(tool().totalTileCount, 0);
}

TEST_F(ToolFileTest, StageUpPastTheLastRecordGivesAnEmptyGridThatSavesAtTheEnd) {
    Open(Join({EditorRecord({0}), EditorRecord({1}), EditorRecord({2, 3})}));
    tool().OnClickedStageUpButton();
    tool().OnClickedStageUpButton();
    ASSERT_EQ(tool().currentStageNum, 2);
    EXPECT_EQ(tool().totalTileCount, 2);
    EXPECT_FALSE(tool().objErrorText->activeSelf());

    // Index 3 equals the number of records. The step is still taken and the notice shown, so the
    // designer can paint a new stage there.
    tool().OnClickedStageUpButton();
    EXPECT_EQ(tool().currentStageNum, 3);
    EXPECT_TRUE(tool().objErrorText->activeSelf());
    EXPECT_EQ(tool().totalTileCount, 0);
    // The notice stays 2 s, however often it is asked for meanwhile.
    game.RunFor(1.5);
    // Asked for again at 1.5 s, the notice must still go at 2 s. The check comes at 2.1 s; a
    // restarted timer would keep it up until 3.5 s.
    tool().ShowErrorText();
    game.RunFor(0.6);
    EXPECT_FALSE(tool().objErrorText->activeSelf());

    TapCell(1, 80);
    // The current index is one past the last record, so the save appends and leaves the three
    // older records as they were.
    tool().OnClickedSaveButton();
    EXPECT_EQ(StageFileText(),
              Join({EditorRecord({0}), EditorRecord({1}), EditorRecord({2, 3}), EditorRecord({80})}));
    EXPECT_EQ(tool().inputStageNum->text(), "3");
}

TEST_F(ToolFileTest, ANumberTypedAndSavedNamesTheStageSavedTo) {
    Open(Join({EditorRecord({0}), EditorRecord({1}), EditorRecord({2})}));
    TapCell(2, 5);
    // Far past the end: the next free index.
    TypeInto(tool().inputStageNum, "10");
    // With three records, 10 is brought down to 3, so the list grows by one and has no gap. The
    // field is rewritten to show the index really used.
    tool().OnClickedSaveButton();
    EXPECT_EQ(tool().listStageDB.size(), 4u);
    EXPECT_EQ(tool().currentStageNum, 3);
    EXPECT_EQ(tool().inputStageNum->text(), "3");
    // Within the list: that stage, as "save as" does.
    TypeInto(tool().inputStageNum, "1");
    // The grid has not changed since the last save, so records 1 and 3 must now be equal. The
    // stage saved to also becomes the current one.
    tool().OnClickedSaveButton();
    EXPECT_EQ(tool().listStageDB[1], tool().listStageDB[3]);
    EXPECT_EQ(tool().currentStageNum, 1);
    // Below 0: no stage, no save.
    TypeInto(tool().inputStageNum, "-2");
    // A refused number is replaced in the field by the current stage, and the list keeps its four
    // records.
    tool().OnClickedSaveButton();
    EXPECT_TRUE(tool().objErrorText->activeSelf());
    EXPECT_EQ(tool().inputStageNum->text(), "1");
    EXPECT_EQ(tool().listStageDB.size(), 4u);
}

TEST_F(ToolFileTest, ANegativeOrNonNumberNamesNoRecord) {
    Open(Join({EditorRecord({0, 1}), EditorRecord({5})}));
    // -1 is a whole number, so it is refused with the notice and the field goes back to the
    // current stage. The texts in the loop below are not numbers and are simply ignored.
    TypeInto(tool().inputStageNum, "-1");
    tool().OnClickedChangeStageNumButton();
    EXPECT_TRUE(tool().objErrorText->activeSelf());
    EXPECT_EQ(tool().currentStageNum, 0);
    EXPECT_EQ(tool().inputStageNum->text(), "0");
    EXPECT_EQ(tool().totalTileCount, 2);

    // Whatever is not a whole number (of 32 bits) makes the load and the save do nothing at all.
    for (const char* typed : {"", "x", "1.5", "9999999999", "+-1", "--1"}) {
        // Stage 1 holds one tile and stage 0 two, so reading "1.5" as 1 would show up as a changed
        // count. "9999999999" is all digits but does not fit in 32 bits.
        TypeInto(tool().inputStageNum, typed);
        tool().OnClickedChangeStageNumButton();
        EXPECT_EQ(tool().totalTileCount, 2) << typed;
        EXPECT_EQ(tool().currentStageNum, 0) << typed;
    }
    for (const char* typed : {"", "x", "1.5", "+-1", "--1"}) {
        TypeInto(tool().inputTileType, typed);
        tool().OnClickedSaveButton();
        EXPECT_EQ(StageFileText(), Join({EditorRecord({0, 1}), EditorRecord({5})})) << typed;
    }
}

TEST_F(ToolFileTest, EditsNotInTheFileAreMarkedUntilSavedOrLoadedOver) {
    Open(Join({EditorRecord({0}), EditorRecord({1})}));
    EXPECT_FALSE(tool().objUnsavedText->activeSelf());
    TapCell(1, 5);
    EXPECT_TRUE(tool().objUnsavedText->activeSelf());
    tool().OnClickedSaveButton();
    EXPECT_FALSE(tool().objUnsavedText->activeSelf());
    // The save has just cleared the mark, so this shows that clearing a layer sets it as well as
    // tapping a cell does.
    tool().OnClickedClearLayerButton();
    EXPECT_TRUE(tool().objUnsavedText->activeSelf());
    // Loading another stage drops the cleared layer's edit, and the mark goes with it.
    tool().OnClickedStageUpButton();
    EXPECT_FALSE(tool().objUnsavedText->activeSelf());
    tool().OnClickedStageUpButton();  // past the end: a new, empty grid
    EXPECT_FALSE(tool().objUnsavedText->activeSelf());
    TypeInto(tool().inputTileType, "7");  // tapped and left as it was
    tool().OnEndEditTileType();
    EXPECT_FALSE(tool().objUnsavedText->activeSelf());
    // Only a count that differs from the one in use sets the mark; ending the edit on the same 7
    // did not.
    TypeInto(tool().inputTileType, "4");
    tool().OnEndEditTileType();
    EXPECT_TRUE(tool().objUnsavedText->activeSelf());
}

TEST_F(ToolFileTest, EditorRecordsAreKeptAndAGameRecordIsLoggedAndLeftOut) {
    Open(Join({EditorRecord({0}), GameRecord(), EditorRecord({1})}));
    EXPECT_EQ(tool().listStageDB.size(), 2u);
    EXPECT_EQ(LogLines(log.str(), "Error_DB_Length!"), 1u);
    // The log line gives the piece's index in the file, counted from 0, and its length. The record
    // after it moves up to index 1 in the list.
    EXPECT_NE(log.str().find("Error_DB_Length!:1:1387\n"), std::string::npos);
}

TEST_F(ToolFileTest, ASaveKeepsTheOldFileOnceWhenItHeldPiecesTheEditorCannotRead) {
    const std::string original = Join({EditorRecord({0}), GameRecord()});
    Open(original);
    EXPECT_TRUE(tool().textToolMessage->element()->activeSelf());
    // The save writes only the records that were read, so without the copy the game record would
    // be lost here.
    tool().OnClickedSaveButton();
    EXPECT_EQ(Files::ReadText(Files::DataDir() / "TileStageDB.csv.bak"), original);
    EXPECT_EQ(StageFileText(), EditorRecord({0}));
    EXPECT_NE(tool().textToolMessage->text().find("TileStageDB.csv.bak"), std::string::npos);

    // The next save has nothing more to keep.
    tool().OnClickedSaveButton();
    EXPECT_FALSE(fs::exists(Files::DataDir() / "TileStageDB.csv.bak.2"));
    // A second copy over the first would hold the already shortened file, and the dropped piece
    // would be gone for good.
    EXPECT_EQ(Files::ReadText(Files::DataDir() / "TileStageDB.csv.bak"), original);
}

TEST_F(ToolFileTest, StartWithAnEmptyTypeFieldPutsSevenInIt) {
    // 'C' is 67, so the stage loads with 3 types. An emptied field does not fall back to that 3:
    // the start puts 7 in the field and uses it.
    Open(Join({EditorRecord({0, 1, 2}, 'C')}));
    TypeInto(tool().inputTileType, "");
    tool().OnClickedGameStartButton();
    EXPECT_EQ(tool().inputTileType->text(), "7");
    EXPECT_EQ(tool().currentTypeCountNum, 7);
    EXPECT_TRUE(Instance<PlayerInfoManager>().IsGameMode);
}

TEST_F(ToolFileTest, AMissingFileStartsAnEmptyListAndTheFirstSaveMakesIt) {
    Open();
    EXPECT_TRUE(tool().listStageDB.empty());
    EXPECT_TRUE(tool().objErrorText->activeSelf());
    EXPECT_NE(tool().textToolMessage->text().find("not there yet"), std::string::npos);
    TapCell(1, 0);
    tool().OnClickedSaveButton();
    EXPECT_EQ(StageFileText(), EditorRecord({0}));
}

TEST_F(ToolFileTest, AnUnreadableFileIsNeverWrittenOverAndIsReadOnceItCanBe) {
    const fs::path file = Files::DataDir() / "TileStageDB.csv";
    // A folder in the file's place makes the read fail although the path exists, which must not be
    // treated like a missing file.
    fs::create_directories(file);
    Open();
    EXPECT_NE(tool().textToolMessage->text().find("cannot be read (it is a folder)"), std::string::npos);
    TapCell(1, 0);
    tool().OnClickedSaveButton();
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_FALSE(tool().objSavedText->activeSelf());

    // Put right: its records are read, and the grid, kept, becomes a new stage after them.
    fs::remove(file);
    ASSERT_TRUE(Files::WriteText(file, EditorRecord({5})));
    // This save only reads: the list gets the repaired file's one record, and the grid moves to
    // index 1, after it. The file is still unchanged, and the next save writes both.
    tool().OnClickedSaveButton();
    EXPECT_EQ(tool().listStageDB.size(), 1u);
    EXPECT_EQ(tool().currentStageNum, 1);
    EXPECT_TRUE(tool().arrayTilesMapLayer[0][0]);
    EXPECT_EQ(StageFileText(), EditorRecord({5}));
    tool().OnClickedSaveButton();
    EXPECT_EQ(StageFileText(), Join({EditorRecord({5}), EditorRecord({0})}));
}

TEST_F(ToolFileTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheGrid) {
    Open();
    TapCell(3, 7);
    // A data folder under a plain file can never be made.
    const fs::path blocker = Files::DataDir() / "blocker";
    ASSERT_TRUE(Files::WriteText(blocker, "x"));
    // Both folders are kept before Configure replaces them, and put back before the checks, so
    // that later file access goes to the test's own folder again.
    const fs::path dataDir = Files::DataDir(), cacheDir = Files::CacheDir();
    Files::Configure(blocker / "data", cacheDir);
    tool().OnClickedSaveButton();
    Files::Configure(dataDir, cacheDir);
    EXPECT_FALSE(tool().objSavedText->activeSelf());
    EXPECT_NE(tool().textToolMessage->text().find("Not saved"), std::string::npos);
    EXPECT_TRUE(tool().arrayTilesMapLayer[2][7]);
    EXPECT_EQ(tool().totalTileCount, 1);
}

// Whatever the file holds, the editor opens, and every piece it leaves out is named once.
TEST_F(ToolFileTest, ADamagedFileOpensAndLogsEveryDroppedPiece) {
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 bytes(7);
    std::string noise(20000, '\0');
    for (char& c : noise)
        c = static_cast<char>(bytes() % 256);
    std::string lengths;
    size_t pieces = 0;
    for (size_t length = 0; length <= 1400; length += 7, ++pieces)
        lengths += (lengths.empty() ? "" : ",") + std::string(length == 1261 ? 1260 : length, '1');
    for (const std::string& text : {noise, lengths, std::string()}) {
        // Emptied on each round, or the lines logged for the text before would be counted again.
        log.str("");
        Open(text);
        const size_t commas = static_cast<size_t>(std::count(text.begin(), text.end(), ','));
        // A text with n commas has n + 1 pieces, and each must be either in the list or in the
        // log. The empty text has no comma and still counts as one piece.
        EXPECT_EQ(LogLines(log.str(), "Error_DB_Length!") + tool().listStageDB.size(), commas + 1);
        EXPECT_EQ(tool().totalTileCount, 0);
    }
    // Lengths 0 to 1400 in steps of 7 are 201 turns of the loop.
    EXPECT_GT(pieces, 200u);
}

}  // namespace
}  // namespace qv::test
