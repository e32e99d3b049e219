#pragma once
// The game's folders and whole-file text access: the app data folder (the editor's stage file, the key-value
// store), the cache folder (the share picture) and the stage database built into the program.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::Files {

// The app calls this at start (`--data-dir`); an empty path keeps that folder's default.
void Configure(std::filesystem::path dataDir, std::filesystem::path cacheDir);
const std::filesystem::path& DataDir();
const std::filesystem::path& CacheDir();
std::filesystem::path DefaultDataDir();   // $XDG_DATA_HOME/quorvel, else ~/.local/share/quorvel
std::filesystem::path DefaultCacheDir();  // $XDG_CACHE_HOME/quorvel, else ~/.cache/quorvel
// The user's home folder: $HOME, else the password database's entry; nullopt when neither names one (the
// default folders then lie in the temporary folder).
std::optional<std::filesystem::path> HomeDir();

// One process at a time may use a data folder: two copies of the game on one folder would each save from
// their own stale values and roll the other's progress back. The lock is advisory (flock on "quorvel.lock"
// in the folder); the OS drops it when the process ends, however it ends.
class FolderLock {
  public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder's lock for the life of this object (once), creating the folder; false when another
    // process holds it. A folder where no lock file can be made or opened is left unlocked: nothing can be
    // saved in it either.
    bool Take(const std::filesystem::path& dir);

  private:
    int fd_ = -1;
};

// The game's pictures, sounds and scenes: $QUORVEL_ASSET_DIR, else assets/ beside the program (a build
// tree), else share/quorvel beside its bin/ (an install). Looked up on each call; callers load what they
// need once.
std::filesystem::path AssetDir();
// The folders AssetDir looks in, in its order (only $QUORVEL_ASSET_DIR when that is set), and the one it
// takes: the first that holds the scenes, or the variable's folder if it exists; nullopt when there is
// none, and the game cannot start.
std::vector<std::filesystem::path> AssetDirCandidates();
std::optional<std::filesystem::path> FindAssetDir();

// data/TileStageDB.csv as it was at build time (empty when the tree had none), or the text that
// UseStageText put in its place. Either stays valid as long as the program runs.
std::string_view BuiltinStageText();
// Replaces the built-in stage text for this run (--stage-db); nullopt goes back to the built-in one.
void UseStageText(std::optional<std::string> text);
// Hands the built-in text's memory back to the system once it has been read through: it stays valid, and
// what is read of it later comes back from the program file.
void ReleaseBuiltinStageText();

std::optional<std::string> ReadText(const std::filesystem::path& file);  // nullopt when it cannot be read
// Replaces the file as a whole or not at all (temporary file, then rename); creates missing folders. `mode`
// is the new file's permissions (0600: the user's alone, from its first byte).
bool WriteText(const std::filesystem::path& file, std::string_view text, unsigned mode = 0644);
bool EnsureDir(const std::filesystem::path& dir);  // true when the folder exists afterwards

// Where a damaged file goes so that nothing of it is lost: "<name>.damaged-YYYYMMDD-HHMMSS" beside it, in
// local time, with "-2", "-3", ... when that name is taken.
std::filesystem::path DamagedName(const std::filesystem::path& file);
// Renames the file, if it exists, to `aside`, and each companion that exists (the file's name plus a suffix
// such as "-wal", a part of the same file) to `aside` plus that suffix; false when the file itself stays.
bool MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside,
               const std::vector<std::string_view>& companions);

}  // namespace qv::Files
