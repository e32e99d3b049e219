#include "platform/prefs.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <ostream>
#include <vector>

#include <sqlite3.h>

#include "platform/host.h"
#include "platform/sdl/text_unicode.h"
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

// What an open read from the file: the values, and a note for each row that could not be read as it stands.
struct Reading {
    PrefsStore::Values values;
    std::vector<std::string> notes;
};

// A whole number stored as an integer, as text ("41") or as an integral float (17.0) reads as that number.
std::optional<int> WholeNumber(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(row, column);
            if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
            return std::nullopt;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(row, column);
            if (d >= INT_MIN && d <= INT_MAX && d == std::trunc(d)) return static_cast<int>(d);
            return std::nullopt;
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            const char* end = text + sqlite3_column_bytes(row, column);
            int v = 0;
            auto [stop, ec] = std::from_chars(text, end, v);
            if (ec == std::errc() && stop == end) return v;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// One row's value. A row that does not fit its kind, or whose kind is unknown, is skipped, so its key reads
// as the default; a text that is not UTF-8 reads with its bad bytes replaced, since a name shown or sent
// must be text. Both leave a note.
std::optional<PrefValue> ReadValue(sqlite3_stmt* row, const std::string& key,
                                   std::vector<std::string>& notes) {
    const int valueType = sqlite3_column_type(row, 2);
    const sqlite3_int64 kind =
        sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : -1;
    std::optional<PrefValue> value;
    const char* unfit = "its kind is unknown";
    switch (kind) {
        case static_cast<int>(PrefKind::Int):
            if (std::optional<int> v = WholeNumber(row, 2)) value = IntValue(*v);
            unfit = "not a 32-bit whole number";
            break;
        case static_cast<int>(PrefKind::Float):
            if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)
                value = FloatValue(static_cast<float>(sqlite3_column_double(row, 2)));
            unfit = "not a number";
            break;
        case static_cast<int>(PrefKind::String):
            if (valueType == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                const std::string_view stored(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
                std::string utf8 = sdl::EncodeUtf8(sdl::DecodeUtf8(stored));
                if (utf8 != stored) notes.push_back("\"" + key + "\" has its bad bytes replaced (not UTF-8)");
                value = StringValue(utf8);
            }
            unfit = "not a text";
            break;
        default:
            break;
    }
    if (!value) notes.push_back("\"" + key + "\" reads as its default (" + unfit + ")");
    return value;
}

// The notes as one line of the log, the first few in full.
std::string NotesLine(const fs::path& file, const std::vector<std::string>& notes) {
    constexpr size_t kShown = 10;
    std::string line = "prefs: rows of " + file.string() + " that cannot be read as they stand: ";
    for (size_t i = 0; i < notes.size() && i < kShown; ++i)
        line += (i > 0 ? "; " : "") + notes[i];
    if (notes.size() > kShown) line += "; and " + std::to_string(notes.size() - kShown) + " more";
    return OneLine(line);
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

// Reads every row of the table.
std::optional<Problem> ReadRows(sqlite3* db, sqlite3_stmt* select, Reading& reading) {
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
            reading.notes.push_back("a row without a key is skipped");
            continue;
        }
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string name(key, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        if (std::optional<PrefValue> value = ReadValue(select, name, reading.notes))
            reading.values.insert_or_assign(std::move(name), std::move(*value));
    }
    if (rc != SQLITE_DONE) return Failure(db, rc);
    return std::nullopt;
}

// Checks the file, then switches it to WAL with synchronous=FULL: a Save is rare (once per player action) and
// the extra fsync makes a finished Save survive a power cut too, where NORMAL would only protect against the
// app crashing.
std::optional<Problem> Connect(const fs::path& file, std::chrono::milliseconds busyTimeout, sqlite3*& db,
                               Reading& reading) {
    reading = {};
    if (std::optional<Problem> problem = sqlite::OpenChecked(file, db, busyTimeout)) return problem;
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
    return ReadRows(db, select.get(), reading);
}

// What can be read of a file that cannot be written; false when nothing can.
bool ReadWithoutWriting(const fs::path& file, std::chrono::milliseconds busyTimeout, Reading& reading) {
    reading = {};
    sqlite3* db = nullptr;
    bool read = false;
    {
        Statement select;  // finalized before the close
        read = !sqlite::OpenReadOnly(file, db, busyTimeout) && select.Prepare(db, kSelect) == SQLITE_OK &&
               !ReadRows(db, select.get(), reading);
    }
    sqlite3_close(db);
    if (!read) reading = {};
    return read;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore);
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& file, std::ostream& log) {
    return Open(file, log, sqlite::kBusyTimeout);
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& file, std::ostream& log,
                                             std::chrono::milliseconds busyTimeout) {
    std::unique_ptr<PrefsStore> store(new PrefsStore);
    store->path_ = file;
    store->log_ = &log;
    Reading reading;
    const sqlite::Recovery recovery{"prefs", "starting from defaults", {"-wal"}, {"-shm"}};
    const std::optional<Problem> problem = sqlite::ConnectRecovering(
        file, store->db_, [&] { return Connect(file, busyTimeout, store->db_, reading); }, recovery, log);
    if (problem) {
        sqlite3_close(store->db_);
        store->db_ = nullptr;
        store->unwritable_ = OneLine(problem->reason);
        // A file that cannot be written may still be read: the player sees the progress so far.
        if (ReadWithoutWriting(file, busyTimeout, reading))
            log << "prefs: cannot write " << file << " (" << *store->unwritable_
                << "); the saved progress is read, but progress will not be saved\n";
        else
            log << "prefs: cannot use the data folder " << file.parent_path() << " (" << *store->unwritable_
                << "); settings are kept only until the game quits\n";
    }
    if (!reading.notes.empty()) log << NotesLine(file, reading.notes) << "\n";
    store->values_ = std::move(reading.values);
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

bool PrefsStore::Save() {
    if (!clearAll_ && dirty_.empty()) return true;
    if (unwritable_) {
        saveError_ = *unwritable_;  // said once at Open
        return false;
    }
    if (db_) {
        if (std::optional<std::string> error = WritePending()) {
            saveError_ = OneLine(*error);
            if (!saveFailing_ && log_)
                *log_ << "prefs: cannot save to " << path_ << " (" << saveError_
                      << "); the changes stay pending for the next save\n";
            saveFailing_ = true;
            return false;
        }
        host::DataSaved();
    }
    saveFailing_ = false;
    dirty_.clear();
    clearAll_ = false;
    return true;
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
