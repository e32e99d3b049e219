/*
 * Keeps the player's best scores and achievement percentages in two SQLite tables, one row per
 * identifier. Opening connects to the file, creates the tables and tries every statement against
 * them; if that cannot be made to work, the same tables are set up in a database in memory. Both
 * submits go through one write routine, whose statements keep the higher value, so reports may
 * come in any order or be repeated. Reads prepare their own statement and treat a failure like a
 * missing row.
 */
#include "platform/local/local_games_store.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include <sqlite3.h>

#include "platform/sqlite_file.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using sqlite::Failure;
using sqlite::OneLine;
using sqlite::Problem;
using sqlite::Statement;

constexpr const char* kCreateScores =
    "CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT PRIMARY KEY, best INTEGER NOT NULL)";
constexpr const char* kCreateProgress =
    "CREATE TABLE IF NOT EXISTS achievements(achievement TEXT PRIMARY KEY, percent REAL NOT NULL)";
// In the update, `best` is the stored value and `excluded.best` the one just offered: with 500
// stored, 300 leaves 500 and 800 replaces it. ON CONFLICT needs the primary key on the identifier
// column.
constexpr const char* kSubmitScore =
    "INSERT INTO scores(leaderboard, best) VALUES(?1, ?2) "
    "ON CONFLICT(leaderboard) DO UPDATE SET best = max(best, excluded.best)";
constexpr const char* kSubmitProgress =
    "INSERT INTO achievements(achievement, percent) VALUES(?1, ?2) "
    "ON CONFLICT(achievement) DO UPDATE SET percent = max(percent, excluded.percent)";
constexpr const char* kBestScore = "SELECT best FROM scores WHERE leaderboard = ?1";
constexpr const char* kProgress = "SELECT percent FROM achievements WHERE achievement = ?1";

// The length is passed because a string_view need not end in a zero. SQLITE_STATIC makes SQLite
// use the caller's bytes without copying them, so the id must stay alive until the statement has
// been stepped.
int BindId(sqlite3_stmt* stmt, std::string_view id) {
    return sqlite3_bind_text(stmt, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
}

std::optional<Problem> CreateTables(sqlite3* db) {
    for (const char* sql : {kCreateScores, kCreateProgress})
        if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return Failure(db, rc);
    // Preparing every statement proves the tables have the expected shape, key constraints included.
    for (const char* sql : {kSubmitScore, kSubmitProgress, kBestScore, kProgress}) {
        Statement stmt;
        const int rc = stmt.Prepare(db, sql);
        // CREATE TABLE IF NOT EXISTS leaves an existing table alone whatever its columns; a
        // missing column or key then comes out here as SQLITE_ERROR.
        if (rc == SQLITE_ERROR) return Problem{true, "malformed tables: " + std::string(sqlite3_errmsg(db))};
        if (rc != SQLITE_OK) return Failure(db, rc);
    }
    return std::nullopt;
}

// Opens the file and checks it; `db` is left for the caller to close either way.
std::optional<Problem> Connect(const fs::path& file, sqlite3*& db) {
    if (std::optional<Problem> problem = sqlite::OpenChecked(file, db)) return problem;
    return CreateTables(db);
}

}  // namespace

std::unique_ptr<LocalGamesStore> LocalGamesStore::Open(const fs::path& file, std::ostream& log) {
    sqlite3* db = nullptr;
    const sqlite::Recovery recovery{
        "games service", "starting with no scores or achievements", {"-journal"}, {}};
    const std::optional<Problem> problem = sqlite::ConnectRecovering(
        file, db, [&] { return Connect(file, db); }, recovery, log);
    if (!problem) return std::unique_ptr<LocalGamesStore>(new LocalGamesStore(db, file, log));

    log << "games service: cannot use " << file << " (" << OneLine(problem->reason)
        << "); scores and achievements are kept only until the game quits\n";
    // A failed connect may leave a handle behind, and closing a null one does nothing.
    sqlite3_close(db);
    db = nullptr;
    sqlite3_open(":memory:", &db);
    CreateTables(db);
    // The empty path is what makes inMemory() true.
    return std::unique_ptr<LocalGamesStore>(new LocalGamesStore(db, {}, log));
}

LocalGamesStore::~LocalGamesStore() {
    sqlite3_close(db_);
}

void LocalGamesStore::SubmitScore(std::string_view leaderboardId, long long score) {
    Write(kSubmitScore, leaderboardId,
          [score](sqlite3_stmt* stmt) { return sqlite3_bind_int64(stmt, 2, score); });
}

void LocalGamesStore::SubmitProgress(std::string_view achievementId, double percent) {
    // NaN is caught first because clamp would let it through, and SQLite stores NaN as NULL, which
    // the NOT NULL column refuses. Otherwise 130 becomes 100 and -5 becomes 0.
    percent = std::isnan(percent) ? 0 : std::clamp(percent, 0.0, 100.0);
    Write(kSubmitProgress, achievementId,
          [percent](sqlite3_stmt* stmt) { return sqlite3_bind_double(stmt, 2, percent); });
}

void LocalGamesStore::Write(const char* sql, std::string_view id,
                            const std::function<int(sqlite3_stmt*)>& bindValue) {
    Statement stmt;
    int rc = stmt.Prepare(db_, sql);
    // The first step that fails skips the rest and leaves its code in `rc`. Success ends in
    // SQLITE_DONE, not SQLITE_OK, because an insert returns no rows.
    if (rc == SQLITE_OK) rc = BindId(stmt.get(), id);
    if (rc == SQLITE_OK) rc = bindValue(stmt.get());
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) {
        // A write that works ends the run of failures, so the next failure is logged again.
        writeFailing_ = false;
        return;
    }
    // One line per run of failures, so a full disk does not flood the log.
    if (!writeFailing_)
        log_ << "games service: cannot save to " << (inMemory() ? fs::path(":memory:") : path_) << " ("
             << OneLine(sqlite3_errmsg(db_)) << ")\n";
    writeFailing_ = true;
}

std::optional<long long> LocalGamesStore::BestScore(std::string_view leaderboardId) const {
    Statement stmt;
    if (stmt.Prepare(db_, kBestScore) != SQLITE_OK || BindId(stmt.get(), leaderboardId) != SQLITE_OK)
        return std::nullopt;
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(stmt.get(), 0);
}

double LocalGamesStore::Progress(std::string_view achievementId) const {
    Statement stmt;
    if (stmt.Prepare(db_, kProgress) != SQLITE_OK || BindId(stmt.get(), achievementId) != SQLITE_OK) return 0;
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return 0;
    return sqlite3_column_double(stmt.get(), 0);
}

}  // namespace qv
