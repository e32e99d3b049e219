#include "platform/files.h"

#include <SDL.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <list>
#include <system_error>

namespace qv::detail {
extern const std::string_view kBuiltinStageText;  // generated from data/TileStageDB.csv at build time
}

namespace qv::Files {
namespace {

namespace fs = std::filesystem;

struct Folders {
    fs::path data = DefaultDataDir();
    fs::path cache = DefaultCacheDir();
};

Folders& Current() {
    static Folders folders;
    return folders;
}

// A designer's database from --stage-db, read once at start.
// The texts UseStageText was given, each kept as long as the program runs: the stage list views the
// text it was read from. Only tests set more than one.
struct StageTexts {
    std::list<std::string> kept;
    const std::string* current = nullptr;
};

StageTexts& StageTextOverride() {
    static StageTexts texts;
    return texts;
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be ignored), else
// the fallback under the home folder.
fs::path XdgFolder(const char* variable, const fs::path& underHome) {
    const char* value = std::getenv(variable);
    if (value && fs::path(value).is_absolute()) return fs::path(value) / "quorvel";
    std::error_code ec;
    const std::optional<fs::path> home = HomeDir();
    return (home ? *home : fs::temp_directory_path(ec)) / underHome / "quorvel";
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// QUORVEL_ASSET_DIR, unless it is unset or empty.
const char* AssetDirVariable() {
    const char* env = std::getenv("QUORVEL_ASSET_DIR");
    return env && *env ? env : nullptr;
}

}  // namespace

std::vector<fs::path> AssetDirCandidates() {
    if (const char* env = AssetDirVariable()) return {fs::path(env)};
    char* base = SDL_GetBasePath();
    if (!base) return {};
    const fs::path program(base);
    SDL_free(base);
    return {(program / "assets").lexically_normal(),
            (program / ".." / "share" / "quorvel").lexically_normal()};
}

std::optional<fs::path> FindAssetDir() {
    std::error_code ec;
    const std::vector<fs::path> candidates = AssetDirCandidates();
    // A folder named by QUORVEL_ASSET_DIR is taken as it is: a test may give one that holds only what
    // it reads, and what it lacks is named by whatever reads it.
    if (AssetDirVariable())
        return fs::is_directory(candidates[0], ec) ? std::optional(candidates[0]) : std::nullopt;
    for (const fs::path& candidate : candidates)
        if (fs::is_directory(candidate / "scenes", ec)) return candidate;
    return std::nullopt;
}

fs::path AssetDir() {
    // The build tree counts only when the program stands in it: an installed copy never falls back on the
    // folder it was built in, so an install that lost its files says so instead of running from a tree that
    // may be gone or changed.
    if (std::optional<fs::path> found = FindAssetDir()) return *found;
    // Nothing found, which the program reports before it loads anything: the last place looked in, so that
    // whatever still asks names a path of the install rather than one relative to the working folder.
    const std::vector<fs::path> candidates = AssetDirCandidates();
    return candidates.empty() ? fs::path() : candidates.back();
}

void Configure(fs::path dataDir, fs::path cacheDir) {
    Current().data = dataDir.empty() ? DefaultDataDir() : std::move(dataDir);
    Current().cache = cacheDir.empty() ? DefaultCacheDir() : std::move(cacheDir);
}

const fs::path& DataDir() {
    return Current().data;
}
const fs::path& CacheDir() {
    return Current().cache;
}
fs::path DefaultDataDir() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}
fs::path DefaultCacheDir() {
    return XdgFolder("XDG_CACHE_HOME", ".cache");
}

std::optional<fs::path> HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home);
    // Service managers and `env -i` start programs without HOME; the account still has its home.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return fs::path(found->pw_dir);
    return std::nullopt;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool FolderLock::Take(const fs::path& dir) {
    EnsureDir(dir);
    const fs::path file = dir / "quorvel.lock";
    // Close-on-exec, or a browser started from the game would hold the lock after the game quits.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
    }
    fd_ = fd;
    return true;
}

void UseStageText(std::optional<std::string> text) {
    StageTexts& texts = StageTextOverride();
    texts.current = nullptr;
    if (text) texts.current = &texts.kept.emplace_back(std::move(*text));
}

std::string_view BuiltinStageText() {
    const std::string* text = StageTextOverride().current;
    return text ? std::string_view(*text) : detail::kBuiltinStageText;
}

void ReleaseBuiltinStageText() {
    // The 2 MB text is read through at start (the playable count, the record index); a round then reads
    // one record of it. Its pages belong to the program file and were never written, so the system may
    // drop them and read a page in again when a record on it is asked for.
    const std::string_view text = detail::kBuiltinStageText;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<uintptr_t>(text.data());
    const uintptr_t begin = (first + page - 1) / page * page;  // whole pages only: the neighbours stay
    const uintptr_t end = (first + text.size()) / page * page;
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

std::optional<std::string> ReadText(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, in.gcount());
    if (in.bad()) return std::nullopt;
    return text;
}

bool WriteText(const fs::path& file, std::string_view text, unsigned mode) {
    if (file.has_parent_path() && !EnsureDir(file.parent_path())) return false;
    // The temporary file sits next to the target so the rename stays within one file system.
    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return false;
    // fsync before the rename, or a crash could leave the new name on an empty file.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(temp, file, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool EnsureDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

fs::path DamagedName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path base = file;
    base += std::string(".damaged-") + stamp;
    fs::path name = base;
    for (int n = 2; fs::exists(name); ++n) {
        name = base;
        name += "-" + std::to_string(n);
    }
    return name;
}

bool MoveAside(const fs::path& file, const fs::path& aside, const std::vector<std::string_view>& companions) {
    std::error_code ec;
    if (fs::exists(file, ec)) fs::rename(file, aside, ec);
    if (ec) return false;
    for (std::string_view suffix : companions) {
        fs::path part = file, partAside = aside;
        part += suffix;
        partAside += suffix;
        if (fs::exists(part, ec)) fs::rename(part, partAside, ec);
    }
    return true;
}

}  // namespace qv::Files
