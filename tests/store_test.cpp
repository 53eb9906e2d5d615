// The progress store: zero for absent keys, the SQLite file across runs, kills and damage.
#include "platform/Log.h"
#include "platform/Store.h"
#include "services/ProgressKeys.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// How long a test's store waits for a lock that will not be let go: the game's own wait
// would only make the test slower.
constexpr int kShortWait = 100;

namespace fs = std::filesystem;

using test::TempDir;

// Reads in binary so bytes come back unchanged, which the whole-file comparisons below depend on.
// A path that cannot be opened yields an empty string rather than an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The bytes are on their way to the system once the stream closes
// on return, so a store can be opened on the path right after the call.
void writeFile(const std::string& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// One parameter of the suite: the label that ends up in the test's name, and a factory. The
// factory takes the directory and the log because the SQLite store needs both; the memory store
// ignores them.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<mt::Store>(const TempDir&, mt::Log&)> make;
};

// The directory and the log are members, so they outlive the store that each test body holds as a
// local and that was given a reference to the log.
class EveryStore : public ::testing::TestWithParam<StoreKind> {
  protected:
    TempDir dir;
    mt::Log log;
};

TEST_P(EveryStore, AbsentKeysReadZero) {
    auto store = GetParam().make(dir, log);
    EXPECT_EQ(store->getInt("Coins"), 0);
    EXPECT_EQ(store->getFloat("Story_schedule"), 0.0f);
    store->setInt("Coins", 5);
    EXPECT_EQ(store->getInt("coins"), 0); // keys are case-sensitive
    // The int 5 under the same key must not show through as a float: a key of the other kind
    // counts as absent.
    EXPECT_EQ(store->getFloat("Coins"), 0.0f);
}

TEST_P(EveryStore, IntsAndFloatsAreKeptApart) {
    auto store = GetParam().make(dir, log);
    store->setInt("Mixed", 3);
    store->setFloat("Mixed", 2.5f);
    EXPECT_EQ(store->getInt("Mixed"), 3);
    EXPECT_EQ(store->getFloat("Mixed"), 2.5f);
}

TEST_P(EveryStore, TheLastWriteWins) {
    auto store = GetParam().make(dir, log);
    store->setInt("Coins", 100);
    store->setInt("Coins", -40);
    store->setFloat("Story_schedule", 1.5f);
    // Zero is also what an absent key reads as, yet it has to replace the 1.5 here. A store that
    // skipped zeros as defaults would still read 1.5.
    store->setFloat("Story_schedule", 0.0f);
    EXPECT_EQ(store->getInt("Coins"), -40);
    EXPECT_EQ(store->getFloat("Story_schedule"), 0.0f);
}

// The last argument turns each label into the suffix of the test's name, so a label must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Stores, EveryStore,
    ::testing::Values(StoreKind{"memory",
                                [](const TempDir&, mt::Log&) -> std::unique_ptr<mt::Store> {
                                    return std::make_unique<mt::MemoryStore>();
                                }},
                      StoreKind{"sqlite",
                                [](const TempDir& d, mt::Log& log) -> std::unique_ptr<mt::Store> {
                                    return mt::SqliteStore::open(d.file("progress.db"), log);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, AReopenReadsBackWhatWasWritten) {
    TempDir dir;
    mt::Log log;
    const std::string path = dir.file("sub/dir/progress.db");
    {
        // The inner scope destroys this store before the second open. Without it the second open
        // would throw StoreInUse, as OneGamePerSave shows, and nothing would prove that the values
        // came from the file.
        auto store = mt::SqliteStore::open(path, log);
        store->setInt("Coins", INT32_MAX);
        store->setInt("Task3", -1);
        store->setInt("Pass_level", INT32_MIN);
        store->setFloat("Story_schedule", 7.5f);
        // 0.1 has no exact binary form, but a float widened to SQLite's 8-byte REAL and narrowed
        // again is the same float, so the test can compare for equality instead of nearness.
        store->setFloat("Tiny", 0.1f);
        // Both kinds of quote in a key would break SQL text pasted together from it, so this
        // passes only when the key travels as data.
        store->setInt("it's \"quoted\"", 7);
        // A key outside ASCII must come back byte for byte, or the read would look under another
        // key and give 0.
        store->setInt("目前第幾章", 2);
        store->setInt("ItemA", 3);
        store->setInt("ItemA", 2);
        store->setInt("Mixed", 3);
        store->setFloat("Mixed", 2.5f);
    }
    auto store = mt::SqliteStore::open(path, log);
    EXPECT_EQ(store->getInt("Coins"), INT32_MAX);
    EXPECT_EQ(store->getInt("Task3"), -1);
    EXPECT_EQ(store->getInt("Pass_level"), INT32_MIN);
    EXPECT_EQ(store->getFloat("Story_schedule"), 7.5f);
    EXPECT_EQ(store->getFloat("Tiny"), 0.1f);
    EXPECT_EQ(store->getInt("it's \"quoted\""), 7);
    EXPECT_EQ(store->getInt("目前第幾章"), 2);
    EXPECT_EQ(store->getInt("ItemA"), 2);
    EXPECT_EQ(store->getInt("Mixed"), 3);
    EXPECT_EQ(store->getFloat("Mixed"), 2.5f);
    EXPECT_EQ(store->getInt("Absent"), 0);
    // An ordinary write and reopen must be silent: a line in the log stands for something that
    // went wrong with the save.
    EXPECT_TRUE(log.lines().empty());
}

TEST(SqliteStore, AWriteSurvivesAKillRightAfterIt) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    // The store is opened in the child, after the fork, because an SQLite connection must not be
    // carried across one. The parent opens its own once the child is dead.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        mt::Log log;
        auto store = mt::SqliteStore::open(path, log);
        store->setInt("Coins", 1234);
        store->setFloat("Story_schedule", 2.5f);
        // No close, no destructor, no exit handlers: as if the player's phone killed the game.
        raise(SIGKILL);
        // Reached only if the signal could not be raised. The child then exits normally,
        // WIFSIGNALED is false in the parent, and the test fails instead of passing on a clean
        // exit.
        _exit(0);
    }
    int status = 0;
    // Waiting first guarantees that the child is gone, and with it any lock it held on the save,
    // before the parent opens the same path.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    mt::Log log;
    auto store = mt::SqliteStore::open(path, log);
    EXPECT_EQ(store->getInt("Coins"), 1234);
    EXPECT_EQ(store->getFloat("Story_schedule"), 2.5f);
    EXPECT_TRUE(log.lines().empty());
}

// The value another connection reads from the file at `path`, or nothing.
std::optional<int64_t> valueInFile(const std::string& path, const std::string& key, int kind = 0) {
    // Goes round the store's own memory to show what was really committed. The tests' rows use
    // kind 0 for ints and 1 for floats, hence the default of 0.
    sqlite3* db = nullptr;
    std::optional<int64_t> value;
    // Opened read-only so that a look at the file neither creates a missing one nor changes what
    // the test is about to check.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1 AND kind = ?2", -1,
                               &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(q, 2, kind);
            // A missing row leaves the optional empty, which keeps "not in the file" apart from a
            // stored 0. The store's own getInt cannot tell these two.
            if (sqlite3_step(q) == SQLITE_ROW) value = sqlite3_column_int64(q, 0);
        }
        // Finalizing a null statement does nothing, so this line also serves the case where the
        // prepare failed, for instance because there is no such table.
        sqlite3_finalize(q);
    }
    // SQLite can hand out a connection even when opening fails, so the close stands outside the
    // success branch. Closing a null one is harmless.
    sqlite3_close(db);
    return value;
}

