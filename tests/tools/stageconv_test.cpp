// A stage moves between the editor's file and the game's database without losing a character, is refused
// when the other side cannot hold it, and a failed command writes nothing, least of all over its inputs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/rules/board_rules.h"
#include "core/rules/stage_text.h"
#include "platform/files.h"
#include "support/headless_game.h"
#include "tools/stageconv/convert.h"
#include "tools/stageconv/stageconv.h"

namespace qv::stageconv {
namespace {

namespace fs = std::filesystem;
using rules::kSpecialLength;
using rules::kSpecialOffset;
using rules::RegularCell;
using rules::SpecialCell;

// Tiles on `cells` ("1"), "0" elsewhere, of the kind's length, ending in the type character.
std::string Record(RecordKind kind, const std::vector<int>& cells, char type) {
    // RecordCells leaves out the type character, so appending it below gives the full length: 1261
    // characters for an editor record and 1387 for a game record.
    std::string record(static_cast<size_t>(rules::RecordCells(kind)), '0');
    for (int cell : cells)
        record[static_cast<size_t>(cell)] = '1';
    return record + type;
}
std::string Editor(const std::vector<int>& cells, char type) {
    return Record(RecordKind::kEditor, cells, type);
}
std::string Game(const std::vector<int>& cells, char type) {
    return Record(RecordKind::kGame, cells, type);
}
// The same layers as an editor record, with this special layer between them and the type character.
std::string GameOf(const std::string& editor, const std::string& special) {
    // The 1260 characters of the regular layers, 126 of the special layer and the type character
    // make up the 1387 of a game record, so `special` must be exactly kSpecialLength long.
    return editor.substr(0, kSpecialOffset) + special + editor.back();
}

const std::string kEmptySpecial(kSpecialLength, '0');
// The first and last cell of layer 1 and one in the highest layer, so that a shift by one or a
// layer cut short changes the result.
const std::vector<int> kTwoLayers = {RegularCell(1, 0), RegularCell(1, 89), RegularCell(14, 40)};

struct ConvertCase {
    const char* label;
    RecordKind from;
    std::string record;
    std::optional<std::string> expected;  // nullopt: refused
    std::string refusal;                  // what the refusal says, when refused
};

TEST(StageconvRecord, ConvertsOrRefusesNamingWhy) {
    const std::string editorG = Editor(kTwoLayers, 'G');
    // Only "1" is a tile: a special layer of other characters is as empty as one of "0".
    const std::string strayMarks = std::string(kSpecialLength - 1, '0') + '2';
    // A character that is neither "0" nor "1" must come through unchanged: conversion copies the
    // regular layers and does not tidy them.
    const std::string marked = "2" + editorG.substr(1);
    // The type character counts up from 'A' for one type: 'G' is 7, '`' is 32, 'a' is 33 and 'b'
    // is 34. The two kinds of record read it with different limits. An editor's 'a' is brought
    // down to 32 and written as '`', while a game's 'a' really means 33 and must be refused. 'z'
    // would be 58 but reads as 34, the game's top.
    const std::vector<ConvertCase> cases = {
        {"editor to game adds an empty special layer", RecordKind::kEditor, editorG,
         GameOf(editorG, kEmptySpecial), ""},
        {"the layers' characters cross as they are", RecordKind::kEditor, marked,
         GameOf(marked, kEmptySpecial), ""},
        {"the editor's largest type count", RecordKind::kEditor, Editor({}, '`'), Game({}, '`'), ""},
        {"a type character below A reads as one type", RecordKind::kEditor, Editor({}, '0'), Game({}, 'A'),
         ""},
        {"an editor's 33 reads as its 32", RecordKind::kEditor, Editor({}, 'a'), Game({}, '`'), ""},
        {"game to editor drops an empty special layer", RecordKind::kGame, GameOf(editorG, kEmptySpecial),
         editorG, ""},
        {"a special layer without a 1 is empty", RecordKind::kGame, GameOf(editorG, strayMarks), editorG, ""},
        {"a special tile is refused", RecordKind::kGame, Game({RegularCell(2, 5), SpecialCell(0)}, 'C'),
         std::nullopt, "holds 1 special tile, and the editor has no special layer"},
        {"every special tile is counted", RecordKind::kGame, Game({SpecialCell(0), SpecialCell(125)}, 'C'),
         std::nullopt, "holds 2 special tiles"},
        {"33 types are refused", RecordKind::kGame, Game({}, 'a'), std::nullopt,
         "holds 33 tile types, and the editor holds at most 32"},
        {"34 types are refused", RecordKind::kGame, Game({}, 'b'), std::nullopt, "holds 34 tile types"},
        {"past 34 reads as 34", RecordKind::kGame, Game({}, 'z'), std::nullopt, "holds 34 tile types"},
        {"both reasons are named", RecordKind::kGame, Game({SpecialCell(3)}, 'b'), std::nullopt,
         "holds 1 special tile, and the editor has no special layer; it also holds 34 tile types"},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Converted converted = ConvertRecord(c.record, c.from);
        EXPECT_EQ(converted.record, c.expected);
        // The refusal is searched for the text, not compared whole, so a case may give just the
        // part it is about.
        EXPECT_NE(converted.refusal.find(c.refusal), std::string::npos) << converted.refusal;
    }
}

TEST(StageconvRecord, EditorToGameAndBackKeepsEveryCharacter) {
    std::string busy = Editor({}, 'A');
    // Stops before the type character, which has to stay a valid one; the layers get a repeating
    // 0, 1, x.
    for (size_t i = 0; i < busy.size() - 1; ++i)
        busy[i] = "01x"[i % 3];
    // Only type characters from 'A' to '`' can return unchanged, as others are brought into that
    // range on the way to the game. Both ends of it are tried here.
    for (const std::string& editor : {Editor({}, 'A'), Editor(kTwoLayers, '`'), busy}) {
        const Converted game = ConvertRecord(editor, RecordKind::kEditor);
        ASSERT_TRUE(game.record);
        EXPECT_EQ(game.record->size(), static_cast<size_t>(rules::kRecordLength));
        EXPECT_EQ(ConvertRecord(*game.record, RecordKind::kGame).record, editor);
    }
}

// A converted list is all or nothing, and its refusals count stages as the reader numbers them.
TEST(StageconvRecord, AListIsRefusedWholeNamingEachStage) {
    const rules::StageRecords records(
        std::vector<std::string>{Game({}, 'C'), Game({SpecialCell(7)}, 'C'), Game({}, 'D'), Game({}, 'b')});
    const ConvertedStages converted = ConvertStages(records, RecordKind::kGame);
    // Stages 0 and 2 would convert on their own, but they are not handed back beside the refusals,
    // so a caller cannot write a list with gaps.
    EXPECT_TRUE(converted.records.empty());
    ASSERT_EQ(converted.refusals.size(), 2u);
    // rfind with position 0 can match only at the very start, so the comparison with 0 means
    // "begins with".
    EXPECT_EQ(converted.refusals[0].rfind("stage 1 holds 1 special tile", 0), 0u) << converted.refusals[0];
    EXPECT_EQ(converted.refusals[1].rfind("stage 3 holds 34 tile types", 0), 0u) << converted.refusals[1];
}

struct PutCase {
    const char* label;
    int editorStage, stage;
    std::optional<size_t> size;  // the copy's number of records; nullopt: refused
    std::string error;
};

TEST(StageconvPut, ReplacesAppendsOrNamesWhatTheFilesHold) {
    const std::string mine = Editor(kTwoLayers, 'E');
    // The wanted stage is the second one, so using the wrong index would copy the 'B' record and
    // fail the comparison below.
    const StageFile editor{"mine.csv", std::vector<std::string>{Editor({RegularCell(1, 0)}, 'B'), mine}};
    // Stage 1 holds a special tile, which could not go to the editor. Putting a stage must not
    // mind: the database's other records are copied, never converted.
    const std::vector<std::string> game = {Game({}, 'A'), Game({SpecialCell(0)}, 'B'), Game({}, 'C')};
    const StageFile database{"db.csv", game};
    const std::vector<PutCase> cases = {
        {"replaces stage 0", 1, 0, 3, ""},
        {"replaces the last stage", 1, 2, 3, ""},
        {"appends at the number of stages", 1, 3, 4, ""},
        {"past the end names the count", 1, 4, std::nullopt,
         "db.csv has no stage 4 to replace: it holds 3 stages, 0 to 2, and stage 3 appends one"},
        {"an editor stage past its file", 2, 0, std::nullopt,
         "mine.csv has no stage 2: it holds 2 stages, 0 to 1"},
    };
    for (const PutCase& c : cases) {
        SCOPED_TRACE(c.label);
        const PutResult put = PutStage(editor, c.editorStage, database, c.stage);
        if (!c.size) {
            EXPECT_FALSE(put.records);
            EXPECT_EQ(put.error, c.error);
            continue;
        }
        ASSERT_TRUE(put.records) << put.error;
        ASSERT_EQ(put.records->size(), *c.size);
        EXPECT_EQ(put.appended, static_cast<size_t>(c.stage) == game.size());
        // Checks the neighbours as well as the stage that was put: all of them must equal the
        // originals. When appending, the new index is one past the end of `game`, but there the
        // condition picks `mine` and `game` is not read.
        for (size_t stage = 0; stage < put.records->size(); ++stage)
            EXPECT_EQ((*put.records)[stage],
                      static_cast<int>(stage) == c.stage ? GameOf(mine, kEmptySpecial) : game[stage]);
    }
}

// The tool run on files, as a designer runs it.
class StageconvFiles : public ::testing::Test {
  protected:
    fs::path File(const std::string& name) const { return dir_.path() / name; }
    std::string Path(const std::string& name) const { return File(name).string(); }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the tool opens it. Existing text is replaced.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(File(name)) << text; }
    // A file that cannot be read gives a text no stage file has, so a missing output shows up as a
    // failed comparison and not as an empty file.
    std::string Read(const std::string& name) const { return Files::ReadText(File(name)).value_or("<none>"); }

