#include "platform/prefs.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace qv {
namespace {

namespace fs = std::filesystem;

// A second connection to the store file, to plant rows or hold its lock as another program would.
class RawDb {
  public:
    explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    void Exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    int RowCount() {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT count(*) FROM prefs", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        int n = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return n;
    }

  private:
    sqlite3* db_ = nullptr;
};

int Lines(const std::ostringstream& log) {
    std::string text = log.str();
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y%m%d", &local);
    return day;
}

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv-prefs-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override {
        Prefs::Use(nullptr);
        fs::remove_all(dir_);
    }

    std::unique_ptr<PrefsStore> Open() { return PrefsStore::Open(file_, log_); }

    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos &&
                !entry.path().filename().string().ends_with("-wal"))
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_, file_;
    std::ostringstream log_;
};

TEST_F(PrefsTest, SavedValuesSurviveAReopenAndUnsavedOnesDoNot) {
    {
        auto store = Open();
        ASSERT_FALSE(store->inMemory());
        store->SetInt("LastStageNum", -1);
        store->SetFloat("DisplayRatio", 0.5625f);
        store->SetString("PlayerName", std::string("O'Neil \"☆\" 이름\0end", 24));
        store->Save();
        store->SetInt("Item1Count", 3);
        EXPECT_EQ(store->GetInt("Item1Count"), 3);  // pending values are read back before the save
        store->SetInt("LastStageNum", 41);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("LastStageNum", 99), -1);
    EXPECT_EQ(store->GetFloat("DisplayRatio"), 0.5625f);
    EXPECT_EQ(store->GetString("PlayerName"), std::string("O'Neil \"☆\" 이름\0end", 24));
    EXPECT_FALSE(store->HasKey("Item1Count"));
    EXPECT_EQ(store->GetInt("Item1Count", 7), 7);
    EXPECT_EQ(log_.str(), "");
}

TEST_F(PrefsTest, AValueOfAnotherKindReadsAsTheDefault) {
    {
        auto store = Open();
        store->SetInt("Int", 5);
        store->SetFloat("Float", 2.5f);
        store->SetString("String", "text");
        store->Save();
    }
    auto store = Open();
    EXPECT_EQ(store->Lookup("Float")->kind, PrefKind::Float);
    EXPECT_EQ(store->GetInt("Float", -1), -1);
    EXPECT_EQ(store->GetInt("String", -1), -1);
    EXPECT_EQ(store->GetFloat("Int", -1.5f), -1.5f);
    EXPECT_EQ(store->GetFloat("String", -1.5f), -1.5f);
    EXPECT_EQ(store->GetString("Int", "none"), "none");
    EXPECT_EQ(store->GetString("Float", "none"), "none");
    // Setting another kind replaces the value.
    store->SetString("Int", "now text");
    EXPECT_EQ(store->GetInt("Int", -1), -1);
    EXPECT_EQ(store->GetString("Int"), "now text");
}

TEST_F(PrefsTest, DeletionsAreKeptAfterSave) {
    {
        auto store = Open();
        for (const char* key : {"A", "B", "C"})
            store->SetInt(key, 1);
        store->Save();
        store->DeleteKey("A");
        EXPECT_FALSE(store->HasKey("A"));
        store->Save();
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("A"));
        EXPECT_TRUE(store->HasKey("B"));
        store->DeleteAll();
        store->SetInt("D", 4);
        store->Save();
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("B"));
    EXPECT_FALSE(store->HasKey("C"));
    EXPECT_EQ(store->GetInt("D"), 4);
}

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndAFreshStoreReplacesIt) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"garbage bytes", [&] { std::ofstream(file_, std::ios::binary) << std::string(5000, '\x5a'); }},
        {"a broken page",
         [&] {
             {
                 auto store = Open();
                 for (int i = 0; i < 200; ++i)
                     store->SetString("Key" + std::to_string(i), std::string(100, 'v'));
                 store->Save();
             }
             std::fstream f(file_, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(4096);
             f << std::string(4096, '\xff');
         }},
        {"a table of other columns",
         [&] { RawDb(file_).Exec("CREATE TABLE prefs(name TEXT, number INTEGER)"); }},
        {"a table without its key",
         [&] { RawDb(file_).Exec("CREATE TABLE prefs(key TEXT, kind INTEGER, value)"); }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        damage();
        log_.str("");
        const std::string bytes = ReadBytes(file_);
        const std::string dayBefore = Today();

        auto store = Open();
        ASSERT_FALSE(store->inMemory());
        EXPECT_FALSE(store->HasKey("Key1"));
        EXPECT_EQ(store->GetInt("LastStageNum", -1), -1);
        std::vector<fs::path> aside = DamagedFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == bytes) << "the damaged file was changed";
        const std::regex dated("prefs\\.db\\.damaged-(" + dayBefore + "|" + Today() + ")-[0-9]{6}");
        EXPECT_TRUE(std::regex_match(aside[0].filename().string(), dated)) << aside[0];
        EXPECT_EQ(Lines(log_), 1) << log_.str();
        EXPECT_NE(log_.str().find(file_.string()), std::string::npos) << log_.str();
        EXPECT_NE(log_.str().find(aside[0].string()), std::string::npos) << log_.str();

        store->SetInt("LastStageNum", 12);
        store->Save();
        store.reset();
        EXPECT_EQ(Open()->GetInt("LastStageNum"), 12);
        EXPECT_EQ(Lines(log_), 1);
    }
}

