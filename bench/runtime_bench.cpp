// Speed of the runtime's hot spots: the busiest frame of play, a kill among many tweens, a
// frame of coin count-ups, and a write to the store against raw SQLite's.
#include "BusyScene.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/Tween.h"
#include "services/Coin_Control.h"
#include "support/TestGame.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Logic only (no drawing): a frame of the endless stage with its road full.
void BM_BusyAssaultFrame(benchmark::State& state) {
    test::TestGame g(3);
    g.open("Play_limit");
    bench::BusyScene busy(g.world());
    for (int i = 0; i < 300; ++i) {
        busy.feed();
        g.frames(1);
    }
    for (auto _ : state) {
        busy.feed();
        g.frames(1);
    }
    state.counters["monsters"] = busy.marching();
    state.counters["numbers"] = busy.numbers();
}
BENCHMARK(BM_BusyAssaultFrame)->Unit(benchmark::kMicrosecond);

// One kill, and the three tweens of a damage number started again, among `range(0)` other
// damage numbers in the air.
void BM_TweenKill(benchmark::State& state) {
    test::TestGame g(3);
    mt::TweenManager& tweens = g.world().tweens();
    std::vector<mt::GameObject*> objs;
    for (int i = 0; i < state.range(0) + 1; ++i)
        objs.push_back(&g.world().create("number"));
    mt::Color colour;
    auto startOn = [&](mt::GameObject& o) {
        tweens.scaleTo(o, {0.5f, 0.5f, 0.5f}, 1e6f);
        tweens.colorTo(o, colour, {1, 0, 0, 0}, 1e6f);
        tweens.localJump(o, {1, 1, 0}, 0.5f, 1, 1e6f);
    };
    for (auto* o : objs)
        startOn(*o);
    size_t k = 0;
    for (auto _ : state) {
        mt::GameObject& o = *objs[k++ % objs.size()];
        tweens.kill(&o);
        startOn(o);
    }
    state.counters["tweens"] = double(tweens.running());
}
BENCHMARK(BM_TweenKill)->Arg(192)->Arg(768)->Arg(3072);

// A frame of the endless stage while a coin is paid every frame: each payment counts the purse up.
void BM_CoinGainsFrame(benchmark::State& state) {
    test::TestGame g(3);
    g.open("Play_limit");
    g.frames(120);
    auto* coins = g.world().findObjectOfType<game::Coin_Control>();
    for (auto _ : state) {
        if (coins) coins->AddCoins(137);
        g.frames(1);
    }
    state.counters["tweens"] = double(g.world().tweens().running());
}
BENCHMARK(BM_CoinGainsFrame)->Unit(benchmark::kMicrosecond);

// On the disk of the build tree, where a sync costs what it costs for the player's save (a
// temporary directory may live in memory).
std::string tempStore(const char* name) {
    auto dir = std::filesystem::current_path() /
               ("monstile-bench-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return (dir / "progress.db").string();
}

// A set of a changed value through the game's store: committed before it returns.
void BM_StoreWrite(benchmark::State& state) {
    const std::string path = tempStore("store");
    {
        mt::Log log;
        auto store = mt::SqliteStore::open(path, log);
        int32_t v = 0;
        for (auto _ : state)
            store->setInt("Coins", ++v);
    }
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

// The floor: the same write as bare SQLite does it (WAL, synchronous NORMAL, one prepared
// INSERT OR REPLACE per value, auto-checkpoint left on as SQLite ships).
struct RawSqlite {
    explicit RawSqlite(const char* name) : path(tempStore(name)) {
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE progress(key TEXT NOT NULL, kind INTEGER NOT NULL, value NOT "
                     "NULL, PRIMARY KEY(key, kind));",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT OR REPLACE INTO progress(key, kind, value) VALUES(?1, 0, ?2)",
                           -1, &put, nullptr);
    }
    ~RawSqlite() {
        sqlite3_finalize(put);
        sqlite3_close(db);
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    }
    void write() {
        sqlite3_bind_text(put, 1, "Coins", 5, SQLITE_STATIC);
        sqlite3_bind_int(put, 2, ++value);
        sqlite3_step(put);
        sqlite3_reset(put);
    }

    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    int value = 0;
};

void BM_RawSqliteWrite(benchmark::State& state) {
    RawSqlite raw("raw");
    for (auto _ : state)
        raw.write();
}
BENCHMARK(BM_RawSqliteWrite)->Unit(benchmark::kMicrosecond);

// The longest of 3,000 writes in a row, as a frame would feel it: the game's store, then raw
// SQLite with its automatic checkpoint (a sync to disk inside the commit that crosses 1,000
// pages of log).
template <class Write> void worstOf(benchmark::State& state, Write write) {
    std::vector<double> took;
    for (auto _ : state) {
        took.clear();
        for (int i = 0; i < 3000; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            write(i);
            took.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
    }
    std::sort(took.begin(), took.end());
    state.counters["median_ms"] = took[took.size() / 2];
    state.counters["p999_ms"] = took[took.size() * 999 / 1000];
    state.counters["max_ms"] = took.back();
}

void BM_StoreWorstWrite(benchmark::State& state) {
    const std::string path = tempStore("worst");
    {
        mt::Log log;
        auto store = mt::SqliteStore::open(path, log);
        int32_t v = 0;
        worstOf(state, [&](int i) {
            store->setInt("Coins", ++v);
            // A screen change now and then, as play has them.
            if (i % 1500 == 1499) store->checkpoint();
        });
    }
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_StoreWorstWrite)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RawSqliteWorstWrite(benchmark::State& state) {
    RawSqlite raw("rawworst");
    worstOf(state, [&](int) { raw.write(); });
}
BENCHMARK(BM_RawSqliteWorstWrite)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
