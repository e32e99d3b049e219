/*
 * Exercises Files on the real file system and the real environment. The fixture gives each of its
 * tests a scratch folder, where text is written, read back and listed, so that leftovers of a
 * failed write show up. The other tests look up the asset, data and cache folders and the stage
 * text built into the program. Environment variables, the configured folders and the stage text
 * belong to the whole process, so a test that changes them puts them back before it ends.
 */
#include "platform/files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace qv {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random number keeps apart the folders of test processes that run at the same time.
        dir_ = fs::temp_directory_path() / ("qv-files-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Lists folders as well as files, at any depth. Directory iteration has no fixed order, so the
    // paths are sorted to let two listings be compared with ==.
    std::vector<fs::path> Listing() const {
        std::vector<fs::path> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            names.push_back(entry.path());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(FilesTest, WriteThenReadBackCreatingFoldersAndReplacing) {
    fs::path file = dir_ / "a" / "b" / "TileStageDB.csv";
    // The length is spelled out because the text holds a zero byte: 6 + 2 + 5 + 1 + 6 = 20. Built
    // from the literal alone, the string would end after the 13 bytes before the zero.
    std::string bytes("line1,\r\nline2\0binary", 20);
    ASSERT_TRUE(Files::WriteText(file, bytes));
    EXPECT_EQ(Files::ReadText(file), bytes);
    // Five bytes over twenty: a write that did not cut the old content off would leave its tail
    // behind.
    ASSERT_TRUE(Files::WriteText(file, "short"));
    EXPECT_EQ(Files::ReadText(file), "short");
    ASSERT_TRUE(Files::WriteText(file, ""));
    EXPECT_EQ(Files::ReadText(file), "");
    // Only the file itself is left: no temporary beside it.
    EXPECT_EQ(Listing(), (std::vector<fs::path>{dir_ / "a", dir_ / "a" / "b", file}));
}

TEST_F(FilesTest, FailedWriteReturnsFalseAndLeavesNothing) {
    std::ofstream(dir_ / "plain") << "x";
    fs::create_directories(dir_ / "folder");
    const std::vector<fs::path> before = Listing();
    // Two ways to fail: a path that leads through a regular file, so its parent folder cannot be
    // made, and a target that is itself a folder.
    for (const fs::path& target : {dir_ / "plain" / "under" / "file.txt", dir_ / "folder"}) {
        EXPECT_FALSE(Files::WriteText(target, "text")) << target;
        EXPECT_EQ(Listing(), before) << target;
    }
    EXPECT_EQ(Files::ReadText(dir_ / "plain"), "x");
}

TEST_F(FilesTest, ReadOfWhatIsNoFileIsNullopt) {
    EXPECT_EQ(Files::ReadText(dir_ / "missing.csv"), std::nullopt);
    EXPECT_EQ(Files::ReadText(dir_), std::nullopt);
}

TEST_F(FilesTest, EnsureDirOnlyTrueForAFolder) {
    EXPECT_TRUE(Files::EnsureDir(dir_ / "x" / "y"));
    // The second call finds the folder already there, which counts as success too.
    EXPECT_TRUE(Files::EnsureDir(dir_ / "x" / "y"));
    std::ofstream(dir_ / "plain") << "x";
    EXPECT_FALSE(Files::EnsureDir(dir_ / "plain"));
    EXPECT_FALSE(Files::EnsureDir(dir_ / "plain" / "sub"));
}

// The asset folder: the variable's folder as it is, else the build tree's assets/ only beside the program
// (this test program stands in the build tree), else share/quorvel beside its bin/; nothing found is
// nullopt, never the folder the program was compiled in.
TEST_F(FilesTest, AssetDirIsTheVariablesElseBesideTheProgram) {
    // The link names the running executable, so the expected paths do not depend on the working
    // directory.
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
    // Paths compare by their text, so the ".." has to be folded away: a program in /build/tests
    // gives /build/share/quorvel.
    const fs::path buildTree = program / "assets",
                   installed = (program / ".." / "share" / "quorvel").lexically_normal();
    struct Case {
        std::optional<std::string> variable;
        std::vector<fs::path> candidates;
        std::optional<fs::path> found;
    };
    const Case cases[] = {
        {dir_.string(), {dir_}, dir_},
        {(dir_ / "gone").string(), {dir_ / "gone"}, std::nullopt},
        {"", {buildTree, installed}, buildTree},
        {std::nullopt, {buildTree, installed}, buildTree},
    };
    const char* old = std::getenv("QUORVEL_ASSET_DIR");
    // Copied into a string because setenv and unsetenv below may invalidate the pointer that
    // getenv returned.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    for (const Case& c : cases) {
        c.variable ? setenv("QUORVEL_ASSET_DIR", c.variable->c_str(), 1) : unsetenv("QUORVEL_ASSET_DIR");
        // Candidates are listed whether or not they exist; the search then takes one that does.
        // The "gone" row shows both: one candidate, nothing found, and no fallback to the folders
        // beside the program.
        EXPECT_EQ(Files::AssetDirCandidates(), c.candidates) << c.variable.value_or("unset");
        EXPECT_EQ(Files::FindAssetDir(), c.found) << c.variable.value_or("unset");
    }
    // The loop uses EXPECT and not ASSERT, so a failed row still reaches this line and later tests
    // see the old value.
    saved ? setenv("QUORVEL_ASSET_DIR", saved->c_str(), 1) : unsetenv("QUORVEL_ASSET_DIR");
}

TEST(FilesBuiltin, StageTextIsTheDatabaseOfTheTree) {
    std::optional<std::string> onDisk =
        Files::ReadText(fs::path(QUORVEL_SOURCE_DIR) / "data/TileStageDB.csv");
    EXPECT_EQ(Files::BuiltinStageText(), onDisk.value_or(""));
}

TEST(FilesBuiltin, StageTextReadsTheSameOnceReleased) {
    // A copy of its own, so the comparison does not read through memory that the release may have
    // let go.
    const std::string before(Files::BuiltinStageText());
    Files::ReleaseBuiltinStageText();
    EXPECT_EQ(Files::BuiltinStageText(), before);
}

TEST(FilesBuiltin, ADesignersTextReplacesItUntilReset) {
    const std::string builtin(Files::BuiltinStageText());
    Files::UseStageText("designer,\n");
    EXPECT_EQ(Files::BuiltinStageText(), "designer,\n");
    // Brings the built-in text back, which also keeps the designer's text out of later tests.
    Files::UseStageText(std::nullopt);
    EXPECT_EQ(Files::BuiltinStageText(), builtin);
}

TEST(FilesDefaults, XdgFoldersWithFallbackToHome) {
    // Without HOME the home is the account's, from the password database.
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    // Copied at once, since the record getpwuid returns may be overwritten by a later call.
    const std::string own = account->pw_dir;
    struct Case {
        const char* home;  // nullptr: unset
        const char* xdg;   // nullptr: unset
        std::string data;
        std::string cache;
    };
    // An absolute XDG path gets "quorvel" appended; a relative one is passed over, as the XDG
    // rules ask, and the folder under the home is used.
    const Case cases[] = {
        {"/home/p", "/xdg", "/xdg/quorvel", "/xdg/quorvel"},
        {"/home/p", nullptr, "/home/p/.local/share/quorvel", "/home/p/.cache/quorvel"},
        {"/home/p", "relative", "/home/p/.local/share/quorvel", "/home/p/.cache/quorvel"},
        {nullptr, nullptr, own + "/.local/share/quorvel", own + "/.cache/quorvel"},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    // All three are read before the loop changes the first of them.
    const auto home = saved("HOME"), data = saved("XDG_DATA_HOME"), cache = saved("XDG_CACHE_HOME");
    for (const Case& c : cases) {
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME"})
            c.xdg ? setenv(name, c.xdg, 1) : unsetenv(name);
        // A null pointer must not reach std::string, so unset values are traced as words.
        const std::string trace =
            std::string(c.home ? c.home : "no HOME") + ", " + (c.xdg ? c.xdg : "no XDG");
        EXPECT_EQ(Files::DefaultDataDir(), c.data) << trace;
        EXPECT_EQ(Files::DefaultCacheDir(), c.cache) << trace;
    }
    restore("HOME", home);
    restore("XDG_DATA_HOME", data);
    restore("XDG_CACHE_HOME", cache);
}

TEST(FilesDefaults, ConfigureOverridesAndEmptyKeepsTheDefault) {
    // The two folders are set independently: the data folder is overridden while the cache folder
    // stays at its default.
    Files::Configure("/games/data", "");
    EXPECT_EQ(Files::DataDir(), "/games/data");
    EXPECT_EQ(Files::CacheDir(), Files::DefaultCacheDir());
    Files::Configure("", "");
    EXPECT_EQ(Files::DataDir(), Files::DefaultDataDir());
}

}  // namespace
}  // namespace qv