TEST_F(PrefsTest, AFileDamagedAgainGetsItsOwnName) {
    for (int round = 0; round < 2; ++round) {
        std::ofstream(file_, std::ios::binary) << std::string(5000, static_cast<char>('a' + round));
        Open();
    }
    // Within one second the second name takes a counter; either way neither overwrites the other.
    std::vector<fs::path> aside = DamagedFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_TRUE(ReadBytes(aside[0]) != ReadBytes(aside[1]));
}

TEST_F(PrefsTest, AnUnusableDataFolderGivesAnInMemoryStore) {
    std::ofstream(dir_ / "plain") << "x";
    const fs::path folder = dir_ / "plain" / "sub";
    auto store = PrefsStore::Open(folder / "prefs.db", log_);
    EXPECT_TRUE(store->inMemory());
    EXPECT_EQ(Lines(log_), 1);
    EXPECT_NE(log_.str().find(folder.string()), std::string::npos) << log_.str();
    store->SetInt("Agreement", 1);
    store->Save();
    EXPECT_EQ(store->GetInt("Agreement"), 1);
    EXPECT_EQ(Lines(log_), 1);
}

TEST_F(PrefsTest, RowsThatDoNotFitTheirKindAreSkipped) {
    Open();
    {
        RawDb raw(file_);
        raw.Exec(
            "INSERT INTO prefs VALUES ('Good', 0, 3), ('UnknownKind', 9, 1), ('TextAsInt', 0, 'three'), "
            "('HugeInt', 0, 1099511627776), ('IntAsString', 2, 5), (NULL, 0, 1), ('NoKind', NULL, 1)");
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Good"), 3);
    for (const char* key : {"UnknownKind", "TextAsInt", "HugeInt", "IntAsString", "NoKind"})
        EXPECT_FALSE(store->HasKey(key)) << key;
    // Deleting a skipped key still removes its row.
    store->DeleteKey("UnknownKind");
    store->Save();
    EXPECT_EQ(RawDb(file_).RowCount(), 6);
    EXPECT_EQ(log_.str(), "");
}

TEST_F(PrefsTest, AFailedSaveKeepsItsChangesForTheNextOne) {
    auto store = Open();
    RawDb other(file_);
    other.Exec("BEGIN IMMEDIATE");
    store->SetInt("StarBox", 9);
    store->Save();
    store->Save();
    EXPECT_EQ(Lines(log_), 1) << log_.str();
    EXPECT_NE(log_.str().find(file_.string()), std::string::npos) << log_.str();
    other.Exec("COMMIT");
    store->Save();
    store.reset();
    EXPECT_EQ(Open()->GetInt("StarBox"), 9);
    EXPECT_EQ(Lines(log_), 1);
}

TEST_F(PrefsTest, TheStaticFunctionsUseTheChosenStore) {
    auto store = Open();
    Prefs::Use(store.get());
    Prefs::SetInt("Item2Count", 2);
    Prefs::Save();
    EXPECT_EQ(store->GetInt("Item2Count"), 2);
    EXPECT_EQ(Prefs::GetInt("Item2Count"), 2);
    Prefs::Use(nullptr);
    EXPECT_TRUE(Prefs::Store().inMemory());
    EXPECT_FALSE(Prefs::HasKey("Item2Count"));
    Prefs::SetString("PlayerName", "p");
    Prefs::Use(nullptr);  // each switch starts a fresh one
    EXPECT_FALSE(Prefs::HasKey("PlayerName"));
}

}  // namespace
}  // namespace qv
