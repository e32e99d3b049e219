/*
 * Opens SQLite databases and sorts what goes wrong into damage, which a fresh start can cure, and
 * other problems, which leave the file alone. Both open functions finish with an integrity check,
 * so a returned nullopt means the content was examined too. ConnectRecovering wraps a caller's
 * connect function: on damage it closes the handle, moves the file and its companions aside, and
 * connects once more.
 */
#include "platform/sqlite_file.h"

#include <sqlite3.h>

#include <ostream>
#include <system_error>

#include "platform/files.h"

namespace qv::sqlite {

namespace fs = std::filesystem;

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

int Statement::Prepare(sqlite3* db, const char* sql) {
    return sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
}

// Extended result codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// is 11, SQLITE_CORRUPT, and so counts as damage. Without a handle, only the code's generic text
// is available.
Problem Failure(sqlite3* db, int code) {
    const int primary = code & 0xff;
    return {primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT,
            db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

namespace {

std::optional<Problem> CheckIntegrity(sqlite3* db) {
    Statement check;
    // The argument 1 ends the check at the first fault; a sound database yields the single row
    // "ok".
    int rc = check.Prepare(db, "PRAGMA integrity_check(1)");
    if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Failure(db, rc);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::string_view(verdict) != "ok") return Problem{true, verdict ? verdict : "no verdict"};
    return std::nullopt;
}

// The first companion that exists while the file itself does not.
std::optional<std::string_view> OrphanedCompanion(const fs::path& file,
                                                  const std::vector<std::string_view>& companions) {
    std::error_code ec;
    // When existence cannot be determined, the file does not count as missing.
    if (fs::exists(file, ec) || ec) return std::nullopt;
    for (std::string_view suffix : companions) {
        fs::path part = file;
        part += suffix;
        if (fs::exists(part, ec)) return suffix;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Problem> OpenChecked(const fs::path& file, sqlite3*& db,
                                   std::chrono::milliseconds busyTimeout) {
    std::error_code ec;
    // SQLite takes a zero-length file for a new database, and the integrity check would pass it.
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0)
        return Problem{true, "the file is empty"};
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc);
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
    // SQLite falls back to read-only access when a file cannot be written, and still returns
    // SQLITE_OK.
    if (sqlite3_db_readonly(db, "main") == 1) return Problem{false, "the file is read-only"};
    return CheckIntegrity(db);
}

std::optional<Problem> OpenReadOnly(const fs::path& file, sqlite3*& db,
                                    std::chrono::milliseconds busyTimeout) {
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc);
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
    return CheckIntegrity(db);
}

std::optional<Problem> ConnectRecovering(const fs::path& file, sqlite3*& db,
                                         const std::function<std::optional<Problem>()>& connect,
                                         const Recovery& recovery, std::ostream& log) {
    std::error_code ec;
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
    if (ec) return Problem{false, ec.message()};

    const std::optional<std::string_view> orphan = OrphanedCompanion(file, recovery.companions);
    std::optional<Problem> problem;
    // Connecting here could create a new database beside the old log, so connect waits until the
    // part is moved.
    if (orphan)
        problem = Problem{true, "the file is missing but its \"" + std::string(*orphan) + "\" part is there"};
    else
        problem = connect();
    if (!problem || !problem->damaged) return problem;
    // The handle must be closed before its file moves; closing a null one, as an orphan may leave,
    // does nothing.
    sqlite3_close(db);
    db = nullptr;
    // The journal or write-ahead log belongs to the damaged file: left in place it would be replayed into
    // the new one.
    const fs::path aside = Files::DamagedName(file);
    if (!Files::MoveAside(file, aside, recovery.companions)) {
        problem->reason = "cannot move the damaged file " + file.string() + " aside";
        return problem;
    }
    for (std::string_view suffix : recovery.discarded) {
        fs::path part = file;
        part += suffix;
        fs::remove(part, ec);
    }
    fs::path moved = aside;
    if (orphan) moved += *orphan;
    log << recovery.owner << ": " << file << " is damaged (" << OneLine(problem->reason) << "); moved "
        << (orphan ? "that part" : "it") << " to " << moved << " and " << recovery.startsWith << "\n";
    // The second result is final, even if it is damage again, so recovery cannot loop.
    return connect();
}

}  // namespace qv::sqlite
