// Steady frames allocate nothing, on any screen, and neither does a write to the store: every
// operator new of this binary counts, and so does every block SQLite takes from the heap.
#include "platform/Log.h"
#include "platform/Store.h"
#include "support/PlayBoard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t n, std::align_val_t a) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    std::size_t align = static_cast<std::size_t>(a);
    std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}

// Counts the allocations of the frames run inside it.
long allocationsOf(test::TestGame& g, int frames) {
    allocations = 0;
    counting = true;
    g.frames(frames);
    counting = false;
    return allocations.load();
}

TEST(Allocation, ASteadyFrameOfThePlayScreenAllocatesNothing) {
    test::PlayBoard p({{"Stars", 24}});
    p.setTiles({2, 2, 4, 0, 0, 8, 0, 0, 0, 0, 16, 0, 4, 0, 0, 2});
    p.swipe(test::Dir::Right);
    // Long enough for every slide, pop, merge effect, march, strike and fade to end.
    p.g.seconds(4);
    EXPECT_EQ(allocationsOf(p.g, 120), 0);
}

// Blows, numbers, sparks, marches and flying coins all come from pools: once a round of them
// has grown the pools, a second round in flight allocates nothing, frame after frame.
TEST(Allocation, EffectsInFlightAllocateNothingOnceTheirPoolsHaveGrown) {
    test::PlayBoard p({{"Stars", 24}}, "Play_5");
    const test::Tiles round = {2, 2, 4, 4, 0, 0, 0, 0, 8, 8, 0, 0, 2, 2, 0, 0};
    p.setTiles(round);
    p.swipe(test::Dir::Right);
    p.g.seconds(2);
    p.setTiles(round);
    p.swipe(test::Dir::Right);
    // The move itself may allocate (its spawn's task); what follows is the effects' flight.
    p.g.frames(8);
    EXPECT_EQ(allocationsOf(p.g, 70), 0);
}

TEST(Allocation, ASteadyFrameOfEveryScreenAllocatesNothing) {
    struct ScreenCase {
        const char* screen;
        float settle; // seconds for the screen's opening moves to end
        int frames;
    };
    const std::vector<ScreenCase> cases = {
        // The logo moves on by itself: counted while the eggs hop.
        {"Logo", 0.5f, 30},
        // The prompt's blink begins as the intro ends, at 3 s.
        {"Title", 3.5f, 120},
        {"Main", 4, 120},
        // The picture fades in for two seconds, the line types for three.
        {"Story", 6, 120},
        {"Play_0", 4, 120},
        {"Play_12", 4, 120},
        {"Play_limit", 4, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        test::TestGame g;
        g.open(c.screen);
        g.seconds(c.settle);
        EXPECT_EQ(allocationsOf(g, c.frames), 0);
    }
}

TEST(Allocation, AWriteToTheStoreAllocatesNothing) {
    test::TempDir dir;
    {
        mt::Log log;
        auto store = mt::SqliteStore::open(dir.file("progress.db"), log);
        ASSERT_TRUE(store->saving());
        // Keys as the game composes them, short and past the short-string size.
        const std::string keys[] = {"Coins", "MonsterUnlock_15", "Story_schedule_chapter"};
        for (const auto& k : keys) {
            store->setInt(k, 1);
            store->setFloat(k, 1);
        }
        allocations = 0;
        const unsigned long long heap = mt::SqliteStore::heapAllocations();
        counting = true;
        for (int i = 2; i < 100; ++i)
            for (const auto& k : keys) {
                store->setInt(k, i);
                store->setFloat(k, float(i) / 2);
            }
        counting = false;
        EXPECT_EQ(allocations.load(), 0);
        EXPECT_EQ(mt::SqliteStore::heapAllocations(), heap);
        // The count sees SQLite's blocks: a large one comes from the heap.
        sqlite3_free(sqlite3_malloc(1 << 20));
        EXPECT_GT(mt::SqliteStore::heapAllocations(), heap);
        EXPECT_EQ(store->getInt(keys[2]), 99);
    }
}

TEST(Allocation, TheCounterSeesAScreenBeingBuilt) {
    // Without this the test above could pass with a counter that never counts.
    test::TestGame g;
    counting = true;
    allocations = 0;
    g.open("Play_limit");
    counting = false;
    EXPECT_GT(allocations.load(), 0);
}

} // namespace

void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return allocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return allocateAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
