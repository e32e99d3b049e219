// Reading and writing one stage record, of the game's kind and of the level editor's.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/rules/stage_record.h"

namespace qv::rules {
namespace {

// The index of a character is its cell number, and the type count follows the last cell. The write
// below is unchecked, so each cell must be less than RecordCells(kind): for the editor's kind that
// rules out the special cells.
std::string Record(const std::vector<int>& cells, char typeCount, RecordKind kind = RecordKind::kGame) {
    std::string record(static_cast<size_t>(RecordCells(kind)), '0');
    for (int cell : cells)
        record[static_cast<size_t>(cell)] = '1';
    return record + typeCount;
}

TEST(StageRecord, OnlyOnesMarkTilesAndTheTypeCountIsClamped) {
    // With 90 cells to a layer, cell 95 is layer 2, position 5. The '2' and the 'x' written into
    // cells 1 and 2 must not count as tiles, so the count stays at three.
    std::string record = Record({0, 95, SpecialCell(125)}, 'D');
    record[1] = '2';
    record[2] = 'x';
    const ParsedLayout parsed = ParseRecord(record);
    ASSERT_TRUE(parsed.layout);
    EXPECT_EQ(parsed.layout->cells.Count(), 3);
    EXPECT_TRUE(parsed.layout->cells.Test(RegularCell(2, 5)));
    EXPECT_TRUE(parsed.layout->cells.Test(SpecialCell(125)));
    EXPECT_EQ(parsed.layout->typeCount, 4);
}

struct TypeCountCase {
    RecordKind kind;
    char character;
    int typeCount;
};

TEST(StageRecord, TypeCountIsClampedToTheKindsRange) {
    // The count is the character's code less that of '@': 'G' gives 7 and 'b' gives 34. '@' gives
    // 0 and is raised to 1, and 'a' gives 33, which the editor's kind cuts to 32. '\xff' must be
    // taken as 255 and cut to 34; as a negative char it would end up as 1.
    const TypeCountCase cases[] = {
        {RecordKind::kGame, '@', 1},    {RecordKind::kGame, 'A', 1},     {RecordKind::kGame, 'b', 34},
        {RecordKind::kGame, '\x01', 1}, {RecordKind::kGame, '\xff', 34}, {RecordKind::kEditor, '@', 1},
        {RecordKind::kEditor, '`', 32}, {RecordKind::kEditor, 'a', 32},  {RecordKind::kEditor, 'G', 7},
    };
    for (const TypeCountCase& c : cases)
        EXPECT_EQ(ParseRecord(Record({}, c.character, c.kind), c.kind).layout->typeCount, c.typeCount)
            << int(c.character) << (c.kind == RecordKind::kGame ? " game" : " editor");
}

TEST(StageRecord, EachKindRefusesTheOthersLengthNamingIt) {
    // Each kind is given the length that is right for the other: 1260 cells and a letter for the
    // editor, 1386 cells and a letter for the game.
    const std::pair<RecordKind, size_t> cases[] = {{RecordKind::kGame, 1261}, {RecordKind::kEditor, 1387}};
    for (auto [kind, length] : cases) {
        const ParsedLayout parsed = ParseRecord(std::string(length, '0'), kind);
        EXPECT_FALSE(parsed.layout);
        EXPECT_NE(parsed.error.find(std::to_string(length)), std::string::npos) << parsed.error;
    }
}

TEST(StageRecord, EditorRecordHoldsTheLayersOnly) {
    const ParsedLayout parsed =
        ParseRecord(Record({0, RegularCell(14, 89)}, 'E', RecordKind::kEditor), RecordKind::kEditor);
    ASSERT_TRUE(parsed.layout);
    EXPECT_EQ(parsed.layout->cells.Count(), 2);
    EXPECT_TRUE(parsed.layout->cells.Test(RegularCell(14, 89)));
    EXPECT_EQ(parsed.layout->typeCount, 5);

    // Read as the editor reads, a game record's special layer lies past layer 14 and is skipped.
    const StageLayout read = ReadLayout(Record({3, SpecialCell(0)}, 'E'), RecordKind::kEditor);
    EXPECT_EQ(read.cells.Count(), 1);
    EXPECT_TRUE(read.cells.Test(3));
}

TEST(StageRecord, RecordsOfAnyLengthReadTheirCellsAndTheirLastCharacter) {
    // ReadLayout does not refuse a wrong length as ParseRecord does. The last character is the
    // type count even here, so only the four characters before it are cells.
    const StageLayout shortRecord = ReadLayout("0101C", RecordKind::kGame);
    EXPECT_EQ(shortRecord.cells.Count(), 2);
    EXPECT_TRUE(shortRecord.cells.Test(1));
    EXPECT_TRUE(shortRecord.cells.Test(3));
    EXPECT_EQ(shortRecord.typeCount, 3);

    // The 2000 ones run past the last cell. The surplus is ignored, yet the count still comes from
    // the very end of the text.
    const StageLayout longRecord = ReadLayout(std::string(2000, '1') + "B", RecordKind::kGame);
    EXPECT_EQ(longRecord.cells.Count(), kCellCount);
    EXPECT_EQ(longRecord.typeCount, 2);

    // With no last character to read, the type count falls back to the lowest value, 1.
    const StageLayout empty = ReadLayout("", RecordKind::kGame);
    EXPECT_EQ(empty.cells.Count(), 0);
    EXPECT_EQ(empty.typeCount, 1);
}

TEST(StageRecord, MadeRecordsReadBackAndAnEmptyEditorGridIsZerosAndItsLetter) {
    CellSet cells;
    for (int cell : {0, RegularCell(7, 44), SpecialCell(0), SpecialCell(125)})
        cells.Set(cell);
    const ParsedLayout game = ParseRecord(MakeRecord(cells, 12));
    ASSERT_TRUE(game.layout);
    EXPECT_EQ(game.layout->cells, cells);
    EXPECT_EQ(game.layout->typeCount, 12);

    // The editor's record has no room for the special layer.
    const std::string editor = MakeRecord(cells, 12, RecordKind::kEditor);
    ASSERT_EQ(editor.size(), 1261u);
    // Cell 0 and the layer 7 cell remain; the two special cells were left out when the record was
    // made.
    EXPECT_EQ(ParseRecord(editor, RecordKind::kEditor).layout->cells.Count(), 2);

    // A count of 7 is written as the seventh letter, the reverse of the reading above.
    EXPECT_EQ(MakeRecord({}, 7, RecordKind::kEditor), std::string(1260, '0') + "G");
}

}  // namespace
}  // namespace qv::rules
