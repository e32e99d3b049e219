/*
 * Checks that a preferences store keeps its values in an SQLite file and copes when that file is
 * damaged, locked or out of reach. Tests work in a temporary folder of their own: they open a
 * store, change it, save, drop it and open another on the same file to see what was really
 * written. A second raw connection plants rows or holds the lock, bypassing the store. Messages
 * from the stores of one test collect in a shared log, so an expected line count covers the opens
 * and saves since that log was last cleared.
 */
#include "platform/prefs.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace qv {
namespace {

namespace fs = std::filesystem;

// A second connection to the store file, to plant rows or hold its lock as another program would.
class RawDb {
  public:
    // Opening creates the database when the file is missing, which the cases that plant a table of
    // the wrong shape rely on.
    explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    // A failed assertion returns from this helper but not from the calling test, which goes on
    // with the failure recorded.
    void Exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // Counts straight from the table, so rows that the store skips on reading are included.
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

// Counts line ends, so a message counts once it is finished with a newline.
int Lines(const std::ostringstream& log) {
    std::string text = log.str();
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes exact for
// comparing a file before and after it is moved.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The local date as eight digits, such as 20240131, to match the date in a moved file's name.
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
        // The random number keeps runs that happen at the same time out of one another's folder.
        dir_ = fs::temp_directory_path() / ("qv-prefs-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override {
        // The static functions may still point at a store that was local to the test body and is
        // destroyed by now, so they are switched away from it before the next test.
        Prefs::Use(nullptr);
        fs::remove_all(dir_);
    }

    std::unique_ptr<PrefsStore> Open() { return PrefsStore::Open(file_, log_); }
    // A store that gives up on another program's lock almost at once.
    std::unique_ptr<PrefsStore> OpenImpatient() {
        return PrefsStore::Open(file_, log_, std::chrono::milliseconds(10));
    }

    // The files moved aside: the databases, or with `wal` their write-ahead logs.
    std::vector<fs::path> DamagedFiles(bool wal = false) const {
        // Directory order is unspecified, so the result is sorted. The suffix test must equal the
        // flag: a name ending in "-wal" is found with true and left out with false.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos &&
                entry.path().filename().string().ends_with("-wal") == wal)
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
        // The explicit length carries the embedded null through. In UTF-8 the text up to "end" is
        // 23 bytes (the star takes 3, the two Korean syllables 6), and the 24th is the literal's
        // own terminator, so a null at the very end is tested too.
        store->SetString("PlayerName", std::string("O'Neil \"☆\" 이름\0end", 24));
        store->Save();
        store->SetInt("Item1Count", 3);
        EXPECT_EQ(store->GetInt("Item1Count"), 3);  // pending values are read back before the save
        // Overwrites a key that is already saved. Leaving the block without a save must discard
        // this, so the reopened store still reads -1.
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
    // Lookup shows that the value is there with its own kind, so the defaults below come from the
    // mismatch and not from a missing key. Even a float asked for as an int is not converted.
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
        // The key is already in the file, so this save has to remove a row and not merely forget a
        // pending value.
        store->DeleteKey("A");
        EXPECT_FALSE(store->HasKey("A"));
        store->Save();
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("A"));
        EXPECT_TRUE(store->HasKey("B"));
        // Clearing and then setting within one save checks the order: B and C must go, while D,
        // set afterwards, must stay.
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
             // Opening for both input and output keeps the existing content, where output alone
             // would truncate it. The first 4096 bytes, with SQLite's header, stay intact, and the
             // 200 values of 100 bytes make the file long enough for the overwritten part to fall
             // on real data.
             std::fstream f(file_, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(4096);
             f << std::string(4096, '\xff');
         }},
        {"a table of other columns",
         [&] { RawDb(file_).Exec("CREATE TABLE prefs(name TEXT, number INTEGER)"); }},
        {"a table without its key",
         [&] { RawDb(file_).Exec("CREATE TABLE prefs(key TEXT, kind INTEGER, value)"); }},
        {"an empty file", [&] { std::ofstream{file_}; }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        // A fresh folder for the case, so that exactly one moved file can be expected below.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        damage();
        log_.str("");
        const std::string bytes = ReadBytes(file_);
        // The date is taken before the open and again after it, and the pattern accepts either, so
        // a run across midnight still passes.
        const std::string dayBefore = Today();

        auto store = Open();
        ASSERT_FALSE(store->inMemory());
        EXPECT_FALSE(store->HasKey("Key1"));
        EXPECT_EQ(store->GetInt("LastStageNum", -1), -1);
        std::vector<fs::path> aside = DamagedFiles();
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
        EXPECT_TRUE(ReadBytes(aside[0]) == bytes) << "the damaged file was changed";
        const std::regex dated("prefs\\.db\\.damaged-(" + dayBefore + "|" + Today() + ")-[0-9]{6}");
        EXPECT_TRUE(std::regex_match(aside[0].filename().string(), dated)) << aside[0];
        EXPECT_EQ(Lines(log_), 1) << log_.str();
        EXPECT_NE(log_.str().find(file_.string()), std::string::npos) << log_.str();
        EXPECT_NE(log_.str().find(aside[0].string()), std::string::npos) << log_.str();

        store->SetInt("LastStageNum", 12);
        store->Save();
        // Closes the store before the next open, so the value has to come from the replacement
        // file. The log must still hold one line, as that file is sound.
        store.reset();
        EXPECT_EQ(Open()->GetInt("LastStageNum"), 12);
        EXPECT_EQ(Lines(log_), 1);
    }
}