TEST(SqliteStore, ASecondConnectionSeesEveryWriteAtOnce) {
    TempDir dir;
    mt::Log log;
    const std::string path = dir.file("progress.db");
    auto writer = mt::SqliteStore::open(path, log);
    writer->setInt("Coins", 42);
    // The writer is still open here, so the value must have been committed by setInt itself and
    // not held back until the store closes.
    EXPECT_EQ(valueInFile(path, "Coins"), 42);
}

std::optional<std::string> textInFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1 AND kind = 2", -1, &q,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW && sqlite3_column_type(q, 0) == SQLITE_TEXT)
                value = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return value;
}

// A text is kept as it was written, beside a number of the same key, and read back whole.
TEST(SqliteStore, TextsAreKeptBesideNumbers) {
    TempDir dir;
    mt::Log log;
    const std::string path = dir.file("progress.db");
    const std::string record = std::string("{\"cells\": [2, 4]}\n") + std::string(5000, 'x');
    {
        auto store = mt::SqliteStore::open(path, log);
        store->setInt("Stage", 7);
        store->setText("Stage", record);
        EXPECT_EQ(textInFile(path, "Stage"), record);
        EXPECT_EQ(store->getText("Absent"), "");
    }
    {
        auto again = mt::SqliteStore::open(path, log);
        EXPECT_EQ(again->getInt("Stage"), 7);
        EXPECT_EQ(again->getText("Stage"), record);
        EXPECT_TRUE(log.lines().empty());
    }
    // A text row holding a number, or a row of a kind this game does not know, is passed over
    // and said so; the rest is read.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(
        db, "INSERT INTO progress VALUES('Odd', 2, 5); INSERT INTO progress VALUES('New', 3, 'x');",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    mt::Log later;
    auto third = mt::SqliteStore::open(path, later);
    EXPECT_EQ(third->getText("Stage"), record);
    EXPECT_EQ(third->getText("Odd"), "");
    ASSERT_EQ(later.lines().size(), 2u);
    EXPECT_NE(later.lines()[0].find("its value is not a text"), std::string::npos)
        << later.lines()[0];
    EXPECT_NE(later.lines()[1].find("its kind is neither"), std::string::npos) << later.lines()[1];
}

// A frame's writes reach the file together at its end, and not before; nested holds wait for
// the outermost.
TEST(SqliteStore, HeldWritesReachTheFileTogether) {
    TempDir dir;
    mt::Log log;
    const std::string path = dir.file("progress.db");
    auto store = mt::SqliteStore::open(path, log);
    store->setInt("Coins", 1);
    store->holdCommits();
    store->setInt("Coins", 2);
    store->holdCommits();
    store->setText("Stage", "after the move");
    store->commitHeld();
    EXPECT_EQ(valueInFile(path, "Coins"), 1) << "an inner hold committed the frame";
    EXPECT_EQ(textInFile(path, "Stage"), std::nullopt);
    EXPECT_EQ(store->getInt("Coins"), 2) << "reads see the frame's writes at once";
    store->commitHeld();
    EXPECT_EQ(valueInFile(path, "Coins"), 2);
    EXPECT_EQ(textInFile(path, "Stage"), "after the move");
    // Outside a hold every set commits at once again.
    store->setInt("Coins", 3);
    EXPECT_EQ(valueInFile(path, "Coins"), 3);
    EXPECT_TRUE(store->saving());
}

// Returns the bytes of a valid SQLite file whose table has the store's table name but other
// columns. The connection is closed before the read so that the file is complete, and the scratch
// file is then removed, leaving the directory to the test.
std::string sqliteWithOtherTable(const TempDir& dir) {
    std::string p = dir.file("other.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE progress(x); INSERT INTO progress VALUES(1);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    std::string bytes = readFile(p);
    fs::remove(p);
    return bytes;
}

// The seed is fixed, so each call gives the same 8192 bytes and a failure can be repeated. The
// unsigned arithmetic wraps by definition, and the top byte is taken because the low bits of such
// a generator repeat after short cycles.
std::string randomBytes() {
    std::string s;
    uint32_t x = 0x12345678;
    for (int i = 0; i < 8192; ++i) {
        x = x * 1664525u + 1013904223u;
        s += static_cast<char>(x >> 24);
    }
    return s;
}

// A case returns the bytes to plant. It gets the row's directory because building an SQLite file
// needs somewhere to put it.
struct DamageCase {
    const char* name;
    std::function<std::string(const TempDir&)> bytes;
};

TEST(SqliteStore, AFileThatIsNoStoreIsKeptAsideAndAFreshOneUsed) {
    const std::vector<DamageCase> cases = {
        {"text", [](const TempDir&) { return std::string("Coins=1200\nItemA=3\n"); }},
        {"random bytes", [](const TempDir&) { return randomBytes(); }},
        {"a database of something else", sqliteWithOtherTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        mt::Log log;
        const std::string path = dir.file("progress.db");
        const std::string bytes = c.bytes(dir);
        writeFile(path, bytes);

        {
            // The scope closes the store, so the directory is examined at rest and the path is
            // free for the second open further down.
            auto store = mt::SqliteStore::open(path, log);
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->getInt("Coins"), 0);
            store->setInt("Coins", 9);
        }
        std::vector<fs::path> aside;
        for (auto& e : dir.entries())
            if (e.filename().string().rfind("progress.db.damaged-", 0) == 0) aside.push_back(e);
        // Exactly one: none would mean the player's file was lost, and more would mean it was
        // copied needlessly. Being an ASSERT, it also guards the `aside[0]` below.
        ASSERT_EQ(aside.size(), 1u);
        // Compared whole, not printed: the bytes are binary.
        EXPECT_TRUE(readFile(aside[0]) == bytes) << "the copy set aside differs from the file";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(aside[0].string()), std::string::npos) << log.lines()[0];

        // The fresh store is a real one: it keeps what is written.
        mt::Log again;
        auto store = mt::SqliteStore::open(path, again);
        EXPECT_EQ(store->getInt("Coins"), 9);
        EXPECT_TRUE(again.lines().empty());
    }
}

// Runs SQL on the file at `path` through a connection of its own.
void execOn(const std::string& path, const std::string& sql) {
    // The file is created if it is missing, so rows can also use this to build a database from
    // nothing. A statement that fails marks the test as failed but does not stop it.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (error ? error : "?");
        // The message is allocated by SQLite and has to go back through its own free function.
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

// Runs `sql` on the file at `path` in a child process that is killed right after, so the
// commits stay in the file's -wal.
void killedAfter(const std::string& path, const std::string& sql) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
}

