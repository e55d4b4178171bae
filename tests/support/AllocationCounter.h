// Counts heap allocations made through operator new, for the tests that
// check a frame or a physics step allocates nothing. It replaces the global
// operator new and delete, so exactly one source file of a test binary
// includes it.
//
//   allocation_counter::Counting counting;
//   ... the work ...
//   EXPECT_EQ(counting.allocations(), 0);
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace allocation_counter {

inline std::atomic<bool> armed{false};
inline std::atomic<long> made{0};

// Counts the allocations made while it lives.
class Counting {
public:
    Counting() {
        made.store(0);
        armed.store(true);
    }
    ~Counting() { armed.store(false); }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
    long allocations() const { return made.load(); }
};

}  // namespace allocation_counter

// Every non-aligned form of new and delete is replaced, so whatever form a
// library allocates with is counted and is freed by the matching form: a
// nothrow or array new left to the runtime (AddressSanitizer's among them)
// would be released by the free() below and reported as a mismatch. The
// aligned forms are left to the runtime as a whole, new and delete alike.
//
// Kept out of line so the compiler does not pair an inlined free() with the
// new-expressions of a file and warn about a mismatch that is not there.
namespace allocation_counter {
__attribute__((noinline)) inline void* Allocate(std::size_t size) noexcept {
    if (armed.load(std::memory_order_relaxed)) made.fetch_add(1);
    return std::malloc(size ? size : 1);
}
}  // namespace allocation_counter

__attribute__((noinline)) void* operator new(std::size_t size) {
    if (void* p = allocation_counter::Allocate(size)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
    if (void* p = allocation_counter::Allocate(size)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocation_counter::Allocate(size);
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocation_counter::Allocate(size);
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
