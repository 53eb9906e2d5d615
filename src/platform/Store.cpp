#include "platform/Store.h"

#include "platform/UserDirs.h"

#include "platform/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include "platform/web/WebSave.h"
#endif

namespace mt {

namespace fs = std::filesystem;

namespace {
constexpr int kInt = 0;
constexpr int kFloat = 1;
constexpr int kText = 2;
// Rows that are no progress value are logged one line each, up to this many.
constexpr int kNamedSkips = 20;

const char* kTable = "CREATE TABLE IF NOT EXISTS progress("
                     " key TEXT NOT NULL, kind INTEGER NOT NULL, value NOT NULL,"
                     " PRIMARY KEY(key, kind));";

// Only these say the file itself is bad; busy, locked, read-only and the like say nothing
// about the save, which is then left as it is.
bool damaged(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// Runs `sql`, handing each row to `row`; SQLITE_OK, or the error it ended with.
template <class Row> int each(sqlite3* db, const char* sql, Row row) {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW)
        row(q);
    sqlite3_finalize(q);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string text(sqlite3_stmt* q, int column) {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(q, column));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(q, column))) : "";
}

// A cell as the log shows it. Call before anything converts the cell's type.
std::string cell(sqlite3_stmt* q, int column) {
    switch (sqlite3_column_type(q, column)) {
    case SQLITE_NULL:
        return "NULL";
    case SQLITE_BLOB:
        return "a blob of " + std::to_string(sqlite3_column_bytes(q, column)) + " bytes";
    case SQLITE_TEXT:
        return "'" + text(q, column) + "'";
    default:
        return text(q, column);
    }
}

// `path` as a SQLite URI that reads the file alone, as a file nobody changes.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

// A free name beside `path` for a copy kept aside: `<path>.<what>-<seconds>`.
std::string asideName(const std::string& path, const char* what) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::error_code ec;
    const std::string base = path + "." + what + "-" + std::to_string(stamp);
    std::string aside = base;
    // A second copy within the same second must not replace the first.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

// Renames what is at `path`, and SQLite's files beside it, to `<path>.damaged-<seconds>`.
// False, with `error` saying why, when that cannot be done; `moved` says whether the main
// file went.
bool setAside(const std::string& path, std::string& aside, bool& moved, std::string& error) {
    std::error_code ec;
    aside = asideName(path, "damaged");
    moved = false;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    moved = true;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!fs::exists(fs::symlink_status(path + suffix, ec))) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) {
            error = std::string("its ") + suffix + " file cannot be moved: " + ec.message();
            return false;
        }
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `fd` is open on the file that is at `path` now: the same device and inode.
bool isFileAt(int fd, const std::string& path) {
    struct stat held, there;
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &there) == 0 && sameFile(held, there);
}

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Whether the first bytes of a -wal file are a header SQLite would take: its magic (whose last
// bit names the byte order of the checksums), the format, a page size and its own checksum.
// SQLite takes a log with any other header as empty, and drops its commits.
bool walHeaderValid(const unsigned char* h, size_t n) {
    if (n < 32) return false;
    const uint32_t magic = bigEndian32(h);
    if ((magic & 0xfffffffeu) != 0x377f0682u || bigEndian32(h + 4) != 3007000u) return false;
    const uint32_t page = bigEndian32(h + 8);
    if (page < 512 || page > 65536 || (page & (page - 1)) != 0) return false;
    const bool bigEndianSums = magic & 1;
    auto word = [&](int i) {
        const unsigned char* p = h + i;
        return bigEndianSums
                   ? bigEndian32(p)
                   : uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    };
    uint32_t s0 = 0, s1 = 0;
    for (int i = 0; i < 24; i += 8) {
        s0 += word(i) + s1;
        s1 += word(i + 4) + s0;
    }
    return s0 == bigEndian32(h + 24) && s1 == bigEndian32(h + 28);
}

// Copies everything `from` reads, from its start, to a new file `to`. Reading through a
// descriptor already open keeps SQLite's locks: closing any other descriptor of a file drops
// every POSIX lock the process holds on it. False, with `error`, when it cannot.
bool copyOut(int from, const std::string& to, std::string& error) {
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        error = std::strerror(errno);
        return false;
    }
    char buffer[64 * 1024];
    bool ok = true;
    errno = 0;
    for (ssize_t got = 1, at = 0; ok && got > 0; at += got) {
        got = ::pread(from, buffer, sizeof buffer, at);
        ok = got >= 0 && ::write(out, buffer, static_cast<size_t>(got)) == got;
    }
    if (!ok || ::fsync(out) != 0) {
        // A short write sets no errno; on a file it means the disk is full.
        error = std::strerror(errno ? errno : ENOSPC);
        ::close(out);
        ::unlink(to.c_str()); // only the part-copy just made
        return false;
    }
    ::close(out);
    return true;
}

