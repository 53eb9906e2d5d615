// The progress store: zero for absent keys, the SQLite file across runs, kills and damage.
#include "platform/Log.h"
#include "platform/Store.h"
#include "services/ProgressKeys.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A directory of its own for each test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "monstile-store-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::vector<fs::path> entries() const {
        return {fs::directory_iterator(path_), fs::directory_iterator()};
    }

  private:
    fs::path path_;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<mt::Store>(const TempDir&, mt::Log&)> make;
};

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
    store->setFloat("Story_schedule", 0.0f);
    EXPECT_EQ(store->getInt("Coins"), -40);
    EXPECT_EQ(store->getFloat("Story_schedule"), 0.0f);
}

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
        auto store = mt::SqliteStore::open(path, log);
        store->setInt("Coins", INT32_MAX);
        store->setInt("Task3", -1);
        store->setInt("Pass_level", INT32_MIN);
        store->setFloat("Story_schedule", 7.5f);
        store->setFloat("Tiny", 0.1f);
        store->setInt("it's \"quoted\"", 7);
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
    EXPECT_TRUE(log.lines().empty());
}

TEST(SqliteStore, AWriteSurvivesAKillRightAfterIt) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        mt::Log log;
        auto store = mt::SqliteStore::open(path, log);
        store->setInt("Coins", 1234);
        store->setFloat("Story_schedule", 2.5f);
        // No close, no destructor, no exit handlers: as if the player's phone killed the game.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    mt::Log log;
    auto store = mt::SqliteStore::open(path, log);
    EXPECT_EQ(store->getInt("Coins"), 1234);
    EXPECT_EQ(store->getFloat("Story_schedule"), 2.5f);
    EXPECT_TRUE(log.lines().empty());
}

TEST(SqliteStore, ASecondConnectionSeesEveryWriteAtOnce) {
    TempDir dir;
    mt::Log log;
    const std::string path = dir.file("progress.db");
    auto writer = mt::SqliteStore::open(path, log);
    writer->setInt("Coins", 42);
    auto reader = mt::SqliteStore::open(path, log);
    EXPECT_EQ(reader->getInt("Coins"), 42);
}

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

std::string randomBytes() {
    std::string s;
    uint32_t x = 0x12345678;
    for (int i = 0; i < 8192; ++i) {
        x = x * 1664525u + 1013904223u;
        s += static_cast<char>(x >> 24);
    }
    return s;
}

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
            auto store = mt::SqliteStore::open(path, log);
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->getInt("Coins"), 0);
            store->setInt("Coins", 9);
        }
        std::vector<fs::path> aside;
        for (auto& e : dir.entries())
            if (e.filename().string().rfind("progress.db.damaged-", 0) == 0) aside.push_back(e);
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

TEST(SqliteStore, AFileFromTheEarlierOneRowPerKeyLayoutStillOpens) {
    TempDir dir;
    const std::string path = dir.file("progress.db");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE progress(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL);"
        "INSERT INTO progress VALUES('Coins', 0, 5000);"
        "INSERT INTO progress VALUES('Story_schedule', 1, 3.5);",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);

    mt::Log log;
    {
        auto store = mt::SqliteStore::open(path, log);
        EXPECT_EQ(store->getInt("Coins"), 5000);
        EXPECT_EQ(store->getFloat("Story_schedule"), 3.5f);
        store->setInt("Coins", 4000);
    }
    auto store = mt::SqliteStore::open(path, log);
    EXPECT_EQ(store->getInt("Coins"), 4000);
    EXPECT_TRUE(log.lines().empty());
    for (auto& e : dir.entries())
        EXPECT_EQ(e.filename().string().find("damaged"), std::string::npos);
}

TEST(SqliteStore, DamageTwiceInOneSecondKeepsBothCopies) {
    TempDir dir;
    mt::Log log;
    const std::string path = dir.file("progress.db");
    writeFile(path, "first damaged file");
    mt::SqliteStore::open(path, log);
    writeFile(path, "second damaged file");
    mt::SqliteStore::open(path, log);
    std::vector<std::string> kept;
    for (auto& e : dir.entries())
        if (e.filename().string().rfind("progress.db.damaged-", 0) == 0)
            kept.push_back(readFile(e));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

TEST(StoreKeys, ComposedKeysAreDistinct) {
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

    mt::MemoryStore store;
    store.setInt(game::key("Monster", 3, "_level"), 7);
    store.setInt(game::key("Task", 1), 4);
    EXPECT_EQ(store.getInt(game::key("Stars_", 3)), 0);
    EXPECT_EQ(store.getInt(game::key("Task", 10)), 0);
}

} // namespace
