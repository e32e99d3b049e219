// Plays the start-up as a user would, through the real program on the headless backend.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "support/headless_game.h"
#include "support/main_scene.h"
#include "support/program.h"

namespace qv {
namespace {

using test::ProgramRun;

// An asset folder of the game's own caption tables and nothing else, for a test to put a scene or a table
// of its own beside them.
std::filesystem::path AssetsWithCaptions(const test::TempDir& dir) {
    const std::filesystem::path assets = dir.path() / "assets";
    std::filesystem::create_directories(assets);
    std::filesystem::copy(Files::AssetDir() / "text", assets / "text",
                          std::filesystem::copy_options::recursive);
    return assets;
}

TEST(StartUpTest, KoreanFirstRunAgreesAndReachesTheMainScene) {
    test::TempDir dir;
    const std::string shot = (dir.path() / "t.png").string();
    const ProgramRun run =
        test::RunProgram("--headless --data-dir " + (dir.path() / "data").string() + " --lang ko --script -",
                         "wait 1\nshot " + shot +
                             "\nstate\ndump imageAgreementPanel\ntap buttonAgreement0\ntap buttonAgreement1\n"
                             "wait 3\nstate\npref Agreement\n",
                         dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.answers.size(), 9u) << run.err;
    for (const auto& a : run.answers)
        EXPECT_TRUE(a["ok"]) << a;

    const auto& title = run.answers[2]["state"]["Title"];
    EXPECT_EQ(run.answers[2]["scene"], "Title");
    EXPECT_EQ(title["textNowLoading"], "로딩 중");
    EXPECT_EQ(title["objAgreementFrame"]["active"], true);
    EXPECT_EQ(run.answers[7]["scene"], "MainScene");
    EXPECT_EQ(run.answers[8]["value"], 1);

    // The screenshot shows the agreement panel (white) over the dimmed title.
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
    EXPECT_EQ(rgba->w, 450);
    EXPECT_EQ(rgba->h, 800);
    auto pixel = [&](int x, int y) {
        return static_cast<const uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x];
    };
    // Just inside the panel's upper left, clear of its rounded corner and of the heading.
    const auto& rect = run.answers[3]["element"]["screenRect"];
    const uint32_t panel = pixel(rect[0].get<int>() + 30, rect[1].get<int>() + 10);
    const uint32_t dim = pixel(3, 3);
    auto luminance = [](uint32_t p) { return (p & 0xff) + ((p >> 8) & 0xff) + ((p >> 16) & 0xff); };
    EXPECT_GT(luminance(panel), 600u);
    EXPECT_LT(luminance(dim), 400u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

TEST(StartUpTest, BadCommandLinesExitWithStatusTwoAndSayWhy) {
    test::TempDir dir;
    const std::string twoStages = (dir.path() / "two.csv").string();
    ASSERT_TRUE(Files::WriteText(twoStages, test::RowStage(6, 2) + ",\n" + test::RowStage(9, 3)));
    const std::pair<std::string, std::string> cases[] = {
        {"--headless --script - --play 1500",
         "--play 1500 is past the last stage: there are 1500 stages, "
         "indexes 0 to 1499"},
        {"--headless --script - --stage-db " + twoStages + " --play 2",
         "--play 2 is past the last stage: there are 2 stages, indexes 0 to 1"},
        {"--bogus", "unknown option \"--bogus\""},
        {"--window 10", "--window wants WIDTHxHEIGHT"},
        {"--headless --script - --stage-db /nonexistent/stages.csv", "/nonexistent/stages.csv"},
        {"--headless --script - --lang ko/../en", "\"ko/../en\" is not a language code"},
        {"--headless --script " + dir.path().string(), "\"" + dir.path().string() + "\" is a folder"},
        {"--editor --play 3", "--editor and --play do not go together"},
    };
    for (const auto& [flags, message] : cases) {
        const ProgramRun run = test::RunProgram(flags, "", dir.path());
        EXPECT_EQ(run.status, 2) << flags;
        EXPECT_NE(run.err.find(message), std::string::npos) << flags << ": " << run.err;
    }
}

TEST(StartUpTest, ADamagedSceneFileIsReportedInOneLineAndTheProgramExitsWithStatusOne) {
    test::TempDir dir;
    const auto scenes = AssetsWithCaptions(dir) / "scenes";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"roots": [{"name": "Splash", "size": [1e400, 0]}]})", ":1:44: number overflow parsing '1e400'"},
        {R"({"roots": [{"name": "Splash", "repeat": {"count": "20", "template": {}}}]})",
         ":1:41: \"Splash\": repeat: \"count\" must be a whole number, got \"20\""},
    };
    for (const auto& [text, message] : cases) {
        ASSERT_TRUE(Files::WriteText(scenes / "HeadScene.json", text));
        const ProgramRun run =
            test::RunProgram("--headless --data-dir " + (dir.path() / "data").string() + " --script -",
                             "wait 1\n", dir.path(), "QUORVEL_ASSET_DIR=" + (dir.path() / "assets").string());
        EXPECT_EQ(run.status, 1) << text;
        EXPECT_EQ(run.err, "quorvel: " + (scenes / "HeadScene.json").string() + message + "\n");
        EXPECT_TRUE(run.answers.empty());
    }
}