// SQLite's memory. A commit makes a handful of small allocations (cursors, cells, values) and
// gives them back at its end; the system's SQLite is built without its own per-connection pool
// for them. These free lists keep them: after the first writes a commit takes nothing from the
// heap. Blocks are never returned to the heap; they are as many as SQLite ever held at once.
namespace pool {

constexpr size_t kGrain = 16, kClasses = 64; // small blocks: up to 1 KiB, in 16-byte steps
constexpr size_t kHeader = 16;               // the block's size, before what SQLite sees

struct Free {
    Free* next;
};
std::mutex mutex;
Free* lists[kClasses + 1] = {};
std::atomic<unsigned long long> fromHeap{0};

size_t& sizeOf(void* p) {
    return *reinterpret_cast<size_t*>(static_cast<char*>(p) - kHeader);
}

size_t roundUp(int n) {
    size_t size = static_cast<size_t>(std::max(n, 1));
    return size <= kGrain * kClasses ? (size + kGrain - 1) / kGrain * kGrain : size;
}

void* allocate(int n) {
    const size_t size = roundUp(n);
    if (size <= kGrain * kClasses) {
        std::lock_guard<std::mutex> hold(mutex);
        if (Free*& head = lists[size / kGrain]) {
            Free* block = head;
            head = block->next;
            return block;
        }
    }
    fromHeap.fetch_add(1, std::memory_order_relaxed);
    char* raw = static_cast<char*>(std::malloc(kHeader + size));
    if (!raw) return nullptr;
    *reinterpret_cast<size_t*>(raw) = size;
    return raw + kHeader;
}

void release(void* p) {
    if (!p) return;
    const size_t size = sizeOf(p);
    if (size > kGrain * kClasses) {
        std::free(static_cast<char*>(p) - kHeader);
        return;
    }
    std::lock_guard<std::mutex> hold(mutex);
    Free* block = static_cast<Free*>(p);
    block->next = lists[size / kGrain];
    lists[size / kGrain] = block;
}

void* resize(void* p, int n) {
    if (!p) return allocate(n);
    if (roundUp(n) == sizeOf(p)) return p;
    void* q = allocate(n);
    if (!q) return nullptr;
    std::memcpy(q, p, std::min(sizeOf(p), roundUp(n)));
    release(p);
    return q;
}

int size(void* p) {
    return p ? static_cast<int>(sizeOf(p)) : 0;
}
int roundUpSize(int n) {
    return static_cast<int>(roundUp(n));
}
int init(void*) {
    return SQLITE_OK;
}
void shutdown(void*) {}

// Before SQLite's first use; later it keeps the allocator it started with.
void install() {
    static const bool installed = [] {
        static const sqlite3_mem_methods methods = {allocate,    release, resize,   size,
                                                    roundUpSize, init,    shutdown, nullptr};
        return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    }();
    (void)installed;
}

} // namespace pool
} // namespace

unsigned long long SqliteStore::heapAllocations() {
    return pool::fromHeap.load(std::memory_order_relaxed);
}

void StoreValues::clear() {
    ints.clear();
    floats.clear();
    texts.clear();
}

int32_t Store::getInt(const std::string& key) const {
    auto it = values_.ints.find(key);
    return it == values_.ints.end() ? 0 : it->second;
}

float Store::getFloat(const std::string& key) const {
    auto it = values_.floats.find(key);
    return it == values_.floats.end() ? 0.0f : it->second;
}

const std::string& Store::getText(const std::string& key) const {
    static const std::string none;
    auto it = values_.texts.find(key);
    return it == values_.texts.end() ? none : it->second;
}

void Store::setInt(const std::string& key, int32_t value) {
    values_.ints[key] = value;
}
void Store::setFloat(const std::string& key, float value) {
    values_.floats[key] = value;
}
void Store::setText(const std::string& key, const std::string& value) {
    values_.texts[key] = value;
}

void Store::onFailure(std::function<void()> f) {
    if (!saving_) f();
    listeners_.push_back(std::move(f));
}

void Store::failed() {
    if (!saving_) return;
    saving_ = false;
    warn();
}

void Store::warn() {
    // A copy: a listener may add listeners.
    auto listeners = listeners_;
    for (auto& f : listeners)
        f();
}