// Entries of `dir` whose names start with `prefix`, but not SQLite's files beside them (a
// copy's own -wal, -shm or -journal).
std::vector<fs::path> copiesIn(const TempDir& dir, const std::string& prefix) {
    auto besideACopy = [](const std::string& name) {
        return name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    };
    std::vector<fs::path> found;
    for (auto& e : dir.entries())
        if (std::string name = e.filename().string();
            name.rfind(prefix, 0) == 0 && !besideACopy(name))
            found.push_back(e);
    return found;
}

std::string readIfThere(const fs::path& p) {
    return fs::exists(p) ? readFile(p) : "";
}

TEST(SqliteStore, AFileFromTheEarlierOneRowPerKeyLayoutStillOpensAndIsKeptAsItWas) {
    const std::string earlier =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE progress(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL);"
        "INSERT INTO progress VALUES('Coins', 0, 5000);"
        "INSERT INTO progress VALUES('Story_schedule', 1, 3.5);";
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> cases = {
        {"closed", [&](const std::string& p) { execOn(p, earlier); }},
        {"killed, its commits in its log", [&](const std::string& p) { killedAfter(p, earlier); }},
    };
    for (auto& [name, lay] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string path = dir.file("progress.db");
        lay(path);
        const std::string file = readFile(path), wal = readIfThere(path + "-wal");

        mt::Log log;
        {
            auto store = mt::SqliteStore::open(path, log);
            EXPECT_EQ(store->getInt("Coins"), 5000);
            EXPECT_EQ(store->getFloat("Story_schedule"), 3.5f);
            store->setInt("Coins", 4000);
        }
        auto store = mt::SqliteStore::open(path, log);
        EXPECT_EQ(store->getInt("Coins"), 4000);
        for (auto& e : dir.entries())
            EXPECT_EQ(e.filename().string().find("damaged"), std::string::npos);

        // The file as it was, and its log, beside it; once: the second open found it up to date.
        auto kept = copiesIn(dir, "progress.db.before-migration-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(readFile(kept[0]) == file) << "the copy differs from the file";
        EXPECT_TRUE(readIfThere(kept[0].string() + "-wal") == wal) << "its log's copy differs";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(kept[0].string()), std::string::npos) << log.lines()[0];
        // It still opens as the earlier layout did, with what it held.
        EXPECT_EQ(valueInFile(kept[0].string(), "Coins"), 5000);
    }
}

TEST(SqliteStore, DamageTwiceInOneSecondKeepsBothCopies) {
    TempDir dir;
    mt::Log log;
    const std::string path = dir.file("progress.db");
    writeFile(path, "first damaged file");
    // The returned store is a temporary destroyed at the end of this statement. That closes the
    // fresh file and frees the path, so the next lines can damage it and open it again.
    mt::SqliteStore::open(path, log);
    writeFile(path, "second damaged file");
    mt::SqliteStore::open(path, log);
    std::vector<std::string> kept;
    for (auto& e : dir.entries())
        if (e.filename().string().rfind("progress.db.damaged-", 0) == 0)
            kept.push_back(readFile(e));
    // Directory entries come in no fixed order, so the contents are sorted before being compared.
    // Comparing contents also shows that the second copy did not overwrite the first.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

// ---- Failures that must be told, damage that must be set aside, saves that must be left be.

int64_t pragmaOf(const std::string& path, const std::string& name) {
    sqlite3* db = nullptr;
    int64_t v = -1;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, ("PRAGMA " + name).c_str(), -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
        v = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
    return v;
}

// A save the game wrote and closed: Coins and, to fill pages, `fillers` more keys.
void saveWith(const std::string& path, int32_t coins, int fillers = 0) {
    mt::Log log;
    // The store is local and closes on return, so callers may damage, lock or reopen the file
    // without meeting a store that still uses it.
    auto store = mt::SqliteStore::open(path, log);
    store->setInt("Coins", coins);
    for (int i = 0; i < fillers; ++i)
        store->setInt("Filler_key_with_a_long_name_" + std::to_string(i), i);
}

// The page size is two bytes, high one first, at offset 16 of the file: 0x10 0x00 gives 4096.
// 65536 does not fit in two bytes and is stored as 1. The casts keep a byte of 0x80 or more from
// turning negative. The string must hold at least 18 bytes.
int pageSizeOf(const std::string& bytes) {
    int size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    return size == 1 ? 65536 : size;
}

// Overwrites page `page` (counted from 1) of the file with noise.
void scramblePage(const std::string& path, int64_t page) {
    std::string bytes = readFile(path);
    const int size = pageSizeOf(bytes);
    std::string noise = randomBytes();
    // With 4096-byte pages, page 3 covers offsets 8192 to 12287. The modulo repeats the 8192 bytes
    // of noise for larger pages. The page must exist: the 0 that rootPageOf gives for an unknown
    // name would point before the start of the file.
    for (int i = 0; i < size; ++i)
        bytes[static_cast<size_t>((page - 1) * size + i)] =
            noise[static_cast<size_t>(i) % noise.size()];
    writeFile(path, bytes);
}

// Finds the first page of a table or index by name, so a row can damage one of them and leave the
// other whole. Returns 0 if the name is unknown.
int64_t rootPageOf(const std::string& path, const std::string& name) {
    sqlite3* db = nullptr;
    int64_t page = 0;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &q, nullptr);
    sqlite3_bind_text(q, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(q) == SQLITE_ROW) page = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
    return page;
}