    // The status is 0 when the command did its work, 1 when it refused or could not read its
    // input, and 2 when the command line was wrong.
    struct Outcome {
        int status;
        std::string out, err;
    };
    // Calls the tool's Main inside the test process with string streams for its output, so that
    // messages can be compared exactly.
    static Outcome Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int status = Main(args, out, err);
        return {status, out.str(), err.str()};
    }

    // googletest builds a new fixture for each test, so the files of one test are not seen by the
    // next.
    test::TempDir dir_;
};

TEST_F(StageconvFiles, PutCountsStagesAsTheReadersDoAndLeavesTheDatabaseAlone) {
    // The game record in the editor's file takes no stage number, and the editor record in the database none.
    const std::string mine = Editor(kTwoLayers, 'K');
    // Of the three records here only two are editor records, so `mine`, third in the file, is
    // stage 1. In the database below, the two game records are stages 0 and 1, and putting at 2
    // therefore appends.
    Write("editor.csv", rules::JoinStageText(std::vector<std::string>{Editor({}, 'A'), Game({}, 'A'), mine}));
    const std::string database =
        rules::JoinStageText(std::vector<std::string>{Game({}, 'B'), Editor({}, 'B'), Game({}, 'C')});
    Write("db.csv", database);

    const Outcome run = Run({"put", Path("editor.csv"), "1", Path("db.csv"), "2", Path("out.csv")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + Path("out.csv") + ": 3 game records, stage 2 (appended) is stage 1 of " +
                           Path("editor.csv") + "\n");
    // The message gives the record's place in the file, counted from 0 with the left-out ones
    // included, and then its length. Both files have their misfit at place 1, and the length tells
    // them apart.
    EXPECT_NE(run.err.find("\nError_DB_Length!:1:1387\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\nError_DB_Length!:1:1261\n"), std::string::npos) << run.err;
    // The misfit is dropped from the copy, so the output holds just the two game records and the
    // new one.
    EXPECT_EQ(Read("out.csv"), rules::JoinStageText(std::vector<std::string>{Game({}, 'B'), Game({}, 'C'),
                                                                             GameOf(mine, kEmptySpecial)}));
    EXPECT_EQ(Read("db.csv"), database);
}

TEST_F(StageconvFiles, ConvertsAWholeFileEachWay) {
    // One stage with tiles and one empty with the largest type count, 32. Both lie within what the
    // editor can hold, so the way back is not refused and the text must return exactly.
    const std::vector<std::string> editor = {Editor(kTwoLayers, 'G'), Editor({}, '`')};
    Write("editor.csv", rules::JoinStageText(editor));
    const Outcome there = Run({"to-game", Path("editor.csv"), Path("game.csv")});
    EXPECT_EQ(there.status, 0) << there.err;
    EXPECT_EQ(there.out, "wrote " + Path("game.csv") + ": 2 game records, stages 0 to 1 of " +
                             Path("editor.csv") + "\n");
    const Outcome back = Run({"to-editor", Path("game.csv"), Path("back.csv")});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(Read("back.csv"), Read("editor.csv"));
}

TEST_F(StageconvFiles, ARefusedStageWritesNothing) {
    // The tile in the special layer is fourth in the file but stage 2, because the editor record
    // at place 1 takes no number. The length message uses the place and the refusal uses the stage
    // number.
    Write("game.csv", rules::JoinStageText(std::vector<std::string>{
                          Game({}, 'A'), Editor({}, 'A'), Game({}, 'A'), Game({SpecialCell(9)}, 'A')}));
    const Outcome run = Run({"to-editor", Path("game.csv"), Path("out.csv")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Error_DB_Length!:1:1261\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(Path("game.csv") + ": stage 2 holds 1 special tile"), std::string::npos)
        << run.err;
    // Two of the stages could have been converted, yet no partial file may be left behind.
    EXPECT_FALSE(fs::exists(File("out.csv")));
}

TEST_F(StageconvFiles, NeverWritesOverAnInput) {
    const std::string database = Game({}, 'A');
    Write("db.csv", database);
    Write("editor.csv", Editor(kTwoLayers, 'B'));
    // The link and the path with "." in it are different strings for the same files, so comparing
    // the names as text would not catch them. The check has to ask which file a path leads to.
    fs::create_symlink(File("db.csv"), File("link.csv"));
    const std::string spelled = (dir_.path() / "." / "editor.csv").string();
    for (const std::string& output : {Path("db.csv"), Path("editor.csv"), Path("link.csv"), spelled}) {
        SCOPED_TRACE(output);
        const Outcome run = Run({"put", Path("editor.csv"), "0", Path("db.csv"), "0", output});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(output + " is a file the command reads"), std::string::npos) << run.err;
    }
    // The rule covers conversions with a single input too, where the output would replace the very
    // file being read.
    EXPECT_EQ(Run({"to-game", Path("editor.csv"), Path("editor.csv")}).status, 1);
    EXPECT_EQ(Read("db.csv"), database);
    EXPECT_EQ(Read("editor.csv"), Editor(kTwoLayers, 'B'));
}

TEST_F(StageconvFiles, AnInputThatIsNoStageFileIsNamed) {
    Write("empty.csv", "");
    fs::create_directory(File("folder"));
    // A folder exists and may even open, failing only when it is read, so it is tried apart from a
    // missing file. An empty file can be read but counts as one record of length 0 at place 0;
    // that is reported first, and then that nothing usable remains.
    const struct {
        std::string input, error;
    } cases[] = {
        {Path("missing.csv"), "stageconv: cannot read " + Path("missing.csv") + "\n"},
        {Path("folder"), "stageconv: cannot read " + Path("folder") + "\n"},
        {Path("empty.csv"), "stageconv: " + Path("empty.csv") +
                                ": left out, not editor records of 1261 characters:\nError_DB_Length!:0:0\n"
                                "stageconv: " +
                                Path("empty.csv") + " holds no editor record\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Outcome run = Run({"to-game", c.input, Path("out.csv")});
        EXPECT_EQ(run.status, 1);
        // Compared whole, so an extra or repeated message fails as well.
        EXPECT_EQ(run.err, c.error);
        EXPECT_FALSE(fs::exists(File("out.csv")));
    }
}

TEST_F(StageconvFiles, AWrongCommandLinePrintsTheUsage) {
    const std::string e = Path("editor.csv"), d = Path("db.csv"), o = Path("out.csv");
    // Both inputs are valid, so the command line is the one thing left to complain about.
    Write("editor.csv", Editor({}, 'A'));
    Write("db.csv", Game({}, 'A'));
    // Too few and too many arguments, an unknown command, and words starting with a dash where a
    // file belongs. Stage numbers must be plain digits: a sign, a fraction or a letter is refused,
    // and so is 99999999999, which does not fit a 32-bit int.
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"convert", e, o},
        {"to-game", e},
        {"to-game", e, o, o},
        {"to-game", "--force", o},
        {"to-editor", e, "--out"},
        {"put", e, "x", d, "0", o},
        {"put", e, "0", d, "-1", o},
        {"put", e, "0", d, "+1", o},
        {"put", e, "0", d, "1.5", o},
        {"put", e, "0", d, "99999999999", o},
        {"--help", "put"},
    };
    for (const std::vector<std::string>& line : lines) {
        SCOPED_TRACE(testing::PrintToString(line));
        const Outcome run = Run(line);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(kUsage), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(File("out.csv")));
    }
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Help that was asked for is a result: it goes to the normal output with status 0, while after
    // a mistake the same text goes to the error output with status 2.
    EXPECT_EQ(help.out, kUsage);
}