StoreInUse::StoreInUse(const std::string& path)
    : std::runtime_error("another game is running on the progress store " + path), path_(path) {}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, Log& log,
                                               int busyMilliseconds) {
    pool::install();
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, log, busyMilliseconds));
    store->lock();
    const std::string name = "progress store " + path;

    Check check = store->attach();
    if (check.verdict == Verdict::NotOurs) {
        store->close();
        store->values_.clear();
        // Keep the file (and its journal) for the player; never delete their data.
        std::string aside, error;
        bool moved = false;
        if (!setAside(path, aside, moved, error)) {
            log.write(name + " cannot be read as a store (" + check.why + ") and " +
                      (moved ? "was moved to " + aside + ", but " + error
                             : "cannot be set aside (" + error + "); it is left as it is") +
                      "; progress is kept in memory only");
            store->failed();
            return store;
        }
        log.write(name + " cannot be read as a store (" + check.why + "); kept as " + aside +
                  " and starting with a fresh store");
        check = store->attach();
        if (check.verdict != Verdict::Ours) {
            store->close();
            store->values_.clear();
            log.write(name + ": a fresh store cannot be made (" + check.why +
                      "); progress is kept in memory only");
            store->failed();
            return store;
        }
    }
    if (check.verdict == Verdict::Unwritable) {
        store->close();
        size_t values = store->values_.size();
        log.write(name + " cannot be written (" + check.why + "); " +
                  (values ? std::to_string(values) + (values == 1 ? " value was" : " values were") +
                                " read from it, and "
                          : "nothing was read from it, and ") +
                  "progress is kept in memory only");
        store->failed();
        return store;
    }
    if (store->lockFd_ < 0)
        log.write(name + ": its lock file cannot be made (" + store->lockError_ +
                  "); a second game on this save would not be noticed");
    return store;
}

// Folds the log back into the file on its own thread and its own connection: the sync to disk
// that a checkpoint ends with never holds up a frame. The game's own commits go on meanwhile.
struct SqliteStore::Checkpointer {
    // Its connection opens here, with the store, and its thread only checkpoints.
    Checkpointer(const std::string& path, int busyMilliseconds)
        : db(connect(path, busyMilliseconds)) {
        try {
            thread = std::thread([this] { run(); });
        } catch (...) {
            if (db) sqlite3_close(db);
            throw;
        }
    }
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> hold(mutex);
            stop = true;
        }
        wake.notify_one();
        thread.join();
        if (db) sqlite3_close(db);
    }
    void request() {
        {
            std::lock_guard<std::mutex> hold(mutex);
            asked = true;
        }
        wake.notify_one();
    }
    static sqlite3* connect(const std::string& path, int busyMilliseconds) {
        sqlite3* c = nullptr;
        if (sqlite3_open_v2(path.c_str(), &c, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(c);
            return nullptr;
        }
        // The game's connection folds the rest in when it closes.
        sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(c, busyMilliseconds);
        // A connection learns that the file is in WAL mode when it first reads it; until then
        // a checkpoint does nothing.
        sqlite3_exec(c, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        return c;
    }
    void run() {
        std::unique_lock<std::mutex> hold(mutex);
        for (;;) {
            wake.wait(hold, [this] { return stop || asked; });
            if (stop) break;
            asked = false;
            hold.unlock();
            // Passive: it takes no lock that a commit waits for, and gives up where a commit
            // under way stands in its way; then it tries again a little later, until the whole
            // log is in the file (or the store closes).
            for (int attempt = 0; db && attempt < kAttempts; ++attempt) {
                int logFrames = 0, folded = 0;
                int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                   &logFrames, &folded);
                if (rc == SQLITE_OK && folded >= logFrames) break;
                std::unique_lock<std::mutex> pause(mutex);
                if (wake.wait_for(pause, kRetry, [this] { return stop; })) break;
            }
            hold.lock();
        }
    }

    static constexpr int kAttempts = 100;
    static constexpr std::chrono::milliseconds kRetry{20};
    sqlite3* db;
    std::mutex mutex;
    std::condition_variable wake;
    bool asked = false, stop = false;
    std::thread thread;
};

SqliteStore::SqliteStore(const std::string& path, Log& log, int busyMilliseconds)
    : path_(path), log_(&log), busyMs_(busyMilliseconds) {}

SqliteStore::~SqliteStore() {
    // A frame cut short keeps what it had written.
    if (transaction_) {
        held_ = 1;
        commitHeld();
    }
    // The writes since the last look would go with a file that lost its name. The game is
    // closing: the log says so, the player can no longer be told.
    if (put_ && !stillAtPath()) rescue(false);
    close();
    if (fileFd_ >= 0) ::close(fileFd_);
    if (lockFd_ >= 0) ::close(lockFd_);
}

// The browser's store keeps a rollback journal: it has no log to fold back, and no threads.
void SqliteStore::startCheckpointer() {
#ifndef __EMSCRIPTEN__
    try {
        checkpointer_ = std::make_unique<Checkpointer>(path_, busyMs_);
    } catch (const std::system_error&) {
        // No threads here: checkpoint() folds the log in on the game's thread instead.
        checkpointer_.reset();
    }
#endif
}

