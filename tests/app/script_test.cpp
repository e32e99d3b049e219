/*
 * Drives a headless game through ScriptRunner's text commands and checks both the JSON answers and
 * what the commands did to the game, the preferences and the clock. The fixture loads the title
 * scene before each of its tests; Execute returns an answer and also writes it as a line to `out`,
 * which several tests read back. Whole scripts, single parsed lines and the lookup of a tap's
 * position are tested beside single commands.
 */
#include "app/script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <sstream>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "progress/stored_keys.h"
#include "screens/title.h"
#include "support/headless_game.h"
#include "support/stored.h"

namespace qv {
namespace {

using ::testing::MatchesRegex;

class ScriptTest : public ::testing::Test {
  protected:
    // The language is set before the scene loads, so the title comes up with Korean texts; the tap
    // test compares one of them.
    void SetUp() override {
        System::SetLanguageOverride("ko");
        SceneManager::Get().LoadScene("Title");
    }
    nlohmann::json Run(const std::string& line) { return runner.Execute(line); }
    // Members are built in this order: the game has to exist before SetUp loads a scene, and `out`
    // before the runner that writes to it.
    test::HeadlessGame game;
    std::ostringstream out;
    ScriptRunner runner{out};
};

TEST_F(ScriptTest, EveryCommandAnswersWithOneJsonLine) {
    const char* lines[] = {"state",
                           "dump objAgreementFrame",
                           "frames 2",
                           "wait 0.5",
                           "pref Agreement",
                           "pref Nickname Jo Kim",
                           "lang ja",
                           "bogus",
                           "tap",
                           "key up",
                           "wait -1",
                           "shot x.txt",
                           "window 9x9"};
    // The returned answers are dropped on purpose: good and refused commands alike must each leave
    // their line in `out`.
    for (const char* line : lines)
        Run(line);
    std::istringstream answers(out.str());
    int count = 0;
    // Splitting at newlines means an answer spread over two lines would raise the count above the
    // number of commands.
    for (std::string answer; std::getline(answers, answer); ++count)
        EXPECT_TRUE(nlohmann::json::accept(answer)) << answer;
    EXPECT_EQ(count, static_cast<int>(std::size(lines)));
    // The value of a pref runs to the end of the line, so the space in the name is kept.
    EXPECT_EQ(Prefs::GetString("Nickname"), "Jo Kim");
}

TEST_F(ScriptTest, APrefOfAStoredKeyTakesTheKeysTypeAndAnyOtherKeyTheValuesLook) {
    using nlohmann::json;
    // `type` is the type name the answer or the refusal must give; for a stored key it is the
    // key's own type, whatever the text looks like.
    struct Case {
        std::string key, text, type;
        json value;  // null: the text is refused
    };
    const Case cases[] = {
        {"DisplayRatio", "2", "float", 2.0},
        {"LastStageNum", "12", "int", 12},
        {"Item2Count", "-3", "int", -3},
        {"UserID", "42", "string", "42"},
        {"LastStageNum", "1.5", "int", nullptr},
        {"AnalyticsProfile3", "yes", "int", nullptr},
        {"DisplayRatio", "wide", "float", nullptr},
        {"DisplayRatio", "inf", "float", nullptr},
        {"Nickname", "2", "int", 2},
        {"Nickname", "2.5", "float", 2.5},
        {"Nickname", "Jo 2", "string", "Jo 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.text);
        // Starting empty keeps the case before from leaving a value behind, which would spoil the
        // HasKey check of a refused text.
        Prefs::DeleteAll();
        const json answer = Run("pref " + c.key + " " + c.text);
        if (c.value.is_null()) {
            EXPECT_EQ(answer, (json{{"ok", false},
                                    {"error", "\"" + c.key + "\" holds " + c.type + " values: \"" + c.text +
                                                  "\" is not one"}}));
            EXPECT_FALSE(Prefs::HasKey(c.key));
        } else {
            // The JSON library counts 2 and 2.0 as equal, so the "type" member is what tells an
            // int answer from a float one.
            EXPECT_EQ(answer, (json{{"ok", true}, {"key", c.key}, {"type", c.type}, {"value", c.value}}));
        }
    }
    // The game reads what the script set.
    Run("pref DisplayRatio 2");
    EXPECT_EQ(keys::DisplayRatio.Read(), 2.0f);
}

TEST_F(ScriptTest, WindowResizesTheScreenAndTheGameLaysItselfOutAnew) {
    using nlohmann::json;
    EXPECT_EQ(Run("window 1280x720"), (json{{"ok", true}, {"width", 1280}, {"height", 720}}));
    EXPECT_EQ(Engine::Get().backend().ScreenSize(), (Vec2{1280, 720}));
    // The title's canvas is matched to the new screen, and its panel is laid out for it.
    EXPECT_EQ(Instance<Title>().canvasScaler->matchWidthOrHeight, 1);
    const json panel = Run("dump imageAgreementPanel")["element"]["screenRect"];
    // Top plus half the height is the panel's vertical centre: 360 less 70 canvas units at a scale
    // of 720/1280, which is 39.375, so about 320.6, within one pixel.
    EXPECT_NEAR(panel[1].get<double>() + panel[3].get<double>() / 2, 720.0 / 2 - 70 * 720.0 / 1280, 1);

    // 32x720 has the right form and is refused all the same, so the size itself is checked as well
    // as the spelling.
    for (const char* bad : {"window 1280", "window 1280x", "window 32x720", "window wide"}) {
        const json answer = Run(bad);
        EXPECT_FALSE(answer["ok"]) << bad;
        EXPECT_NE(answer["error"].get<std::string>().find("WIDTHxHEIGHT"), std::string::npos) << answer;
    }
    // None of the refused lines may have touched the size set by the good one.
    EXPECT_EQ(Engine::Get().backend().ScreenSize(), (Vec2{1280, 720}));
}

TEST_F(ScriptTest, BadLinesAndBadNumbersAreErrors) {
    // The first line is also an unknown command, yet the encoding is what gets reported. The line
    // with the NUL is built with its length, 11, because a plain literal would end at the NUL and
    // lose ".png".
    const std::pair<std::string, std::string> cases[] = {
        {"foo\xff", "not UTF-8"},
        {"shot a\xff.png", "not UTF-8"},
        {"pref UserID B\xffob", "not UTF-8"},
        {"lang \xc3", "not UTF-8"},
        {std::string("shot a\0.png", 11), "NUL"},
        {"wait 1e300", "wait wants seconds"},
        {"frames 99999999", "frames wants a count"},
        {"type Jo", "no text field is being edited"},
        {"key up", "unknown key \"up\" (known: back, enter, backspace, tab, pageup, pagedown, ctrl+s)"},
    };
    for (const auto& [line, error] : cases) {
        const nlohmann::json answer = Run(line);
        EXPECT_FALSE(answer["ok"]) << answer;
        EXPECT_NE(answer.value("error", "").find(error), std::string::npos) << answer;
    }
    // An error may quote the line it refuses, so the answers to lines with broken bytes must still
    // be valid JSON.
    std::istringstream answers(out.str());
    for (std::string answer; std::getline(answers, answer);)
        EXPECT_TRUE(nlohmann::json::accept(answer)) << answer;
    // The refused pref line with the broken byte must not have stored anything.
    EXPECT_FALSE(Prefs::HasKey("UserID"));
}

TEST_F(ScriptTest, ClockSetsTheSessionsDateAndTimeWhichRunOnFromThere) {
    nlohmann::json answer = Run("clock 2024-12-31 23:59");
    ASSERT_TRUE(answer["ok"]) << answer;
    EXPECT_EQ(answer["clock"], "2024-12-31 23:59:00");
    // 61 seconds from 23:59:00 pass midnight by one second, so day, month and year all have to
    // roll over.
    Run("wait 61");
    EXPECT_EQ(System::Now(), (System::DateTime{2025, 1, 1, 0, 0, 1, 3}));
    // A date alone keeps the time of day.
    answer = Run("clock 2025-03-01");
    // The time of day is the 00:00:01 that the wait above arrived at.
    EXPECT_EQ(answer["clock"], "2025-03-01 00:00:01") << answer;
}

TEST_F(ScriptTest, ABadClockIsAnErrorNamingItAndLeavesTheClock) {
    ASSERT_TRUE(Run("clock 2024-06-15 10:00")["ok"]);
    // No frames are run between here and the comparisons, so the clock must stay exactly equal to
    // this value after every refused line.
    const System::DateTime kept = System::Now();
    // Two kinds of refusal: text of the wrong form, such as 2024-1-5 without its leading zeros,
    // and text of the right form that names no real moment, such as 29 February in 2023, which is
    // not a leap year.
    const std::pair<std::string, std::string> cases[] = {
        {"clock 2024-13-01", "no such date and time: \"2024-13-01\""},
        {"clock 2023-02-29", "no such date and time: \"2023-02-29\""},
        {"clock 2024-01-05 24:00", "no such date and time: \"2024-01-05 24:00\""},
        {"clock 2024-1-5", "a date as YYYY-MM-DD, got \"2024-1-5\""},
        {"clock tomorrow", "a date as YYYY-MM-DD, got \"tomorrow\""},
        {"clock +2024-01-05", "a date as YYYY-MM-DD, got \"+2024-01-05\""},
        {"clock 2024-01-05 9:30", "a time as HH:MM, got \"9:30\""},
        {"clock 2024-01-05 09:30:00", "a time as HH:MM, got \"09:30:00\""},
        {"clock 2024-01-05 09:30 x", "wrong arguments for \"clock\""},
        {"clock", "wrong arguments for \"clock\""},
    };
    for (const auto& [line, error] : cases) {
        const nlohmann::json answer = Run(line);
        EXPECT_FALSE(answer["ok"]) << line;
        EXPECT_NE(answer.value("error", "").find(error), std::string::npos) << answer;
        EXPECT_EQ(System::Now(), kept) << line;
    }
}

TEST_F(ScriptTest, AStoredTextThatIsNotUtf8IsAnsweredWithItsBadBytesReplaced) {
    // Stored directly, because the script itself refuses a line with such a byte.
    Prefs::SetString("UserID", "B\xffob");
    Run("pref UserID");
    // Parsing with exceptions off turns a broken answer into a discarded value, which the next
    // line reports together with the raw text.
    const nlohmann::json answer = nlohmann::json::parse(out.str(), nullptr, false);
    ASSERT_FALSE(answer.is_discarded()) << out.str();
    EXPECT_EQ(answer["value"], "B\uFFFDob");
}

TEST_F(ScriptTest, APrefThatCannotBeSavedIsAnError) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    std::ostringstream log;
    auto store = PrefsStore::Open(file, log, std::chrono::milliseconds(10));
    Prefs::Use(store.get());
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the store's
    // own connection finds the database locked until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const nlohmann::json answer = Run("pref LastStageNum 99");
    EXPECT_FALSE(answer["ok"]) << answer;
    EXPECT_EQ(answer["error"], "\"LastStageNum\" is not saved: database is locked");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone the same command succeeds, so one failed save does not spoil the store
    // for later ones.
    EXPECT_TRUE(Run("pref LastStageNum 99")["ok"]);
    // The store belongs to this test and ends with it, so Prefs has to let go of the raw pointer
    // first.
    Prefs::Use(nullptr);
}

TEST_F(ScriptTest, ALineTooLongForAScriptEndsTheRun) {
    struct Case {
        size_t length;
        bool runsOn;
        size_t answers;
    };
    // A line of exactly the limit is still answered, as an unknown command, and `state` after it
    // too: two answers. One character more gives a single answer, and the run stops before
    // `state`.
    for (const Case& c : {Case{kMaxScriptLine, true, 2}, Case{kMaxScriptLine + 1, false, 1}}) {
        // The stream is emptied for each case, since the newlines in it are counted as answers.
        out.str("");
        std::istringstream in(std::string(c.length, 'x') + "\nstate\n");
        EXPECT_EQ(runner.Run(in), c.runsOn) << c.length;
        const std::string answers = out.str();
        EXPECT_EQ(static_cast<size_t>(std::count(answers.begin(), answers.end(), '\n')), c.answers)
            << c.length;
    }
}

TEST_F(ScriptTest, PathsMatchTheEndOfAFullPath) {
    auto one = Run("dump objAgreementMarks/1");
    ASSERT_TRUE(one["ok"]) << one;
    EXPECT_EQ(one["element"]["path"],
              "canvasTitle/objAgreementFrame/imageAgreementPanel/objAgreementMarks/1");

    // Both agreement buttons hold an element of this name, so the path is ambiguous and the error
    // has to list each full path.
    auto many = Run("dump imageTickBox");
    EXPECT_FALSE(many["ok"]);
    EXPECT_NE(many["error"].get<std::string>().find("buttonAgreement0/imageTickBox"), std::string::npos)
        << many;
    EXPECT_NE(many["error"].get<std::string>().find("buttonAgreement1/imageTickBox"), std::string::npos)
        << many;

    auto none = Run("tap noSuchThing");
    EXPECT_FALSE(none["ok"]);
    EXPECT_EQ(none["error"], "no element matches \"noSuchThing\"");
}

// `type` takes the rest of its line as it stands, spaces included; `key` one name.
TEST(ScriptLineTest, TypeTakesTheRestOfTheLineAndKeyOneName) {
    // In "  type   " the leading spaces are skipped, one space ends the command word and the
    // remaining two are the text. "type " has nothing after that one space and is therefore an
    // error.
    struct {
        std::string line;
        std::vector<std::string> args;  // empty: an error
    } const cases[] = {
        {"type \uAE40\uBBFC\uC218", {"\uAE40\uBBFC\uC218"}},
        {"type Jo  Kim ", {"Jo  Kim "}},
        {"  type   ", {"  "}},
        {"type", {}},
        {"type ", {}},
        {"key enter", {"enter"}},
        {"key", {}},
        {"key enter tab", {}},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<ScriptCommand> command = ParseScriptLine(c.line, error);
        if (c.args.empty()) {
            EXPECT_FALSE(command) << c.line;
            EXPECT_NE(error.find("wrong arguments"), std::string::npos) << error;
        } else {
            ASSERT_TRUE(command) << c.line << ": " << error;
            EXPECT_EQ(command->args, c.args) << c.line;
        }
    }
}

// The keys a field takes are answered even when no field is edited: they go nowhere, as a keyboard's.
TEST_F(ScriptTest, TheFieldsKeysAreTakenWithNoFieldBeingEdited) {
    for (const char* line : {"key enter", "key backspace", "key tab"})
        EXPECT_TRUE(Run(line)["ok"]) << line;
}

TEST_F(ScriptTest, TapsGoThroughThePointerAndHandlersByName) {
    // The marks' frame is shown: a tap on the background is covered by it.
    auto covered = Run("tap imageTitleBg");
    EXPECT_FALSE(covered["ok"]);
    EXPECT_NE(covered["error"].get<std::string>().find("covered by"), std::string::npos) << covered;

    EXPECT_TRUE(Run("tap buttonAgreement0")["ok"]);
    EXPECT_TRUE(Instance<Title>().objAgreementMarks[0]->activeSelf());
    // The @ form names a component and its handler instead of an element on the screen.
    EXPECT_TRUE(Run("tap @Title.OnClickedAgreementOKButton:1")["ok"]);
    EXPECT_EQ(test::Stored(keys::Agreement), 1);

    auto state = Run("state");
    EXPECT_EQ(state["scene"], "Title");
    EXPECT_EQ(state["state"]["Title"]["objAgreementFrame"]["active"], false);
    EXPECT_EQ(state["state"]["Title"]["textNowLoading"], "로딩 중");
    // The scene changes with game time: right after the agreement `state` still says Title, and
    // three seconds later MainScene.
    Run("wait 3");
    EXPECT_EQ(Run("state")["scene"], "MainScene");
}

TEST_F(ScriptTest, LocateAnswersWhereATapLandsAndWritesNothing) {
    const nlohmann::json at = runner.Locate("buttonAgreement0");
    ASSERT_TRUE(at["ok"]) << at;
    EXPECT_EQ(out.str(), "");
    // A press and a release there are that tap.
    EventSystem& events = Engine::Get().events();
    const Vec2 point{at["x"].get<float>(), at["y"].get<float>()};
    // Press and release are queued with a frame between them, so each is handled in a frame of its
    // own.
    events.Queue({RawPointer::Kind::Down, 0, point});
    Engine::Get().Frame();
    events.Queue({RawPointer::Kind::Up, 0, point});
    Engine::Get().Frame();
    EXPECT_TRUE(Instance<Title>().objAgreementMarks[0]->activeSelf());
    // Where the tap would fail, Locate fails with its words.
    for (const std::string path : {"imageTitleBg", "noSuchElement"}) {
        const nlohmann::json located = runner.Locate(path);
        EXPECT_FALSE(located["ok"]) << path;
        // The whole answers are compared, so the refusal of Locate and that of the tap must agree
        // in every member.
        EXPECT_EQ(located, Run("tap " + path)) << path;
    }
}

TEST_F(ScriptTest, APointerOffTheScreenIsRefusedWithWhereItWouldLand) {
    // The agreement panel slides off to the right, as the board does while a deal waits.
    Instance<Title>().objAgreementFrame->rect.anchoredPosition.x += 5000;
    // The drags cover both ends: the first is refused for its start, the last for its target
    // alone.
    for (const char* line :
         {"tap buttonAgreement0", "press buttonAgreement0", "release buttonAgreement0",
          "drag buttonAgreement0 buttonAgreement1", "drag imageTitleBg buttonAgreement0"}) {
        SCOPED_TRACE(line);
        const nlohmann::json answer = Run(line);
        EXPECT_FALSE(answer["ok"]);
        // MatchesRegex has to match the whole text, hence the leading ".*". The number pattern
        // allows no minus sign, which fits a panel moved to the right.
        EXPECT_THAT(
            answer.value("error", ""),
            MatchesRegex(".*buttonAgreement0\" lies at \\([0-9.]+, [0-9.]+\\), off the 720x1280 screen"));
    }
    // The refused taps and presses must not have reached the button either.
    EXPECT_FALSE(Instance<Title>().objAgreementMarks[0]->activeSelf());
}

}  // namespace
}  // namespace qv