// The program itself, once, on the game's own database: the designer's put, and a wrong line's status.
TEST_F(StageconvFiles, TheProgramPutsAStageIntoACopyOfTheGamesDatabase) {
    const std::string mine = Editor(kTwoLayers, 'F');
    Write("editor.csv", mine);
    const std::string database = QUORVEL_SOURCE_DIR "/data/TileStageDB.csv";
    auto run = [&](const std::string& args) {
        // Goes through the shell, so both outputs can be sent to files in the test's folder and
        // read back.
        const int raw = std::system(
            (std::string(QUORVEL_STAGECONV) + " " + args + " > " + Path("out.txt") + " 2> " + Path("err.txt"))
                .c_str());
        // std::system returns a wait status, not the exit code, so it is unpacked here. A program
        // ended by a signal gives -1, which matches none of the expected codes.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    ASSERT_EQ(run("put " + Path("editor.csv") + " 0 " + database + " 1499 " + Path("stages.csv")), 0)
        << Read("err.txt");
    EXPECT_EQ(Read("err.txt"), "");
    std::ostringstream log;
    const rules::StageRecords copy =
        rules::LoadStageText(Read("stages.csv"), RecordKind::kGame, rules::TextLife::kPassing, log);
    // The loader logs records of the wrong length, so an empty log means that all 1500 in the copy
    // are whole game records.
    EXPECT_EQ(log.str(), "");
    ASSERT_EQ(copy.size(), 1500u);
    EXPECT_EQ(copy[1499], GameOf(mine, kEmptySpecial));
    // "1500x" starts with a valid number, so this also checks that the digits are not read up to
    // the x and the rest ignored.
    EXPECT_EQ(run("put " + Path("editor.csv") + " 0 " + database + " 1500x " + Path("other.csv")), 2);
    EXPECT_FALSE(fs::exists(File("other.csv")));
}

}  // namespace
}  // namespace qv::stageconv
