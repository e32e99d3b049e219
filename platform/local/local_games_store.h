#pragma once
// What the local games service keeps of the player: the best score per leaderboard and the progress per
// achievement, in one SQLite file.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

class LocalGamesStore {
  public:
    // Opens the file, creating it and its folder. A file that is not a sound store is moved aside as
    // "<name>.damaged-YYYYMMDD-HHMMSS" and replaced by an empty one; a file or folder that cannot be used
    // gives a store in memory. Either case writes one line on `log`, which must outlive the store (failed
    // writes are reported there too).
    static std::unique_ptr<LocalGamesStore> Open(const std::filesystem::path& file, std::ostream& log);
    ~LocalGamesStore();
    LocalGamesStore(const LocalGamesStore&) = delete;
    LocalGamesStore& operator=(const LocalGamesStore&) = delete;

    // Keeps the higher of the stored score and this one.
    void SubmitScore(std::string_view leaderboardId, long long score);
    std::optional<long long> BestScore(std::string_view leaderboardId) const;
    // Keeps the highest progress reported; values outside 0..100 count as the nearer end.
    void SubmitProgress(std::string_view achievementId, double percent);
    double Progress(std::string_view achievementId) const;  // 0 when never reported

    bool inMemory() const { return path_.empty(); }

  private:
    // An empty path stands for a store in memory.
    LocalGamesStore(sqlite3* db, std::filesystem::path path, std::ostream& log)
        : db_(db), path_(std::move(path)), log_(log) {}
    // Runs one statement with the id as ?1 and the value that `bindValue` binds as ?2.
    void Write(const char* sql, std::string_view id, const std::function<int(sqlite3_stmt*)>& bindValue);

    sqlite3* db_;
    std::filesystem::path path_;
    std::ostream& log_;
    bool writeFailing_ = false;
};

}  // namespace qv
