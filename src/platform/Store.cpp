#include "platform/Store.h"

#include "platform/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace mt {

namespace fs = std::filesystem;

namespace {
constexpr int kInt = 0;
constexpr int kFloat = 1;
} // namespace

int32_t Store::getInt(const std::string& key) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? 0 : it->second;
}

float Store::getFloat(const std::string& key) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? 0.0f : it->second;
}

void Store::setInt(const std::string& key, int32_t value) {
    ints_[key] = value;
}
void Store::setFloat(const std::string& key, float value) {
    floats_[key] = value;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, Log& log) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::unique_ptr<SqliteStore> store(new SqliteStore);
    if (store->openFile(path) && store->load()) return store;
    store->close();

    // Keep the damaged file (and its journal) for the player; never delete their data.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::string base = path + ".damaged-" + std::to_string(stamp), aside = base;
    // A second damage within the same second must not replace the first copy.
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
    log.write("progress store " + path + " is damaged; kept as " + aside +
              " and starting with a fresh store");

    store.reset(new SqliteStore);
    if (store->openFile(path) && store->load()) return store;
    log.write("progress store " + path + " cannot be created; progress is kept in memory only");
    store->close();
    return store;
}

SqliteStore::~SqliteStore() {
    close();
}

void SqliteStore::close() {
    if (put_) sqlite3_finalize(put_);
    if (db_) sqlite3_close(db_);
    put_ = nullptr;
    db_ = nullptr;
}

bool SqliteStore::openFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return false;
    // The table and the statement come first: a file that is not a store fails on them before
    // anything has changed it. One row per key and kind, as the store keeps them apart.
    const char* table = "CREATE TABLE IF NOT EXISTS progress("
                        " key TEXT NOT NULL, kind INTEGER NOT NULL, value NOT NULL,"
                        " PRIMARY KEY(key, kind));";
    if (sqlite3_exec(db_, table, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (sqlite3_prepare_v2(db_,
                           "INSERT OR REPLACE INTO progress(key, kind, value) VALUES(?1, ?2, ?3)",
                           -1, &put_, nullptr) != SQLITE_OK)
        return false;
    // WAL keeps each committed set safe from a crash or kill without a full sync per write.
    return sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr,
                        nullptr, nullptr) == SQLITE_OK;
}

bool SqliteStore::load() {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM progress", -1, &q, nullptr) !=
        SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        if (sqlite3_column_int(q, 1) == kFloat)
            floats_[key] = static_cast<float>(sqlite3_column_double(q, 2));
        else
            ints_[key] = sqlite3_column_int(q, 2);
    }
    sqlite3_finalize(q);
    return rc == SQLITE_DONE;
}

void SqliteStore::write(const std::string& key, int kind, double value) {
    if (!put_) return;
    sqlite3_bind_text(put_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(put_, 2, kind);
    if (kind == kInt)
        sqlite3_bind_int(put_, 3, static_cast<int>(value));
    else
        sqlite3_bind_double(put_, 3, value);
    sqlite3_step(put_);
    sqlite3_reset(put_);
}

void SqliteStore::setInt(const std::string& key, int32_t value) {
    Store::setInt(key, value);
    write(key, kInt, value);
}

void SqliteStore::setFloat(const std::string& key, float value) {
    Store::setFloat(key, value);
    write(key, kFloat, value);
}

std::string defaultStorePath() {
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = ".";
    return (base / "monstile" / "progress.db").string();
}

} // namespace mt
