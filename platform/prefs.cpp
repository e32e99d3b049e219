#include "platform/prefs.h"

#include <climits>
#include <ostream>

#include <sqlite3.h>

#include "platform/sqlite_file.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using sqlite::Failure;
using sqlite::OneLine;
using sqlite::Problem;
using sqlite::Statement;

constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value)";
constexpr const char* kSelect = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

PrefValue IntValue(int v) {
    PrefValue value;
    value.kind = PrefKind::Int;
    value.i = v;
    return value;
}

PrefValue FloatValue(float f) {
    PrefValue value;
    value.kind = PrefKind::Float;
    value.f = f;
    return value;
}

PrefValue StringValue(std::string_view s) {
    PrefValue value;
    value.kind = PrefKind::String;
    value.s = s;
    return value;
}

// A row whose value does not match its kind, or whose kind is unknown, is skipped.
std::optional<PrefValue> ReadValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    int valueType = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
        case static_cast<int>(PrefKind::Int): {
            sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (valueType != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) return std::nullopt;
            return IntValue(static_cast<int>(v));
        }
        case static_cast<int>(PrefKind::Float):
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return std::nullopt;
            return FloatValue(static_cast<float>(sqlite3_column_double(row, 2)));
        case static_cast<int>(PrefKind::String): {
            if (valueType != SQLITE_TEXT) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            return StringValue(std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
        }
        default:
            return std::nullopt;
    }
}

int BindValue(sqlite3_stmt* stmt, const PrefValue& value) {
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.kind));
    switch (value.kind) {
        case PrefKind::Int:
            return sqlite3_bind_int(stmt, 3, value.i);
        case PrefKind::Float:
            return sqlite3_bind_double(stmt, 3, value.f);
        case PrefKind::String:
            return sqlite3_bind_text(stmt, 3, value.s.data(), static_cast<int>(value.s.size()),
                                     SQLITE_STATIC);
    }
    return SQLITE_MISUSE;
}

// Checks the file, then switches it to WAL with synchronous=FULL: a Save is rare (once per player action) and
// the extra fsync makes a finished Save survive a power cut too, where NORMAL would only protect against the
// app crashing.
std::optional<Problem> Connect(const fs::path& file, sqlite3*& db, PrefsStore::Values& values) {
    values.clear();
    if (std::optional<Problem> problem = sqlite::OpenChecked(file, db)) return problem;
    int rc = Exec(db, kCreate);
    if (rc != SQLITE_OK) return Failure(db, rc);
    // Preparing every statement Save uses proves the table has the expected shape, key constraint included.
    Statement select, upsert, erase;
    for (auto [stmt, sql] : {std::pair{&select, kSelect}, {&upsert, kUpsert}, {&erase, kDelete}}) {
        rc = stmt->Prepare(db, sql);
        if (rc == SQLITE_ERROR)
            return Problem{true, "malformed prefs table: " + std::string(sqlite3_errmsg(db))};
        if (rc != SQLITE_OK) return Failure(db, rc);
    }
    // Only now, with the file known to be sound, is it changed: a damaged one is moved aside as found.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"})
        if ((rc = Exec(db, sql)) != SQLITE_OK) return Failure(db, rc);
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) continue;
        std::optional<PrefValue> value = ReadValue(select.get());
        if (!value) continue;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        values.insert_or_assign(std::string(key, static_cast<size_t>(sqlite3_column_bytes(select.get(), 0))),
                                std::move(*value));
    }
    if (rc != SQLITE_DONE) return Failure(db, rc);
    return std::nullopt;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore);
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& file, std::ostream& log) {
    std::unique_ptr<PrefsStore> store(new PrefsStore);
    store->path_ = file;
    store->log_ = &log;
    const sqlite::Recovery recovery{"prefs", "starting from defaults", {"-wal"}, {"-shm"}};
    const std::optional<Problem> problem = sqlite::ConnectRecovering(
        file, store->db_, [&] { return Connect(file, store->db_, store->values_); }, recovery, log);
    if (problem) {
        log << "prefs: cannot use the data folder " << file.parent_path() << " (" << OneLine(problem->reason)
            << "); settings are kept only until the game quits\n";
        return InMemory();
    }
    return store;
}

PrefsStore::~PrefsStore() {
    sqlite3_close(db_);
}

std::optional<PrefValue> PrefsStore::Lookup(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int PrefsStore::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == PrefKind::Int ? it->second.i : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == PrefKind::Float ? it->second.f : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    return std::string(it != values_.end() && it->second.kind == PrefKind::String ? it->second.s : def);
}

void PrefsStore::Set(std::string_view key, PrefValue value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_.emplace(key);
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Set(key, IntValue(value));
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    Set(key, FloatValue(value));
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, StringValue(value));
}

void PrefsStore::DeleteKey(std::string_view key) {
    // Marked even when absent: the file may hold a row this build skipped.
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    dirty_.emplace(key);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

void PrefsStore::Save() {
    if (!clearAll_ && dirty_.empty()) return;
    if (db_) {
        if (std::optional<std::string> error = WritePending()) {
            if (!saveFailing_ && log_)
                *log_ << "prefs: cannot save to " << path_ << " (" << OneLine(*error)
                      << "); the changes stay pending for the next save\n";
            saveFailing_ = true;
            return;
        }
    }
    saveFailing_ = false;
    dirty_.clear();
    clearAll_ = false;
}

// One transaction for everything, so the file holds either all of this Save or none of it.
std::optional<std::string> PrefsStore::WritePending() {
    if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return sqlite3_errmsg(db_);
    auto fail = [this] {
        std::string error = sqlite3_errmsg(db_);
        Exec(db_, "ROLLBACK");
        return error;
    };
    if (clearAll_ && Exec(db_, "DELETE FROM prefs") != SQLITE_OK) return fail();
    Statement upsert, erase;
    if (upsert.Prepare(db_, kUpsert) != SQLITE_OK || erase.Prepare(db_, kDelete) != SQLITE_OK) return fail();
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* stmt = it != values_.end() ? upsert.get() : erase.get();
        sqlite3_reset(stmt);
        int rc = sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK && it != values_.end()) rc = BindValue(stmt, it->second);
        if (rc != SQLITE_OK || sqlite3_step(stmt) != SQLITE_DONE) return fail();
    }
    if (Exec(db_, "COMMIT") != SQLITE_OK) return fail();
    return std::nullopt;
}

namespace {
PrefsStore* currentStore = nullptr;
std::unique_ptr<PrefsStore> fallbackStore;
}  // namespace

void Prefs::Use(PrefsStore* store) {
    if (!store) {
        fallbackStore = PrefsStore::InMemory();
        store = fallbackStore.get();
    }
    currentStore = store;
}

PrefsStore& Prefs::Store() {
    if (!currentStore) Use(nullptr);
    return *currentStore;
}

}  // namespace qv