// Another program holding the database for itself: exclusive locking mode and a write (one
// that changes no value, so the save's bytes stay as they were).
std::shared_ptr<void> holdExclusively(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    // Setting the mode takes no lock by itself; the write that follows does, and exclusive mode
    // then keeps it after the statement ends. Without the UPDATE the save would still be free to
    // open.
    if (sqlite3_exec(db,
                     "PRAGMA locking_mode=EXCLUSIVE;"
                     "UPDATE progress SET value = value WHERE key = 'Coins';",
                     nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << "cannot take the database: " << (error ? error : "?");
    sqlite3_free(error);
    // The caller holds the lock for as long as it holds this pointer: dropping the last reference
    // closes the connection, which lets the database go.
    return std::shared_ptr<void>(db, [](void* d) { sqlite3_close(static_cast<sqlite3*>(d)); });
}

// Root reads and writes any file, so permissions bite only for a player: a row that needs
// them is checked in a child process that gives root's powers up (to "nobody").
constexpr uid_t kNobody = 65534;
// Does nothing unless the tests run as root. Otherwise the files already belong to the user who
// will open them, and changing the owner would not be allowed.
void giveToPlayer(const fs::path& p) {
    if (geteuid() == 0 && chown(p.c_str(), kNobody, kNobody) != 0)
        ADD_FAILURE() << "cannot give " << p << " away";
}
// Counts the failed checks recorded so far in the running test. asPlayer compares two such counts
// to learn whether its body added one.
int failedParts() {
    const ::testing::TestResult* result =
        ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        failed += result->GetTestPartResult(i).failed();
    return failed;
}
void asPlayer(const std::function<void()>& body) {
    // The child inherits the failures of earlier rows through the fork. Subtracting this count
    // keeps one failed row from making each later child report failure too.
    const int before = failedParts();
    // Text still buffered at the fork would exist in both processes and be printed twice.
    std::fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: once the user id is given up, the process may no longer change its
        // groups. Exit code 3 sets a failure to drop root apart from a failed check, which gives
        // 1. When not run as root there is nothing to give up.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(3);
        // Checks that fail in here are recorded in the child's memory, which the parent cannot
        // see. Their messages reach the reader through stdout, and the verdict through the exit
        // code.
        body();
        std::fflush(stdout);
        // Leaves without returning, so the child neither runs the remaining rows nor destroys the
        // parent's TempDir. Since _exit does not flush stdio, the flush has to come before it.
        _exit(failedParts() > before ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the check as a player failed (status " << status << ")";
}

std::vector<fs::path> damagedCopies(const TempDir& dir) {
    return copiesIn(dir, "progress.db.damaged-");
}

// What is at a path, to tell whether it survived: a file's bytes and its log's, a directory's
// marker file.
std::string contents(const fs::path& p) {
    if (fs::is_directory(p)) return "directory:" + readFile(p / "marker");
    if (fs::is_fifo(p)) return "a FIFO";
    const fs::path wal = p.string() + "-wal";
    const bool logged = fs::is_regular_file(wal) && fs::file_size(wal) > 0;
    return readFile(p) + (logged ? "\nits log:" + readFile(wal) : "");
}

// A save of `kept` coins that the game closed, then `newer` coins committed to its -wal by a
// game killed right after.
void killedAfterWriting(const std::string& path, int32_t kept, int32_t newer) {
    saveWith(path, kept);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        mt::Log log;
        auto store = mt::SqliteStore::open(path, log);
        store->setInt("Coins", newer);
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
}

// A disk with no room left, while it lives: no file of this process grows by a byte (the
// signal that would stop the process is ignored, so the write fails as on a full disk).
std::shared_ptr<void> fullDisk() {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit full = before;
    full.rlim_cur = 0;
    auto signal = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    return std::shared_ptr<void>(nullptr, [before, signal](void*) {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, signal);
    });
}

// What checkOpen demands of a row. SetAside: the old content is kept under another name and a
// fresh file is used. InMemory: the save stays as it was, one failure is told and values live in
// memory. Healthy: the file is used and nothing is logged.
enum class Outcome { SetAside, InMemory, Healthy };

struct DamagedSave {
    const char* name;
    // Lays out what is at the path; what it returns lives until the open has been checked.
    std::function<std::shared_ptr<void>(const std::string& path)> make;
    Outcome outcome;
    // 77 where the save can be read, even if it cannot be written; 0 where the store starts fresh
    // or cannot read the save at all.
    int32_t coins; // what the opened store reads as Coins
    // Set for rows that rest on file permissions, which root would walk straight through.
    bool asPlayer = false;
};

// For rows that need nothing kept alive during the check. Joined with a comma after a call that
// returns void, it lets a one-line lambda both lay out the file and return.
std::shared_ptr<void> none() {
    return nullptr;
}

// `to` maps the old size to the new one. The 300 extra keys make the file several pages long, so a
// cut in the middle removes real content. With 28672 bytes, `n / 2 / 4096 * 4096` gives 12288,
// three whole pages, and `n / 2 + 100` gives 14436, inside the fourth.
std::shared_ptr<void> truncated(const std::string& path, std::function<uintmax_t(uintmax_t)> to) {
    saveWith(path, 77, 300);
    fs::resize_file(path, to(fs::file_size(path)));
    return none();
}

// A save of 77 coins, its file read-only and its directory the player's.
std::shared_ptr<void> readOnlyFile(const std::string& path) {
    saveWith(path, 77);
    fs::path dir = fs::path(path).parent_path();
    giveToPlayer(dir);
    giveToPlayer(path);
    // Comes last, once the save is written and has changed hands. The directory stays writable, so
    // the file's own permissions are the one obstacle in this row.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return none();
}

// The player's directory made read-only after `lay` put the file there.
std::shared_ptr<void> inReadOnlyDirectory(const std::string& path,
                                          const std::function<void()>& lay) {
    // The file has to be laid out and given away first: after the permissions change, an ordinary
    // user could no longer create anything in this directory.
    lay();
    fs::path dir = fs::path(path).parent_path();
    giveToPlayer(dir);
    giveToPlayer(path);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    // The pointer is null, but a shared_ptr made with a deleter still runs it when the last
    // reference goes. It gives the owner write access back, so that the directory can be emptied
    // again. `dir` is captured by value because the local is gone by then.
    return std::shared_ptr<void>(nullptr, [dir](void*) {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    });
}

const char* describe(Outcome o) {
    switch (o) {
    case Outcome::SetAside:
        return "set aside";
    case Outcome::InMemory:
        return "in memory, failure reported";
    case Outcome::Healthy:
        return "opened healthy";
    }
    return "?";
}

void checkOpen(const DamagedSave& row, const TempDir& dir, const std::string& path,
               const std::string& before) {
    mt::Log log;
    int failures = 0;
    {
        auto store = mt::SqliteStore::open(path, log, kShortWait);
        ASSERT_NE(store, nullptr);
        store->onFailure([&] { ++failures; });
        EXPECT_EQ(store->getInt("Coins"), row.coins);
        store->setInt("Coins", 5);
        EXPECT_EQ(store->getInt("Coins"), 5);
        EXPECT_EQ(failures, row.outcome == Outcome::InMemory ? 1 : 0);
        EXPECT_EQ(store->saving(), row.outcome != Outcome::InMemory);
    }
    auto aside = damagedCopies(dir);
    if (row.outcome == Outcome::SetAside) {
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(contents(aside[0]) == before) << "the copy set aside differs from the save";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(aside[0].string()), std::string::npos) << log.lines()[0];
    } else {
        EXPECT_TRUE(aside.empty());
    }
    if (row.outcome == Outcome::InMemory) {
        EXPECT_TRUE(contents(path) == before) << "the save was changed";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
        EXPECT_EQ(log.lines()[0].find("kept as"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("memory"), std::string::npos) << log.lines()[0];
    }
    if (row.outcome == Outcome::Healthy) {
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    }
}

TEST(SqliteStore, EveryKindOfDamagedOrUnwritableSaveHasASoundOutcome) {
    using O = Outcome;
    const std::vector<DamagedSave> rows = {
        {"a healthy save", [](auto& p) { return saveWith(p, 77), none(); }, O::Healthy, 77},
        {"an empty file", [](auto& p) { return writeFile(p, ""), none(); }, O::Healthy, 0},
        {"truncated to 1 byte",
         [](auto& p) { return truncated(p, [](uintmax_t) { return uintmax_t{1}; }); }, O::SetAside,
         0},
        {"truncated to 100 bytes",
         [](auto& p) { return truncated(p, [](uintmax_t) { return uintmax_t{100}; }); },
         O::SetAside, 0},
        {"truncated to a page less one byte",
         [](auto& p) { return truncated(p, [](uintmax_t) { return uintmax_t{4095}; }); },
         O::SetAside, 0},
        {"truncated mid-file on a page boundary",
         [](auto& p) { return truncated(p, [](uintmax_t n) { return n / 2 / 4096 * 4096; }); },
         O::SetAside, 0},
        {"truncated mid-file inside a page",
         [](auto& p) { return truncated(p, [](uintmax_t n) { return n / 2 + 100; }); }, O::SetAside,
         0},
        {"zeroed",
         [](auto& p) {
             saveWith(p, 77, 50);
             writeFile(p, std::string(fs::file_size(p), '\0'));
             return none();
         },
         O::SetAside, 0},
        {"random bytes", [](auto& p) { return writeFile(p, randomBytes()), none(); }, O::SetAside,
         0},
        {"JSON text",
         [](auto& p) { return writeFile(p, "{\"Coins\": 1200, \"ItemA\": 3}\n"), none(); },
         O::SetAside, 0},
        {"a directory",
         [](auto& p) {
             fs::create_directory(p);
             writeFile(p + "/marker", "a directory where the save should be");
             return none();
         },
         O::SetAside, 0},
        {"a FIFO the player may only read",
         [](auto& p) {
             EXPECT_EQ(mkfifo(p.c_str(), 0444), 0);
             giveToPlayer(p);
             giveToPlayer(fs::path(p).parent_path());
             return none();
         },
         O::SetAside, 0, true},
        {"another program's SQLite file",
         [](auto& p) {
             execOn(p, "PRAGMA application_id=1234; CREATE TABLE notes(t);"
                       "INSERT INTO notes VALUES('buy milk');");
             return none();
         },
         O::SetAside, 0},
        {"another program's file with a table like ours",
         [](auto& p) {
             execOn(p, "PRAGMA application_id=305419896;"
                       "CREATE TABLE progress(key TEXT NOT NULL, kind INTEGER NOT NULL,"
                       " value NOT NULL, PRIMARY KEY(key, kind));"
                       "INSERT INTO progress VALUES('Coins', 0, 77);");
             return none();
         },
         O::SetAside, 0},
        {"a store of a newer version of the game",
         [](auto& p) { return saveWith(p, 77), execOn(p, "PRAGMA user_version=2;"), none(); },
         O::SetAside, 0},
        {"our store with a table that is not ours",
         [](auto& p) { return saveWith(p, 77), execOn(p, "CREATE TABLE extra(x);"), none(); },
         O::SetAside, 0},
        {"a damaged index page",
         [](auto& p) {
             saveWith(p, 77, 400);
             scramblePage(p, rootPageOf(p, "sqlite_autoindex_progress_1"));
             return none();
         },
         O::SetAside, 0},
        {"a damaged table page",
         [](auto& p) {
             saveWith(p, 77, 400);
             scramblePage(p, rootPageOf(p, "progress"));
             return none();
         },
         O::SetAside, 0},
        {"locked by another connection in exclusive mode",
         [](auto& p) { return saveWith(p, 77), holdExclusively(p); }, O::InMemory, 0},
        {"a read-only file", readOnlyFile, O::InMemory, 77, true},
        {"a read-only directory",
         [](auto& p) { return inReadOnlyDirectory(p, [&] { saveWith(p, 77); }); }, O::InMemory, 77,
         true},
        {"random bytes in a read-only directory",
         [](auto& p) { return inReadOnlyDirectory(p, [&] { writeFile(p, randomBytes()); }); },
         O::InMemory, 0, true},
        {"a full disk", [](auto& p) { return saveWith(p, 77), fullDisk(); }, O::InMemory, 77},
        {"a full disk, after a kill (the newest coins in its -wal)",
         [](auto& p) { return killedAfterWriting(p, 55, 77), fullDisk(); }, O::InMemory, 77},
        {"a -shm that is a directory, after a kill",
         [](auto& p) {
             killedAfterWriting(p, 55, 77);
             fs::remove(p + "-shm");
             fs::create_directory(p + "-shm");
             return none();
         },
         O::InMemory, 77},
        {"a -shm the player cannot open, after a kill",
         [](auto& p) {
             killedAfterWriting(p, 55, 77);
             for (const char* suffix : {"", "-wal", "-shm"})
                 giveToPlayer(p + suffix);
             giveToPlayer(fs::path(p).parent_path());
             fs::permissions(p + "-shm", fs::perms::none);
             return none();
         },
         O::InMemory, 77, true},
        {"a log with a damaged header in a read-only directory, after a kill",
         [](auto& p) {
             return inReadOnlyDirectory(p, [&] {
                 killedAfterWriting(p, 55, 77);
                 std::string wal = readFile(p + "-wal");
                 wal[0] = static_cast<char>(~wal[0]);
                 writeFile(p + "-wal", wal);
             });
         },
         O::InMemory, 55, true},
        {"a -wal that is a directory",
         [](auto& p) { return saveWith(p, 77), fs::create_directory(p + "-wal"), none(); },
         O::InMemory, 77},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ": " + describe(row.outcome));
        TempDir dir;
        const std::string path = dir.file("progress.db");
        // A player's data directory: the child that gives root's powers up must reach it.
        fs::permissions(dir.file(""),
                        fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec,
                        fs::perm_options::add);
        std::shared_ptr<void> held = row.make(path);
        const std::string before = contents(path);
        if (row.asPlayer)
            asPlayer([&] { checkOpen(row, dir, path, before); });
        else
            checkOpen(row, dir, path, before);
        held.reset();
        // Whatever was there before, what is at the path now opens as a store.
        if (row.outcome != Outcome::InMemory) {
            mt::Log again;
            auto store = mt::SqliteStore::open(path, again);
            EXPECT_EQ(store->getInt("Coins"), 5);
            EXPECT_TRUE(store->saving());
            EXPECT_TRUE(again.lines().empty());
        }
    }
}

TEST(SqliteStore, ALogWithADamagedHeaderIsKeptAsideAndTheFileReadWithoutIt) {
    struct LogDamage {
        const char* name;
        std::function<void(std::string&)> damage; // the -wal's bytes
        bool kept;
    };
    // Four bytes turned over at `at`.
    auto flip = [](size_t at) {
        return [at](std::string& wal) {
            for (size_t i = at; i < at + 4; ++i)
                wal[i] = static_cast<char>(~wal[i]);
        };
    };
    const std::vector<LogDamage> cases = {
        {"none", [](std::string&) {}, false},
        {"its magic", flip(0), true},
        {"its format version", flip(4), true},
        {"its page size", flip(8), true},
        {"its first salt", flip(16), true},
        {"its checksum", flip(24), true},
        {"cut inside its header", [](std::string& wal) { wal.resize(20); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("progress.db");
        killedAfterWriting(path, 55, 77);
        std::string wal = readFile(path + "-wal");
        ASSERT_GT(wal.size(), 32u);
        c.damage(wal);
        writeFile(path + "-wal", wal);

        mt::Log log;
        {
            auto store = mt::SqliteStore::open(path, log);
            // The commits of a damaged log cannot be trusted: the file alone is read.
            EXPECT_EQ(store->getInt("Coins"), c.kept ? 55 : 77);
            EXPECT_TRUE(store->saving());
            store->setInt("Coins", 6);
        }
        auto kept = copiesIn(dir, "progress.db-wal.damaged-");
        ASSERT_EQ(kept.size(), c.kept ? 1u : 0u);
        EXPECT_TRUE(damagedCopies(dir).empty());
        if (c.kept) {
            EXPECT_TRUE(readFile(kept[0]) == wal) << "the log kept aside differs";
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(path + "-wal"), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find(kept[0].string()), std::string::npos) << log.lines()[0];
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        mt::Log again;
        auto store = mt::SqliteStore::open(path, again);
        EXPECT_EQ(store->getInt("Coins"), 6);
        EXPECT_TRUE(again.lines().empty());
    }
}

// What makes the file at a path stop being the one a running game writes to.
struct Loss {
    const char* name;
    std::function<void(const std::string& path)> lose;
};

TEST(SqliteStore, ASaveThatLosesItsFileWhileTheGameRunsIsWrittenAnew) {
    const std::vector<Loss> losses = {
        {"its folder removed",
         [](const std::string& p) { fs::remove_all(fs::path(p).parent_path()); }},
        {"the file deleted", [](const std::string& p) { fs::remove(p); }},
        {"the file moved away", [](const std::string& p) { fs::rename(p, p + ".moved"); }},
    };
    using Held = std::unique_ptr<mt::SqliteStore>;
    const std::vector<std::pair<const char*, std::function<void(Held&)>>> notices = {
        {"at a screen change", [](Held& s) { s->checkpoint(); }},
        {"a few hundred commits on",
         [](Held& s) {
             for (int i = 0; i < mt::SqliteStore::kLookEvery; ++i)
                 s->setInt("Filler", i + 1);
         }},
        {"at the close", [](Held& s) { s.reset(); }},
    };
    for (const auto& loss : losses) {
        for (const auto& [when, notice] : notices) {
            SCOPED_TRACE(std::string(loss.name) + ", noticed " + when);
            TempDir dir;
            mt::Log log;
            const std::string path = dir.file("save/progress.db");
            int failures = 0;
            auto store = mt::SqliteStore::open(path, log);
            store->onFailure([&] { ++failures; });
            store->setInt("Coins", 1);
            store->setFloat("Story_schedule", 2.5f);
            loss.lose(path);
            // Acknowledged, as every write to the file that went was.
            store->setInt("Coins", 2);
            store->setInt("ItemA", 3);
            notice(store);
            if (store) {
                // Told as for a failed write; the new file takes the writes from now on.
                EXPECT_EQ(failures, 1);
                EXPECT_TRUE(store->saving());
                store->setInt("ItemB", 4);
                store.reset();
            } else {
                EXPECT_EQ(failures, 0) << "the game is closing: there is no one to tell";
            }
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];

            mt::Log again;
            auto reopened = mt::SqliteStore::open(path, again);
            EXPECT_EQ(reopened->getInt("Coins"), 2);
            EXPECT_EQ(reopened->getInt("ItemA"), 3);
            EXPECT_EQ(reopened->getFloat("Story_schedule"), 2.5f);
            EXPECT_EQ(reopened->getInt("ItemB"), std::string(when) == "at the close" ? 0 : 4);
            EXPECT_TRUE(again.lines().empty());
        }
    }
}

TEST(SqliteStore, ASaveThatLosesItsFileAndCannotBeWrittenAnewPlaysOnInMemory) {
    // What stands in the way, and whether it is another game's save (left as it is).
    const std::vector<std::pair<Loss, bool>> cases = {
        {{"a file where its folder was",
          [](const std::string& p) {
              const fs::path folder = fs::path(p).parent_path();
              fs::remove_all(folder);
              writeFile(folder.string(), "not a folder");
          }},
         false},
        {{"another game on a new save at its path",
          [](const std::string& p) { fs::remove_all(fs::path(p).parent_path()); }},
         true},
    };
    for (const auto& [loss, another] : cases) {
        SCOPED_TRACE(loss.name);
        TempDir dir;
        mt::Log log;
        const std::string path = dir.file("save/progress.db");
        int failures = 0;
        auto store = mt::SqliteStore::open(path, log);
        store->onFailure([&] { ++failures; });
        store->setInt("Coins", 1);
        loss.lose(path);
        std::unique_ptr<mt::SqliteStore> other;
        mt::Log otherLog;
        if (another) {
            other = mt::SqliteStore::open(path, otherLog);
            other->setInt("Coins", 70);
        }
        store->setInt("Coins", 2);
        store->checkpoint();
        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(store->saving());
        store->setInt("ItemA", 3);
        EXPECT_EQ(store->getInt("Coins"), 2);
        EXPECT_EQ(store->getInt("ItemA"), 3);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("memory"), std::string::npos) << log.lines()[0];
        store.reset();
        if (another) {
            EXPECT_EQ(valueInFile(path, "Coins"), 70);
        }
    }
}

TEST(SqliteStore, AWriteThatCannotBeCommittedIsToldOnceAndKeptInMemory) {
    TempDir dir;
    mt::Log log;
    const std::string path = dir.file("progress.db");
    auto store = mt::SqliteStore::open(path, log, kShortWait);
    int failures = 0;
    store->onFailure([&] { ++failures; });
    store->setInt("Coins", 1);
    EXPECT_TRUE(store->saving());

    // Another connection keeps a write transaction open for longer than a write waits.
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("Coins", 2);
    store->setFloat("Story_schedule", 1.5f);
    store->setInt("ItemA", 3);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(store->getInt("Coins"), 2);
    EXPECT_EQ(store->getFloat("Story_schedule"), 1.5f);
    EXPECT_EQ(store->getInt("ItemA"), 3);
    EXPECT_FALSE(store->saving());
    EXPECT_EQ(failures, 1);
    int late = 0;
    store->onFailure([&] { ++late; });
    EXPECT_EQ(late, 1) << "a listener added after the failure hears of it at once";
    store->setInt("Coins", 4);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(late, 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("database is locked"), std::string::npos) << log.lines()[0];
    // What was committed before the failure is in the file, nothing after it.
    EXPECT_EQ(valueInFile(path, "Coins"), 1);
    EXPECT_EQ(valueInFile(path, "ItemA"), std::nullopt);
}

TEST(SqliteStore, AWriteWaitsForABrieflyLockedDatabase) {
    TempDir dir;
    mt::Log log;
    const std::string path = dir.file("progress.db");
    auto store = mt::SqliteStore::open(path, log);
    int failures = 0;
    store->onFailure([&] { ++failures; });
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Holds the lock for 300 ms, which must stay shorter than the time a write waits. The setInt
    // below blocks on the test's thread meanwhile and goes through once COMMIT frees the database.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    store->setInt("Coins", 3);
    // Joined before the connection is closed, because the thread is still using it until its
    // COMMIT returns.
    release.join();
    sqlite3_close(other);
    EXPECT_TRUE(store->saving());
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(log.lines().empty());
    // Reading the file tells a write that waited from one that quietly fell back to memory.
    EXPECT_EQ(valueInFile(path, "Coins"), 3);
}

TEST(SqliteStore, AMemoryStoreNeverFails) {
    mt::MemoryStore store;
    int failures = 0;
    store.onFailure([&] { ++failures; });
    store.setInt("Coins", 1);
    store.setFloat("Story_schedule", 2.0f);
    // saving() tells whether writing has failed, not whether values reach a disk, so a store that
    // has no file still answers true.
    EXPECT_TRUE(store.saving());
    EXPECT_EQ(failures, 0);
}

TEST(SqliteStore, RowsThatAreNoProgressValuesAreSkippedAndLogged) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    // A table without the NOT NULLs, as a hand edit or another tool could leave it.
    execOn(path, "CREATE TABLE progress(key TEXT, kind INTEGER, value, PRIMARY KEY(key, kind));"
                 "INSERT INTO progress VALUES('Coins', 0, 12);"
                 "INSERT INTO progress VALUES('Story_schedule', 1, 2.5);"
                 "INSERT INTO progress VALUES('Whole', 1, 3);");
    // Each entry breaks one rule. For the ranges: 5000000000 is above 2147483647, the largest
    // 32-bit int, and 1e300 is far above a float's limit of about 3.4e38.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"a NULL key", "NULL, 0, 5"},
        {"a key that is not text", "x'4b31', 0, 5"},
        {"an unknown kind", "'Kind2', 2, 5"},
        {"a NULL kind", "'KindNull', NULL, 5"},
        {"a kind that is text", "'KindText', 'int', 5"},
        {"an int that is text", "'IntText', 0, 'many'"},
        {"an int with a fraction", "'IntReal', 0, 1.5"},
        {"an int past 32 bits", "'IntBig', 0, 5000000000"},
        {"a NULL int", "'IntNull', 0, NULL"},
        {"a float that is text", "'FloatText', 1, 'x'"},
        {"a float past a float's range", "'FloatHuge', 1, 1e300"},
        {"a float that is a blob", "'FloatBlob', 1, x'00'"},
    };
    for (auto& [name, values] : bad)
        execOn(path, std::string("INSERT INTO progress VALUES(") + values + ");");

    mt::Log log;
    auto store = mt::SqliteStore::open(path, log);
    int failures = 0;
    store->onFailure([&] { ++failures; });
    EXPECT_EQ(store->getInt("Coins"), 12);
    EXPECT_EQ(store->getFloat("Story_schedule"), 2.5f);
    EXPECT_EQ(store->getFloat("Whole"), 3.0f);
    // The good rows are one int, Coins, and two floats, Story_schedule and Whole. None of the bad
    // rows may appear in either map.
    EXPECT_EQ(store->ints().size(), 1u);
    EXPECT_EQ(store->floats().size(), 2u);
    // One line per skipped row, twelve here; a single summary line would fail.
    EXPECT_EQ(log.lines().size(), bad.size());
    for (auto& line : log.lines())
        EXPECT_NE(line.find(path), std::string::npos) << line;
    // Such rows are no damage: the store goes on saving, and keeps them in the file.
    EXPECT_TRUE(store->saving());
    EXPECT_EQ(failures, 0);
    store->setInt("Coins", 13);
    EXPECT_EQ(valueInFile(path, "Coins"), 13);
    // The unknown kind 2 is asked for explicitly. The row must still be there after the store has
    // written to the same table.
    EXPECT_EQ(valueInFile(path, "Kind2", 2), 5);
    EXPECT_TRUE(damagedCopies(dir).empty());
}