// A language the game has no words for is what a device in it gets: English, said once.
TEST(StartUpTest, AnUnknownLanguageStartsInEnglish) {
    test::TempDir dir;
    const ProgramRun run =
        test::RunProgram("--headless --data-dir " + (dir.path() / "data").string() + " --lang tlh --script -",
                         "wait 8\nstate\n", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The other line is the menu's push-messaging log of its registration.
    EXPECT_EQ(
        run.err,
        "quorvel: no language is known by \"tlh\"; the game shows English\nReceived a registration token\n");
    ASSERT_EQ(run.answers.size(), 2u);
    const auto& local = run.answers[1]["state"]["LocalManager"];
    EXPECT_EQ(local["langType"], 0);
    EXPECT_EQ(local["textPlayGameButton"][0], "Play");
}

// A caption table that lost a row, or a format its number, stops the start before any window opens.
TEST(StartUpTest, ADamagedCaptionTableIsReportedInOneLineAndTheProgramExitsWithStatusOne) {
    test::TempDir dir;
    const std::filesystem::path text = AssetsWithCaptions(dir) / "text";
    const std::string captions = *Files::ReadText(text / "captions.tsv");
    const std::string formats = *Files::ReadText(text / "formats.tsv");
    const size_t quit = captions.find("\ntextQuitOk\t");
    const struct Case {
        std::string file, text, message;
    } cases[] = {
        {"captions.tsv", captions.substr(0, quit) + captions.substr(captions.find('\n', quit + 1)),
         "captions.tsv: no row for \"textQuitOk\""},
        {"formats.tsv", std::string(formats).replace(formats.find("Kapitel {0}-{1}"), 15, "Kapitel {0}-"),
         "formats.tsv: the \"de\" text of \"StageLabel\" has no {1}"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(text);
        AssetsWithCaptions(dir);
        ASSERT_TRUE(Files::WriteText(text / c.file, c.text));
        const ProgramRun run =
            test::RunProgram("--headless --data-dir " + (dir.path() / "data").string() + " --script -",
                             "wait 1\n", dir.path(), "QUORVEL_ASSET_DIR=" + (dir.path() / "assets").string());
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.answers.empty());
    }
}

// In a window (SDL's offscreen driver, so no display is needed), where the first scene is built on a
// thread of its own while the window opens: the program shows its first frame, and a damaged scene is
// reported as without a window.
TEST(StartUpTest, AWindowShowsTheFirstFrameAndADamagedSceneIsReportedAsHeadless) {
    test::TempDir dir;
    const std::string flags = "--data-dir " + (dir.path() / "data").string();
    // A program that never shows its frame is stopped rather than left to hang the suite.
    const std::string window = "SDL_VIDEODRIVER=dummy QUORVEL_EXIT_AFTER_FIRST_FRAME=1 timeout 20";
    const ProgramRun shown = test::RunProgram(flags, "", dir.path(), window);
    EXPECT_EQ(shown.status, 0) << shown.err;
    // When it was shown, for bench/launch.sh.
    EXPECT_NE(shown.err.find("first frame shown at "), std::string::npos) << shown.err;

    const auto scenes = AssetsWithCaptions(dir) / "scenes";
    ASSERT_TRUE(Files::WriteText(scenes / "HeadScene.json",
                                 R"({"roots": [{"name": "Splash", "size": [1e400, 0]}]})"));
    const ProgramRun damaged = test::RunProgram(
        flags, "", dir.path(), "QUORVEL_ASSET_DIR=" + (dir.path() / "assets").string() + " " + window);
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "quorvel: " + (scenes / "HeadScene.json").string() +
                               ":1:44: number overflow parsing '1e400'\n");
}

}  // namespace
}  // namespace qv
