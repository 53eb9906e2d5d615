// A steady frame of the play screen allocates nothing: every operator new of this binary counts.
#include "support/PlayBoard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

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