TEST(SqliteStore, ItsFilesAreMarkedAsOurs) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> cases = {
        {"no file yet", [](const std::string&) {}},
        {"an empty file", [](const std::string& p) { writeFile(p, ""); }},
        {"a store from before the mark",
         [](const std::string& p) {
             execOn(p, "PRAGMA journal_mode=WAL;"
                       "CREATE TABLE progress(key TEXT NOT NULL, kind INTEGER NOT NULL,"
                       " value NOT NULL, PRIMARY KEY(key, kind));"
                       "INSERT INTO progress VALUES('Story_schedule', 1, 4.5);");
         }},
    };
    for (auto& [name, lay] : cases) {
        // The three starting points must end alike: a marked file that opens again without a word.
        SCOPED_TRACE(name);
        TempDir dir;
        mt::Log log;
        const std::string path = dir.file("progress.db");
        lay(path);
        // Declared outside the scope so that the value read on the first open can be judged after
        // the store has closed.
        float schedule = 0;
        {
            auto store = mt::SqliteStore::open(path, log);
            schedule = store->getFloat("Story_schedule");
            store->setInt("Coins", 8);
        }
        EXPECT_EQ(pragmaOf(path, "application_id"), mt::SqliteStore::kApplicationId);
        EXPECT_EQ(pragmaOf(path, "user_version"), mt::SqliteStore::kLayoutVersion);
        // Making one side a std::string compares the text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(schedule, name == std::string("a store from before the mark") ? 4.5f : 0.0f);
        // The same log serves both opens, so the check for silence covers the marking as well as
        // the return to a marked file.
        auto store = mt::SqliteStore::open(path, log);
        EXPECT_EQ(store->getInt("Coins"), 8);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_TRUE(damagedCopies(dir).empty());
    }
}

