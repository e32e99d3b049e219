#pragma once
// What the game's SQLite files share: a prepared statement that cleans up after itself, the reasons a file
// cannot be used, and opening one so that a damaged file is moved aside (nothing of it lost) and a fresh one
// takes its place.

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qv::sqlite {

// Owns one prepared statement.
class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();
    int Prepare(sqlite3* db, const char* sql);
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Why a file could not be used. Only damage justifies moving the player's file aside; anything else (a
// read-only folder, a lock held elsewhere) leaves it untouched.
struct Problem {
    bool damaged;
    std::string reason;
};
Problem Failure(sqlite3* db, int code);

// SQLite's reports span lines; a log gets one line per event.
std::string OneLine(std::string text);

// How long a statement waits for another program's lock on the file before it fails as busy.
inline constexpr std::chrono::milliseconds kBusyTimeout{3000};

// Opens the file for reading and writing, creating it, and checks that it can be written and is sound. An
// empty file counts as damaged: SQLite would take it for a new database and throw away the log beside it.
// `db` is left for the caller to close either way.
std::optional<Problem> OpenChecked(const std::filesystem::path& file, sqlite3*& db,
                                   std::chrono::milliseconds busyTimeout = kBusyTimeout);
// Opens an existing file for reading only and checks that it is sound; `db` as above.
std::optional<Problem> OpenReadOnly(const std::filesystem::path& file, sqlite3*& db,
                                    std::chrono::milliseconds busyTimeout);

// What to do with a file found damaged.
struct Recovery {
    std::string owner;                         // the log line's prefix: "prefs"
    std::string startsWith;                    // what the player is left with: "starting from defaults"
    std::vector<std::string_view> companions;  // parts of the file moved with it: "-wal"
    std::vector<std::string_view> discarded;   // parts that SQLite rebuilds: "-shm"
};

// Creates the file's folder and runs `connect`, which opens the file into `db`, checks it and readies it.
// When it finds the file damaged, `db` is closed, the file is moved aside under a dated name, the move is
// reported on `log`, and `connect` runs once more on a fresh file. A companion found without its file (a
// write-ahead log whose database is gone) is moved aside the same way before `connect` runs, since SQLite
// would delete it and every row it holds. Returns the problem that remains, if any; `db` is the caller's
// to close either way.
std::optional<Problem> ConnectRecovering(const std::filesystem::path& file, sqlite3*& db,
                                         const std::function<std::optional<Problem>()>& connect,
                                         const Recovery& recovery, std::ostream& log);

}  // namespace qv::sqlite
