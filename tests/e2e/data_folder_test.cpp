// The data folder through the real program: one copy of the game at a time, and a progress file that can be
// read but not written.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/headless_game.h"
#include "support/program.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderTest, ASecondCopyIsRefusedWhileTheFirstPlaysAndSaves) {
    test::TempDir dir, other;
    const fs::path data = dir.path() / "data";
    test::Program first(dir.path(), "--data-dir " + data.string() + " --seed 3");
    first.Send("wait 8");  // the splash, the title and the loading sequence

    const test::ProgramRun second = test::RunProgram("--headless --script - --data-dir " + data.string(),
                                                     "pref LastStageNum 0\n", other.path());
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(second.answers.empty());
    EXPECT_NE(second.err.find("already running with the data folder \"" + data.string() + "\""),
              std::string::npos)
        << second.err;

    ASSERT_TRUE(first.Send("tap objButtonPlay")["ok"]);
    first.Send("wait 2.5");
    EXPECT_TRUE(first.Send("state")["state"]["PlayerInfoManager"]["IsGameMode"]);
    EXPECT_TRUE(first.Send("pref LastStageNum 4")["ok"]);

    // A copy that dies leaves no lock behind, and what it saved is there for the next.
    first.Kill();
    test::Program next(dir.path(), "--data-dir " + data.string());
    EXPECT_EQ(next.Send("pref LastStageNum")["value"], 4);
    EXPECT_EQ(next.Quit(), 0);
}

TEST(DataFolderTest, AProgressFileThatCannotBeWrittenIsReadAndTheQuitSaysWhatIsLost) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    const std::string flags = "--headless --script - --data-dir " + data.string();
    ASSERT_EQ(test::RunProgram(flags, "pref LastStageNum 5\n", dir.path()).status, 0);

    fs::permissions(data / "prefs.sqlite",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root writes whatever the permissions say: the game then runs as nobody, in a folder of its own.
    std::string launcher;
    if (geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        ASSERT_EQ(chown(data.c_str(), kNobody, kNobody), 0);
        launcher = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    const test::ProgramRun run =
        test::RunProgram(flags, "pref LastStageNum\npref LastStageNum 9\nstate\n", dir.path(), launcher);
    ASSERT_EQ(run.answers.size(), 3u) << run.err;
    EXPECT_EQ(run.answers[0]["value"], 5);
    EXPECT_FALSE(run.answers[1]["ok"]);
    EXPECT_NE(run.answers[1]["error"].get<std::string>().find("read-only"), std::string::npos)
        << run.answers[1];
    EXPECT_TRUE(run.answers[2]["ok"]);  // the game plays on
    EXPECT_NE(run.err.find("progress will not be saved"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the last changes were not saved"), std::string::npos) << run.err;
    EXPECT_EQ(run.status, 1);
}

// A game on a data folder of its own keeps its share picture there too, out of the user's cache.
TEST(DataFolderTest, TheSharePictureOfAGameOnItsOwnFolderIsInThatFolder) {
    test::TempDir dir;
    const std::filesystem::path data = dir.path() / "data", cache = dir.path() / "xdg-cache";
    const test::ProgramRun run =
        test::RunProgram("--headless --script - --data-dir " + data.string(),
                         "wait 8\ntap objButtonMenuShare\nframes 4\ndump ShareOverlay/ShareScreen\n",
                         dir.path(), "env XDG_CACHE_HOME=" + cache.string());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.answers.size(), 4u);
    EXPECT_TRUE(run.answers[3]["element"]["activeInHierarchy"]) << run.answers[3];
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "cache" / "shared_img.png"));
    EXPECT_FALSE(std::filesystem::exists(cache));
}

}  // namespace
}  // namespace qv
