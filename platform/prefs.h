#pragma once
// The persistent key-value store: integer, float and string values under string keys ("DisplayRatio"),
// kept in one SQLite file in the data folder. Changes are held in memory until Save, which writes them in
// one transaction: a crash can lose changes not yet saved, never a saved one.

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;

namespace qv {

// The numbers are what the file stores: never renumber.
enum class PrefKind { Int = 0, Float = 1, String = 2 };

struct PrefValue {
    PrefKind kind = PrefKind::Int;
    int i = 0;
    float f = 0;
    std::string s;
};

class PrefsStore {
  public:
    using Values = std::map<std::string, PrefValue, std::less<>>;

    // Opens the store file, creating it and its folder. A file that is not a sound store is moved aside as
    // "<name>.damaged-YYYYMMDD-HHMMSS" and replaced by an empty one. A file that cannot be written
    // (read-only, locked by another program past the busy timeout) is read if it can be, and nothing is
    // saved; a folder that cannot be used at all leaves the store empty, and nothing is saved either. Each
    // case writes one line on `log`, which must outlive the store (failed saves and rows that cannot be read
    // as they stand are reported there too). A statement waits up to `busyTimeout` for another program's
    // lock.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file, std::ostream& log);
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file, std::ostream& log,
                                            std::chrono::milliseconds busyTimeout);
    // A store that keeps its values only in memory, and whose Save always succeeds: for tests.
    static std::unique_ptr<PrefsStore> InMemory();
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A missing key, or one holding another kind of value, reads as the default.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    std::optional<PrefValue> Lookup(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes every pending change at once; false when they could not be written. On failure they stay
    // pending for the next Save, and the first failure in a row is logged.
    bool Save();
    // Why the last Save failed.
    const std::string& saveError() const { return saveError_; }

    bool inMemory() const { return db_ == nullptr; }  // true also for a file that cannot be written
    const std::filesystem::path& path() const { return path_; }  // empty for InMemory()

  private:
    PrefsStore() = default;
    void Set(std::string_view key, PrefValue value);
    std::optional<std::string> WritePending();  // the error, if the transaction failed

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::ostream* log_ = nullptr;
    Values values_;
    std::set<std::string, std::less<>> dirty_;  // keys whose row must be written or deleted
    bool clearAll_ = false;                     // DeleteAll since the last Save
    bool saveFailing_ = false;
    std::optional<std::string> unwritable_;  // why this store's file can never be written, said once at Open
    std::string saveError_;
};

// The store the game uses, reached through static functions like the rest of the engine.
struct Prefs {
    // The app (or a test) hands in its store; nullptr switches to a fresh in-memory one, which is also what
    // the game gets before any call.
    static void Use(PrefsStore* store);
    static PrefsStore& Store();

    static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0) { return Store().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string_view def = "") {
        return Store().GetString(key, def);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

}  // namespace qv