TEST_F(PrefsTest, AWriteAheadLogWithoutItsDatabaseIsMovedAsideWhole) {
    const fs::path wal = file_.string() + "-wal";
    {
        auto store = Open();
        for (int stage = 0; stage < 77; ++stage)
            store->SetInt("Stage" + std::to_string(stage), stage);
        store->Save();
        // While the store is open its rows stand in the log: what a crash leaves if the database is then
        // lost.
        fs::copy_file(wal, dir_ / "log");
    }
    // Closing the store normally lets SQLite fold the log into the database and delete it, so the
    // copy taken earlier is put back under the name SQLite looks for.
    fs::remove(file_);
    fs::rename(dir_ / "log", wal);
    const std::string bytes = ReadBytes(wal);

    auto store = Open();
    EXPECT_FALSE(store->HasKey("Stage1"));
    const std::vector<fs::path> aside = DamagedFiles(true);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == bytes) << "the log was changed";
    EXPECT_EQ(Lines(log_), 1) << log_.str();
    EXPECT_NE(log_.str().find(aside[0].string()), std::string::npos) << log_.str();
}

TEST_F(PrefsTest, AFileDamagedAgainGetsItsOwnName) {
    for (int round = 0; round < 2; ++round) {
        // Different filler, 'a' then 'b', lets the two moved files be told apart. The second round
        // overwrites the fresh store that the first open left in place.
        std::ofstream(file_, std::ios::binary) << std::string(5000, static_cast<char>('a' + round));
        Open();
    }
    // Within one second the second name takes a counter; either way neither overwrites the other.
    std::vector<fs::path> aside = DamagedFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_TRUE(ReadBytes(aside[0]) != ReadBytes(aside[1]));
}

TEST_F(PrefsTest, AnUnusableDataFolderGivesAnInMemoryStore) {
    // A regular file stands where a parent folder is needed, so the folder cannot be created
    // whatever rights the test runs with.
    std::ofstream(dir_ / "plain") << "x";
    const fs::path folder = dir_ / "plain" / "sub";
    auto store = PrefsStore::Open(folder / "prefs.db", log_);
    EXPECT_TRUE(store->inMemory());
    EXPECT_EQ(Lines(log_), 1);
    EXPECT_NE(log_.str().find(folder.string()), std::string::npos) << log_.str();
    store->SetInt("Agreement", 1);
    // Saving reports failure, yet the value stays readable and no second line is logged.
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->GetInt("Agreement"), 1);
    EXPECT_EQ(Lines(log_), 1);
}

// How a stored value reads back, as text: "int 41", "string x", "absent".
std::string Shown(const std::optional<PrefValue>& v) {
    // Floats print with six decimals, hence "float 2.000000" in the table of rows.
    if (!v) return "absent";
    switch (v->kind) {
        case PrefKind::Int:
            return "int " + std::to_string(v->i);
        case PrefKind::Float:
            return "float " + std::to_string(v->f);
        case PrefKind::String:
            return "string " + v->s;
    }
    return "unknown";
}