void SqliteStore::stopCheckpointer() {
    checkpointer_.reset();
}

void SqliteStore::checkpoint() {
    commitsSinceCheckpoint_ = 0;
    if (!put_) return;
    if (!stillAtPath()) {
        rescue(true);
        return;
    }
    if (checkpointer_)
        checkpointer_->request();
    else
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void SqliteStore::close() {
    // An open transaction goes with its connection; memory still holds what it wrote.
    transaction_ = false;
    stopCheckpointer();
    if (put_) sqlite3_finalize(put_);
    if (db_) sqlite3_close(db_);
    put_ = nullptr;
    db_ = nullptr;
}

void SqliteStore::lock() {
    // flock locks belong to the open file description: a second open, in this process or
    // another, sees the first one's lock, and the lock goes with the process however it ends.
    const std::string lockPath = path_ + ".lock";
    // Held already (this store's own open would meet its lock).
    if (lockFd_ >= 0 && isFileAt(lockFd_, lockPath)) return;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        lockError_ = std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) throw StoreInUse(path_);
        lockError_ = std::strerror(error);
        return;
    }
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = fd;
}

void SqliteStore::lockFile() {
    // The lock file goes by the path as typed; through a symbolic or hard link two games would
    // each hold their own. This one is on the file itself. flock locks and SQLite's POSIX
    // locks do not meet, and the descriptor stays open while SQLite has the file: closing
    // another descriptor of it would drop SQLite's locks. Made here if missing, as SQLite
    // would; where nothing can be opened, SQLite cannot open it either.
    if (fileFd_ >= 0 && isFileAt(fileFd_, path_)) return;
    // Whatever is there: a FIFO must not hold up the start (attach() turns it down).
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) throw StoreInUse(path_);
        return;
    }
    if (fileFd_ >= 0) ::close(fileFd_);
    fileFd_ = fd;
}

SqliteStore::Check SqliteStore::verdictFor(int rc, const std::string& doing) const {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return {damaged(rc) ? Verdict::NotOurs : Verdict::Unwritable, doing + ": " + message, rc};
}

SqliteStore::Check SqliteStore::attach() {
    close();
    values_.clear();
    readOnly_ = false;
    lockFile();

    // What is at the path, looked at before SQLite: SQLite takes a file too short for a page
    // as an empty database and writes over it.
    std::error_code ec;
    fs::file_status status = fs::status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return {Verdict::NotOurs, fs::is_directory(status) ? "it is a directory" : "it is no file"};
    if (fs::exists(status) && fs::file_size(path_, ec) > 0) {
        const uintmax_t size = fs::file_size(path_, ec);
        unsigned char header[100] = {};
        int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return {Verdict::Unwritable, std::string("opening it: ") + std::strerror(errno)};
        ssize_t got = ::read(fd, header, sizeof header);
        ::close(fd);
        if (got < static_cast<ssize_t>(sizeof header))
            return {Verdict::NotOurs, "it is too short for a SQLite database"};
        if (std::memcmp(header, "SQLite format 3", 16) != 0)
            return {Verdict::NotOurs, "it is not a SQLite database"};
        unsigned page = (header[16] << 8) | header[17];
        if (page == 1) page = 65536;
        if (page < 512 || (page & (page - 1)) != 0)
            return {Verdict::NotOurs, "its header is damaged"};
        // SQLite only ever writes whole pages.
        if (size % page != 0)
            return {Verdict::NotOurs, "it is cut short: not a whole number of pages"};
    }
    // A damaged log that cannot be set aside is left as it is, and the file read alone.
    if (Check log = keepDamagedLog(); log.verdict != Verdict::Ours) return readOnlyCopy(log, false);

    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (db_) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyMs_);
        // Until the file is known to be ours, closing must not write to it.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    if (rc != SQLITE_OK) return verdictFor(rc, "opening it");
    // A file the player may not write opens read-only, quietly.
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;

    bool hasTable = false;
    Check check = inspect(hasTable);
    const int code = check.rc & 0xff;
    // Whatever kept it from being opened for writing (a read-only file, a -wal or -shm that
    // cannot be opened, a full disk), it may still be read. Not while another program holds
    // it: what it is writing would be read half done.
    if (check.verdict == Verdict::Unwritable && check.rc != 0 && code != SQLITE_BUSY &&
        code != SQLITE_LOCKED)
        return readOnlyCopy(check);
    if (check.verdict != Verdict::Ours) return check;
    if (hasTable) check = load();
    if (check.verdict != Verdict::Ours) return check;
    if (readOnly_) return {Verdict::Unwritable, "it is read-only"};
    return prepareWrites(hasTable);
}