TEST(SqliteStore, OneGamePerSave) {
    TempDir dir;
    mt::Log log;
    const std::string path = dir.file("progress.db");
    auto first = mt::SqliteStore::open(path, log);
    first->setInt("Coins", 6);
    try {
        // `first` is still alive, so this must throw. Were it to return, the next line would
        // record the failure.
        mt::SqliteStore::open(path, log);
        ADD_FAILURE() << "a second store opened on the same save";
    } catch (const mt::StoreInUse& e) {
        EXPECT_EQ(e.path(), path);
    }
    // Another save beside it is another game's.
    auto other = mt::SqliteStore::open(dir.file("other.db"), log);
    EXPECT_TRUE(other->saving());
    // Destroying the first store gives up its claim on the path; the same open that was refused
    // above then succeeds and finds the 6.
    first.reset();
    auto second = mt::SqliteStore::open(path, log);
    EXPECT_EQ(second->getInt("Coins"), 6);
    EXPECT_TRUE(second->saving());
    // A refused open is told by the exception alone: no log line, and the save in use is not
    // mistaken for a damaged one.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(damagedCopies(dir).empty());
}

TEST(SqliteStore, OneGamePerSaveWhateverNameItIsOpenedBy) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&, const fs::path&)>>>
        aliases = {
            {"a symbolic link", [](auto& to, auto& alias) { fs::create_symlink(to, alias); }},
            {"a hard link", [](auto& to, auto& alias) { fs::create_hard_link(to, alias); }},
        };
    for (auto& [name, link] : aliases) {
        SCOPED_TRACE(name);
        TempDir dir;
        mt::Log log;
        const std::string path = dir.file("progress.db"), alias = dir.file("alias.db");
        auto first = mt::SqliteStore::open(path, log);
        first->setInt("Coins", 6);
        link(path, alias);
        try {
            mt::SqliteStore::open(alias, log);
            ADD_FAILURE() << "a second store opened on the same save through " << name;
        } catch (const mt::StoreInUse& e) {
            EXPECT_EQ(e.path(), alias);
        }
        first.reset();
        auto second = mt::SqliteStore::open(alias, log);
        EXPECT_EQ(second->getInt("Coins"), 6);
        EXPECT_TRUE(second->saving());
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(SqliteStore, AnIntAndAFloatUnderOneKeyBothSurviveInAnEarlierOneRowPerKeyStore) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    execOn(path,
           "PRAGMA journal_mode=WAL;"
           "CREATE TABLE progress(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL);"
           "INSERT INTO progress VALUES('Coins', 0, 5000);");
    mt::Log log;
    {
        auto store = mt::SqliteStore::open(path, log);
        store->setInt("Mixed", 3);
        store->setFloat("Mixed", 2.5f);
    }
    auto store = mt::SqliteStore::open(path, log);
    EXPECT_EQ(store->getInt("Coins"), 5000);
    EXPECT_EQ(store->getInt("Mixed"), 3);
    EXPECT_EQ(store->getFloat("Mixed"), 2.5f);
    EXPECT_EQ(log.lines().size(), 1u) << "only the copy kept before migrating is logged";
}