TEST_F(PrefsTest, RowsReadAsTheNumberOrTextTheyHoldAndTheRestAsDefaultsWithOneLine) {
    struct Row {
        const char* key;
        const char* kindAndValue;  // SQL
        std::string reads;
        bool noted;  // named in the log line
    };
    // The huge numbers are 2^40 and 2^32, whose low 32 bits are zero: cutting them to an int would
    // read as 0 instead of absent. The last row is both read and noted, with its invalid byte
    // replaced by U+FFFD.
    const Row rows[] = {
        {"Good", "0, 3", "int 3", false},
        {"TextAsInt", "0, '41'", "int 41", false},
        {"NegativeText", "0, '-3'", "int -3", false},
        {"IntegralFloat", "0, 17.0", "int 17", false},
        {"Ratio", "1, 2", "float 2.000000", false},
        {"Name", "2, 'Jo'", "string Jo", false},
        {"HalfFloat", "0, 17.5", "absent", true},
        {"HugeInt", "0, 1099511627776", "absent", true},
        {"HugeText", "0, '4294967296'", "absent", true},
        {"WordAsInt", "0, 'three'", "absent", true},
        {"UnknownKind", "9, 1", "absent", true},
        {"NoKind", "NULL, 1", "absent", true},
        {"IntAsString", "2, 5", "absent", true},
        {"NotUtf8", "2, CAST(x'4aff6f' AS TEXT)", "string J\uFFFDo", true},
    };
    // Creates the table for the raw inserts, then closes at once because the returned store is not
    // kept.
    Open();
    {
        RawDb raw(file_);
        raw.Exec("INSERT INTO prefs VALUES (NULL, 0, 1)");
        for (const Row& row : rows)
            raw.Exec("INSERT INTO prefs VALUES ('" + std::string(row.key) + "', " + row.kindAndValue + ")");
    }
    auto store = Open();
    EXPECT_EQ(Lines(log_), 1) << log_.str();
    for (const Row& row : rows) {
        EXPECT_EQ(Shown(store->Lookup(row.key)), row.reads) << row.key;
        EXPECT_EQ(log_.str().find("\"" + std::string(row.key) + "\"") != std::string::npos, row.noted)
            << row.key;
    }
    // Deleting a skipped key still removes its row.
    store->DeleteKey("UnknownKind");
    store->Save();
    // The 14 listed rows and the one with a NULL key make 15, and the deletion leaves 14. Skipped
    // rows therefore stay in the file through a save unless their key is deleted.
    EXPECT_EQ(RawDb(file_).RowCount(), static_cast<int>(std::size(rows)));
}

TEST_F(PrefsTest, AFailedSaveKeepsItsChangesForTheNextOne) {
    auto store = OpenImpatient();
    RawDb other(file_);
    // Takes the write lock at once, without waiting for a first write. The store is opened
    // beforehand, so it is the save that meets the lock.
    other.Exec("BEGIN IMMEDIATE");
    store->SetInt("StarBox", 9);
    EXPECT_FALSE(store->Save());
    // The repeated failure must not add a second log line.
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->saveError(), "database is locked");
    EXPECT_EQ(Lines(log_), 1) << log_.str();
    EXPECT_NE(log_.str().find(file_.string()), std::string::npos) << log_.str();
    other.Exec("COMMIT");
    EXPECT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(Open()->GetInt("StarBox"), 9);
    EXPECT_EQ(Lines(log_), 1);
}

TEST_F(PrefsTest, ASaveWaitsForAnotherProgramToFinishItsWrite) {
    auto store = Open();
    RawDb other(file_);
    other.Exec("BEGIN IMMEDIATE");
    // The other program finishes well within the store's busy timeout of a few seconds.
    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.Exec("COMMIT");
    });
    store->SetInt("LastStageNum", 5);
    const bool saved = store->Save();
    // Joined before the checks: the thread uses the raw connection, and destroying a thread that
    // is still joinable ends the program.
    finish.join();
    EXPECT_TRUE(saved) << store->saveError();
    store.reset();
    EXPECT_EQ(Open()->GetInt("LastStageNum"), 5);
}

TEST_F(PrefsTest, TheStaticFunctionsUseTheChosenStore) {
    auto store = Open();
    // Passes a plain pointer; the test keeps ownership, so the store must outlive its use by the
    // static functions.
    Prefs::Use(store.get());
    Prefs::SetInt("Item2Count", 2);
    Prefs::Save();
    EXPECT_EQ(store->GetInt("Item2Count"), 2);
    EXPECT_EQ(Prefs::GetInt("Item2Count"), 2);
    Prefs::Use(nullptr);
    // With no store chosen, the static functions fall back to one in memory, which knows nothing
    // of the values in the file.
    EXPECT_TRUE(Prefs::Store().inMemory());
    EXPECT_FALSE(Prefs::HasKey("Item2Count"));
    Prefs::SetString("PlayerName", "p");
    Prefs::Use(nullptr);  // each switch starts a fresh one
    EXPECT_FALSE(Prefs::HasKey("PlayerName"));
}

}  // namespace
}  // namespace qv