SqliteStore::Check SqliteStore::keepDamagedLog() {
    // Left by a kill; SQLite reads the commits in it unless its header is damaged, in which
    // case it reads the file alone and deletes the log at the end. Its bytes are kept aside.
    const std::string wal = path_ + "-wal";
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(wal, ec)) || fs::file_size(wal, ec) == 0 || ec)
        return {Verdict::Ours, ""};
    unsigned char header[32] = {};
    int fd = ::open(wal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {Verdict::Ours, ""}; // SQLite meets that, as with the file itself
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (walHeaderValid(header, got < 0 ? 0 : static_cast<size_t>(got))) return {Verdict::Ours, ""};
    const std::string aside = asideName(wal, "damaged");
    fs::rename(wal, aside, ec);
    if (ec)
        return {Verdict::Unwritable,
                "its log " + wal +
                    " has a damaged header and cannot be set aside: " + ec.message()};
    log_->write("progress store " + path_ + ": its log " + wal +
                " has a damaged header, so its commits cannot be read; kept as " + aside);
    return {Verdict::Ours, ""};
}

SqliteStore::Check SqliteStore::inspect(bool& hasTable) {
    int rc = each(db_, "PRAGMA application_id",
                  [&](sqlite3_stmt* q) { applicationId_ = sqlite3_column_int(q, 0); });
    if (rc != SQLITE_OK) return verdictFor(rc, "reading it");
    rc = each(db_, "PRAGMA user_version",
              [&](sqlite3_stmt* q) { layoutVersion_ = sqlite3_column_int(q, 0); });
    if (rc != SQLITE_OK) return verdictFor(rc, "reading it");
    // Ours, or one of ours from before files were marked (both zero).
    if (applicationId_ == kApplicationId && layoutVersion_ > kLayoutVersion)
        return {Verdict::NotOurs, "it was written by a newer version of the game (layout " +
                                      std::to_string(layoutVersion_) + ")"};
    if (applicationId_ != kApplicationId && applicationId_ != 0)
        return {Verdict::NotOurs, "it is another program's database (application id " +
                                      std::to_string(applicationId_) + ")"};
    if (applicationId_ == 0 && layoutVersion_ != 0)
        return {Verdict::NotOurs, "it is another program's database (user version " +
                                      std::to_string(layoutVersion_) + ")"};

    std::string problem;
    rc = each(db_, "PRAGMA quick_check", [&](sqlite3_stmt* q) {
        // Its report is lines; the first two say where and what.
        std::string report = text(q, 0);
        if (report == "ok" || !problem.empty()) return;
        for (char& c : report)
            if (c == '\n') c = ' ';
        problem = report.substr(0, 160);
    });
    if (rc != SQLITE_OK) return verdictFor(rc, "checking it");
    if (!problem.empty()) return {Verdict::NotOurs, "it is damaged: " + problem};

    std::string foreign;
    rc = each(db_, "SELECT type, name FROM sqlite_master", [&](sqlite3_stmt* q) {
        std::string type = text(q, 0), name = text(q, 1);
        if (type == "table" && name == "progress")
            hasTable = true;
        else if (!(type == "index" && name.rfind("sqlite_autoindex_progress_", 0) == 0) &&
                 foreign.empty())
            foreign = type + " " + name;
    });
    if (rc != SQLITE_OK) return verdictFor(rc, "reading its tables");
    if (!foreign.empty())
        return {Verdict::NotOurs, "it holds the " + foreign + ", which is not ours"};
    if (!hasTable) return {Verdict::Ours, ""};

    std::set<std::string> columns;
    bool kindInKey = false;
    rc = each(db_, "PRAGMA table_info(progress)", [&](sqlite3_stmt* q) {
        columns.insert(text(q, 1));
        if (text(q, 1) == "kind" && sqlite3_column_int(q, 5) > 0) kindInKey = true;
    });
    if (rc != SQLITE_OK) return verdictFor(rc, "reading its table");
    if (columns != std::set<std::string>{"key", "kind", "value"})
        return {Verdict::NotOurs, "its progress table has other columns"};
    // The earliest stores kept one row per key: an int and a float under one key replaced
    // each other there.
    oneRowPerKey_ = !kindInKey;
    return {Verdict::Ours, ""};
}