// Commits that other connections have made since `db` last looked.
class CommitWatch {
  public:
    // Reads the counter once at the start, so commits made before the watch began are not reported
    // by the first call.
    explicit CommitWatch(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        last_ = version();
    }
    ~CommitWatch() { sqlite3_close(db_); }
    // Whether anything was committed since the last call.
    bool committed() {
        int64_t now = version();
        // A version that cannot be read is -1, so two failed reads in a row look like no change.
        // Asking also resets the watch: each commit is reported to one call only.
        bool changed = now != last_;
        last_ = now;
        return changed;
    }

  private:
    int64_t version() {
        sqlite3_stmt* q = nullptr;
        int64_t v = -1;
        // data_version moves when another connection commits, and its values can be compared only
        // within one connection. That is why the watch keeps its own connection open throughout.
        if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW)
            v = sqlite3_column_int64(q, 0);
        sqlite3_finalize(q);
        return v;
    }
    sqlite3* db_ = nullptr;
    int64_t last_ = 0;
};

TEST(SqliteStore, OnlyAChangedValueIsWritten) {
    TempDir dir;
    mt::Log log;
    const std::string path = dir.file("progress.db");
    saveWith(path, 7);
    auto store = mt::SqliteStore::open(path, log);
    // Started after the store is open, so that anything the opening itself commits is not charged
    // to the first case.
    CommitWatch watch(path);
    struct SetCase {
        const char* name;
        std::function<void()> set;
        bool commits;
    };
    const float nan = std::nanf("");
    // The cases run in this order on one store and build on each other: "the same again" means
    // something only after "a new value" has written the 8.
    const std::vector<SetCase> cases = {
        {"the value read from the file", [&] { store->setInt("Coins", 7); }, false},
        {"a new value", [&] { store->setInt("Coins", 8); }, true},
        {"the same again", [&] { store->setInt("Coins", 8); }, false},
        {"a new key at zero, which reads as zero", [&] { store->setInt("Fresh", 0); }, true},
        {"an int of a key that holds a float", [&] { store->setFloat("Coins", 8); }, true},
        {"the float again", [&] { store->setFloat("Coins", 8); }, false},
        {"minus zero after zero",
         [&] {
             store->setFloat("Zero", 0.0f);
             // Swallows the commit of the plain zero, so the result speaks for the minus zero
             // alone. The two compare equal with ==, so the store has to tell them apart some
             // other way, and the sign must survive the reopen.
             watch.committed();
             store->setFloat("Zero", -0.0f);
         },
         true},
        {"not a number, twice",
         [&] {
             // NaN differs from itself, so a plain "has it changed" test would write it each time.
             // The row expects no commit from either call.
             store->setFloat("Nan", nan);
             store->setFloat("Nan", nan);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(watch.committed(), c.commits);
    }
    // The store must go before the path is opened again, since two on one save are refused.
    store.reset();
    auto again = mt::SqliteStore::open(path, log);
    EXPECT_EQ(again->getInt("Coins"), 8);
    EXPECT_EQ(again->getFloat("Coins"), 8.0f);
    // -0.0f == 0.0f is true, so the sign bit is what shows that the minus was stored.
    EXPECT_TRUE(std::signbit(again->getFloat("Zero")));
}

// The value the database file itself holds, without its write-ahead log.
std::optional<int64_t> valueInMainFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int64_t> value;
    // immutable=1 tells SQLite that nothing will change the file, so it looks at neither locks nor
    // the write-ahead log and sees only what a checkpoint has moved over. The path goes in
    // unescaped, so it must hold no '?', '#' or '%'.
    const std::string uri = "file:" + path + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        // Fails when the table itself is still only in the log, as for a new save. That too comes
        // back as nothing, and the waiting loop simply asks again with a new connection.
        if (sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1 AND kind = 0", -1, &q,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW) value = sqlite3_column_int64(q, 0);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return value;
}

TEST(SqliteStore, TheLogIsFoldedIntoTheFileAtAScreenChangeAndAfterManyCommits) {
    struct FoldCase {
        const char* name;
        std::function<void(mt::SqliteStore&)> after; // what follows the write of "Probe"
    };
    const std::vector<FoldCase> cases = {
        {"a checkpoint, as a screen change asks", [](mt::SqliteStore& s) { s.checkpoint(); }},
        {"many commits on one screen",
         [](mt::SqliteStore& s) {
             // The value grows with `i` because an unchanged value is not written and so would not
             // count as a commit. Together with "Probe" this makes one commit more than
             // kCheckpointEvery.
             for (int i = 0; i < mt::SqliteStore::kCheckpointEvery; ++i)
                 s.setInt("Filler", i + 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        mt::Log log;
        const std::string path = dir.file("progress.db");
        auto store = mt::SqliteStore::open(path, log);
        store->setInt("Probe", 5);
        // Committed to the log; the file itself waits for a checkpoint, which no commit runs.
        EXPECT_EQ(valueInFile(path, "Probe"), 5);
        EXPECT_EQ(valueInMainFile(path, "Probe"), std::nullopt);
        c.after(*store);
        // The checkpoint runs on a thread of its own; the test waits for it, however slow.
        for (int i = 0; i < 2000 && !valueInMainFile(path, "Probe"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(valueInMainFile(path, "Probe"), 5);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(StoreKeys, ComposedKeysAreDistinct) {
    // The number goes in as plain decimal digits, with its sign and without padding: -1 gives
    // "Story_Altes-1". The suffix is optional.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {game::key("Monster", 3, "_level"), "Monster3_level"},
        {game::key("Stars_", 3), "Stars_3"},
        {game::key("Task", 1), "Task1"},
        {game::key("Task", 10), "Task10"},
        {game::key("Stars_", 0), "Stars_0"},
        {game::key("cloud_IsFirst_", 6), "cloud_IsFirst_6"},
        {game::key("MonsterUnlock_", 15), "MonsterUnlock_15"},
        {game::key("Story_Altes", -1), "Story_Altes-1"},
    };
    for (auto& [made, want] : cases)
        EXPECT_EQ(made, want);

    // The same rule seen through a store: writing Task1 must not answer for Task10, nor
    // Monster3_level for Stars_3, though they share a prefix or a number.
    mt::MemoryStore store;
    store.setInt(game::key("Monster", 3, "_level"), 7);
    store.setInt(game::key("Task", 1), 4);
    EXPECT_EQ(store.getInt(game::key("Stars_", 3)), 0);
    EXPECT_EQ(store.getInt(game::key("Task", 10)), 0);
}

} // namespace
