// Stops the program at one chosen write of its progress file, as a crash there would: a library that a test
// preloads into the real program (LD_PRELOAD). As it loads it puts a file system of SQLite's own kind (a
// VFS shim) in front of the default one, so every write, truncation and sync that SQLite makes to
// prefs.sqlite and its journals passes through here first, in the order SQLite makes them.
//
//   QUORVEL_KILL_LOG=FILE  appends one line per such call, "N write|truncate|sync NAME", N counting from 1
//   QUORVEL_KILL_AT=N      before call N, appends "kill N" instead and sends the program SIGKILL, so call N
//                          and everything after it never happen
//
// Without QUORVEL_KILL_LOG the library changes nothing. A run with the log alone counts the calls; runs with
// the same script then stop at each of them in turn. The program never knows: this is test code only.

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kCountedFile = "prefs.sqlite";  // the progress file, its -wal and -journal too

struct Shim {
    sqlite3_vfs vfs;
    sqlite3_vfs* base = nullptr;
    int logFd = -1;
    long killAt = 0;  // 0: never
    std::atomic<long> calls{0};
} shim;

// A file as SQLite sees it through the shim; the default file system's own file follows it in memory.
struct CountedFile {
    sqlite3_file file;
    sqlite3_file* real;
    const char* name;  // the base name, for the log
    bool counted;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<CountedFile*>(f)->real;
}

void Log(const std::string& line) {
    // One write per line, unbuffered, so every line before a kill is in the file.
    const std::string text = line + "\n";
    if (write(shim.logFd, text.data(), text.size()) < 0) std::abort();
}

// Counts one call that changes the file or makes it durable; the chosen one never happens.
void Count(sqlite3_file* f, const char* what) {
    const auto* file = reinterpret_cast<CountedFile*>(f);
    if (!file->counted) return;
    const long n = ++shim.calls;
    if (n == shim.killAt) {
        Log("kill " + std::to_string(n));
        raise(SIGKILL);
    }
    Log(std::to_string(n) + " " + what + " " + file->name);
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    Count(f, "write");
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Count(f, "truncate");
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Count(f, "sync");
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// The default file system's files are of version 3: shared memory for the write-ahead log, and mapping.
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<CountedFile*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const char* slash = name ? std::strrchr(name, '/') : nullptr;
    file->name = slash ? slash + 1 : (name ? name : "");
    file->counted = std::strncmp(file->name, kCountedFile, std::strlen(kCountedFile)) == 0;
    file->real->pMethods = nullptr;  // stays so if the open fails
    const int rc = shim.base->xOpen(shim.base, name, file->real, flags, outFlags);
    // SQLite closes a file only when its methods are set.
    file->file.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

bool Install() {
    const char* log = std::getenv("QUORVEL_KILL_LOG");
    if (!log) return false;
    shim.logFd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (shim.logFd < 0) std::abort();
    if (const char* at = std::getenv("QUORVEL_KILL_AT")) shim.killAt = std::strtol(at, nullptr, 10);
    shim.base = sqlite3_vfs_find(nullptr);
    if (!shim.base) std::abort();
    shim.vfs = *shim.base;
    shim.vfs.zName = "quorvel_kill_at_write";
    shim.vfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + shim.base->szOsFile;
    shim.vfs.xOpen = Open;
    if (sqlite3_vfs_register(&shim.vfs, 1) != SQLITE_OK) std::abort();
    return true;
}

// Installed as the library loads, after `shim` is initialised (the same file initialises in order).
const bool installed = Install();

}  // namespace