SqliteStore::Check SqliteStore::readOnlyCopy(const Check& failed, bool withLog) {
    // A save in WAL mode needs a shared-memory file beside it even to be read, which a
    // read-only directory, a full disk or an unopenable -shm denies. With no -wal file left
    // the database file is the whole save, and it can be read alone. The commits in a -wal are
    // read in exclusive locking mode, which keeps the log's index in SQLite's own memory; that
    // needs the file open for writing, though nothing is written and the log is left as it
    // is. Nothing found this way sets the file aside.
    std::error_code ec;
    const uintmax_t wal = fs::file_size(path_ + "-wal", ec);
    const bool logged = withLog && !ec && wal > 0;
    close();
    const int rc = logged ? sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr)
                          : sqlite3_open_v2(immutableUri(path_).c_str(), &db_,
                                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return failed;
    sqlite3_extended_result_codes(db_, 1);
    if (logged) {
        sqlite3_busy_timeout(db_, busyMs_);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (exec(db_, "PRAGMA locking_mode=EXCLUSIVE") != SQLITE_OK) return failed;
    }
    readOnly_ = true;
    bool hasTable = false;
    Check check = inspect(hasTable);
    if (check.verdict == Verdict::Ours && hasTable) check = load();
    if (check.verdict != Verdict::Ours) {
        values_.clear();
        return {Verdict::Unwritable, check.why};
    }
    const int code = failed.rc & 0xff;
    if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN)
        return {Verdict::Unwritable, "it is read-only"};
    return {Verdict::Unwritable, failed.why};
}

SqliteStore::Check SqliteStore::load() {
    int skipped = 0;
    int rc = each(db_, "SELECT key, kind, value FROM progress", [&](sqlite3_stmt* q) {
        // Types first: reading a cell as a number or text converts it.
        const int keyType = sqlite3_column_type(q, 0), kindType = sqlite3_column_type(q, 1),
                  valueType = sqlite3_column_type(q, 2);
        const std::string shown =
            "key " + cell(q, 0) + ", kind " + cell(q, 1) + ", value " + cell(q, 2);
        const int64_t kind = sqlite3_column_int64(q, 1);
        const char* problem = nullptr;
        if (keyType != SQLITE_TEXT) {
            problem = "its key is not text";
        } else if (kindType != SQLITE_INTEGER || kind < kInt || kind > kText) {
            problem = "its kind is neither 0 (integer), 1 (float) nor 2 (text)";
        } else if (kind == kInt) {
            const int64_t v = sqlite3_column_int64(q, 2);
            if (valueType != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX)
                problem = "its value is not a 32-bit integer";
            else
                values_.ints[text(q, 0)] = static_cast<int32_t>(v);
        } else if (kind == kText) {
            if (valueType != SQLITE_TEXT)
                problem = "its value is not a text";
            else
                values_.texts[text(q, 0)] = text(q, 2);
        } else {
            const double v = sqlite3_column_double(q, 2);
            if ((valueType != SQLITE_INTEGER && valueType != SQLITE_FLOAT) ||
                (std::isfinite(v) && std::fabs(v) > FLT_MAX))
                problem = "its value is not a float";
            else
                values_.floats[text(q, 0)] = static_cast<float>(v);
        }
        if (problem && ++skipped <= kNamedSkips)
            log_->write("progress store " + path_ + ": skipped a row that is no progress value (" +
                        shown + "): " + problem);
    });
    if (skipped > kNamedSkips)
        log_->write("progress store " + path_ + ": skipped " +
                    std::to_string(skipped - kNamedSkips) + " more rows like those");
    if (rc != SQLITE_OK) {
        values_.clear();
        return verdictFor(rc, "reading its values");
    }
    return {Verdict::Ours, ""};
}

SqliteStore::Check SqliteStore::prepareWrites(bool hasTable) {
    if (oneRowPerKey_) {
        if (Check kept = keepBeforeMigration(); kept.verdict != Verdict::Ours) return kept;
    }
#ifdef __EMSCRIPTEN__
    // In a browser the file lives in memory and the page copies it whole to the browser's
    // database between frames, when no transaction is open: a rollback journal suffices, and
    // WAL's shared-memory file cannot be had there.
    int rc = exec(db_, "PRAGMA journal_mode=DELETE");
#else
    // WAL keeps each committed set safe from a crash or kill without a full sync per write.
    int rc = exec(db_, "PRAGMA journal_mode=WAL");
#endif
    if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return verdictFor(rc, "setting it up");
    if (!hasTable || oneRowPerKey_ || applicationId_ != kApplicationId ||
        layoutVersion_ != kLayoutVersion) {
        // A fresh file, or one of ours from before files were marked: one row per key and
        // kind, as the store keeps them apart, and the mark, in one transaction.
        const std::string rekey = !oneRowPerKey_
                                      ? ""
                                      : "ALTER TABLE progress RENAME TO progress_one_row_per_key;" +
                                            std::string(kTable) +
                                            "INSERT OR IGNORE INTO progress SELECT key, kind, value"
                                            " FROM progress_one_row_per_key WHERE key IS NOT NULL"
                                            " AND kind IS NOT NULL AND value IS NOT NULL;"
                                            "DROP TABLE progress_one_row_per_key;";
        const std::string mark = "BEGIN IMMEDIATE;" + rekey + std::string(kTable) +
                                 "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                 ";PRAGMA user_version=" + std::to_string(kLayoutVersion) +
                                 ";COMMIT;";
        rc = exec(db_, mark.c_str());
        if (rc != SQLITE_OK) {
            Check check = verdictFor(rc, "marking it as ours");
            exec(db_, "ROLLBACK");
            return check;
        }
        applicationId_ = kApplicationId;
        layoutVersion_ = kLayoutVersion;
        oneRowPerKey_ = false;
    }
    rc = sqlite3_prepare_v2(db_,
                            "INSERT OR REPLACE INTO progress(key, kind, value) VALUES(?1, ?2, ?3)",
                            -1, &put_, nullptr);
    if (rc != SQLITE_OK) return verdictFor(rc, "preparing its writes");
    // No checkpoint inside a commit: its sync to disk would stall the frame that wrote.
    // checkpoint() and the checkpointer fold the log back in instead.
    exec(db_, "PRAGMA wal_autocheckpoint=0");
    // Ours: a clean close may fold the WAL back into the file.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    startCheckpointer();
    return {Verdict::Ours, ""};
}

SqliteStore::Check SqliteStore::keepBeforeMigration() {
    // Bringing it up to date rewrites its table where it stands: the store as it was is kept
    // beside it first, its log with it, so an older game (or the player) still has it. The
    // file is copied through the descriptor held open for its lock (see copyOut).
    const std::string aside = asideName(path_, "before-migration");
    const std::string wal = path_ + "-wal";
    std::string error = "it cannot be opened";
    std::error_code ec;
    bool kept = fileFd_ >= 0 && copyOut(fileFd_, aside, error);
    if (kept && fs::file_size(wal, ec) > 0 && !ec) {
        fs::copy_file(wal, aside + "-wal", ec);
        if (ec) {
            error = "its log cannot be copied: " + ec.message();
            fs::remove(aside, ec); // only the part-copy just made
            kept = false;
        }
    }
    if (!kept)
        return {Verdict::Unwritable,
                "it is of an earlier layout, and a copy of it cannot be kept before it is brought "
                "up to date (" +
                    error + ")"};
    log_->write("progress store " + path_ + " is of an earlier layout; kept as it was as " + aside +
                " before bringing it up to date");
    return {Verdict::Ours, ""};
}

int SqliteStore::put(const std::string& key, int kind, double value) {
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(put_, 2, kind);
    if (kind == kInt)
        sqlite3_bind_int(put_, 3, static_cast<int>(value));
    else
        sqlite3_bind_double(put_, 3, value);
    const int rc = sqlite3_step(put_);
    sqlite3_reset(put_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteStore::putText(const std::string& key, const std::string& value) {
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(put_, 2, kText);
    sqlite3_bind_text(put_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(put_);
    sqlite3_reset(put_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SqliteStore::Check SqliteStore::writeAll(const StoreValues& values) {
    int rc = exec(db_, "BEGIN IMMEDIATE");
    for (auto it = values.ints.begin(); rc == SQLITE_OK && it != values.ints.end(); ++it)
        rc = put(it->first, kInt, it->second);
    for (auto it = values.floats.begin(); rc == SQLITE_OK && it != values.floats.end(); ++it)
        if (!std::isnan(it->second)) rc = put(it->first, kFloat, it->second);
    for (auto it = values.texts.begin(); rc == SQLITE_OK && it != values.texts.end(); ++it)
        rc = putText(it->first, it->second);
    if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
    if (rc == SQLITE_OK) return {Verdict::Ours, ""};
    Check check = verdictFor(rc, "writing its values");
    exec(db_, "ROLLBACK");
    return check;
}

void SqliteStore::write(const std::string& key, int kind, double value) {
    if (!put_) return;
    beginHeld();
    wrote(put(key, kind, value));
}

void SqliteStore::writeText(const std::string& key, const std::string& value) {
    if (!put_) return;
    beginHeld();
    wrote(putText(key, value));
}

void SqliteStore::beginHeld() {
    // Should the transaction not open (another connection holds the file past the wait), each
    // write commits on its own instead.
    if (held_ > 0 && !transaction_) transaction_ = exec(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
}

void SqliteStore::wrote(int rc) {
    if (rc != SQLITE_OK) {
        cannotKeep(sqlite3_errmsg(db_));
        return;
    }
    if (!transaction_) committed();
}

void SqliteStore::committed() {
#ifdef __EMSCRIPTEN__
    web::saveWritten();
#endif
    if (++commitsSinceCheckpoint_ >= kCheckpointEvery)
        checkpoint();
    else if (commitsSinceCheckpoint_ % kLookEvery == 0 && !stillAtPath())
        rescue(true);
}

void SqliteStore::cannotKeep(const std::string& why) {
    // Later writes could land without this one, leaving a save that never was: stop here, and
    // keep the session's progress in memory.
    if (transaction_) exec(db_, "ROLLBACK");
    transaction_ = false;
    log_->write("progress store " + path_ + " cannot keep progress (" + why +
                "); from now on progress is kept in memory only");
    close();
    failed();
}

void SqliteStore::holdCommits() {
    ++held_;
}

void SqliteStore::commitHeld() {
    if (held_ == 0 || --held_ > 0 || !transaction_) return;
    transaction_ = false;
    if (exec(db_, "COMMIT") != SQLITE_OK) {
        cannotKeep(sqlite3_errmsg(db_));
        return;
    }
    committed();
}

bool SqliteStore::stillAtPath() const {
    // Unknown without the descriptor; a path that cannot be looked at (a folder's permissions
    // taken away) leaves the store writing where it writes.
    if (fileFd_ < 0) return true;
    struct stat there;
    if (::stat(path_.c_str(), &there) != 0) return errno != ENOENT && errno != ENOTDIR;
    struct stat held;
    return ::fstat(fileFd_, &held) != 0 || sameFile(held, there);
}

void SqliteStore::rescue(bool tellPlayer) {
    // Its folder or the file itself was removed, or it was moved away: every commit since went
    // to a file the next game will not find. Memory holds all of it.
    const std::string name = "progress store " + path_;
    // Whatever is still in the log goes into the file that lost its name (the one moved away
    // is whole again), and the log at the path is left empty for the new file. The close must
    // not fold or delete anything by name: the names are no longer this file's.
    stopCheckpointer();
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    // attach() starts from what the new file holds.
    auto held = std::move(values_);
    std::string why;
    try {
        why = writeAnew(held);
    } catch (const StoreInUse&) {
        why = "another game holds it now";
    }
    values_ = std::move(held);
    if (why.empty()) {
        const size_t values = values_.size();
        log_->write(name + " was removed or replaced while the game ran; all " +
                    std::to_string(values) + " values were written to a new file there");
        if (tellPlayer) warn();
        return;
    }
    close();
    log_->write(name + " was removed or replaced while the game ran and cannot be written anew (" +
                why + "); progress is kept in memory only");
    if (tellPlayer) failed();
}

std::string SqliteStore::writeAnew(const StoreValues& values) {
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    if (ec) return "its folder cannot be made: " + ec.message();
    lock();
    if (lockFd_ < 0 || !isFileAt(lockFd_, path_ + ".lock"))
        return "its lock file cannot be made: " + lockError_;
    // Someone else's now (another game may have started there): left as it is.
    if (fs::exists(fs::symlink_status(path_, ec))) return "another file is there now";
    if (fs::file_size(path_ + "-wal", ec) > 0 && !ec)
        return "the log of the file that went is still at " + path_ + "-wal";
    Check check = attach();
    if (check.verdict == Verdict::Ours) check = writeAll(values);
    return check.verdict == Verdict::Ours ? "" : check.why;
}

void SqliteStore::setInt(const std::string& key, int32_t value) {
    // The file already holds it: every value in memory was read from it or committed to it.
    if (auto it = values_.ints.find(key); it != values_.ints.end() && it->second == value) return;
    Store::setInt(key, value);
    write(key, kInt, value);
}

void SqliteStore::setFloat(const std::string& key, float value) {
    // The same bits: -0 is not 0, and a NaN is never held as written.
    if (auto it = values_.floats.find(key); it != values_.floats.end() &&
                                            std::memcmp(&it->second, &value, sizeof value) == 0 &&
                                            !std::isnan(value))
        return;
    Store::setFloat(key, value);
    // SQLite keeps NaN as NULL, which the table refuses; it is a fault of the caller, not of
    // the store.
    if (std::isnan(value)) {
        log_->write("progress store " + path_ + ": " + key +
                    " is not a number; it is kept in memory only");
        return;
    }
    write(key, kFloat, value);
}

void SqliteStore::setText(const std::string& key, const std::string& value) {
    if (auto it = values_.texts.find(key); it != values_.texts.end() && it->second == value) return;
    Store::setText(key, value);
    writeText(key, value);
}

std::string defaultStorePath() {
    std::string base = userDir("XDG_DATA_HOME", ".local/share");
    return (fs::path(base.empty() ? "." : base) / "monstile" / "progress.db").string();
}

} // namespace mt
