// Counts heap allocations, for the tests that check a frame or a physics
// step allocates nothing. It replaces the global operator new and delete
// and, outside sanitizer builds, malloc, calloc, realloc, the aligned
// allocators and free as well, so that libraries written in C or with their
// own allocators (Bullet's aligned allocator sits on malloc) are seen too.
// Exactly one source file of a test binary (or benchmark) includes it.
//
//   allocation_counter::Counting counting;
//   ... the work ...
//   EXPECT_EQ(counting.allocations(), 0);
//
// Only the thread that made the Counting is counted: the frame runs on the
// main thread, while timer and audio threads keep their own pace and would
// make a count of the frame's work depend on scheduling.
//
// Under AddressSanitizer or ThreadSanitizer the sanitizer owns malloc and
// its family, so only operator new is counted there (mallocCounted() tells
// which kind of count a test gets).
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELOQ_ALLOCATION_COUNTER_NEW_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELOQ_ALLOCATION_COUNTER_NEW_ONLY 1
#endif
#endif

namespace allocation_counter {

inline std::atomic<bool> armed{false};
inline std::atomic<pthread_t> owner{};
inline std::atomic<long> made{0};
inline std::atomic<long> freed{0};

inline bool CountsHere() {
    return armed.load(std::memory_order_relaxed) && pthread_equal(owner.load(std::memory_order_relaxed), pthread_self());
}
inline void Made() {
    if (CountsHere()) made.fetch_add(1, std::memory_order_relaxed);
}
inline void Freed(void* p) {
    if (p && CountsHere()) freed.fetch_add(1, std::memory_order_relaxed);
}

// Whether malloc and its family are counted (false in sanitizer builds).
constexpr bool mallocCounted() {
#ifdef VELOQ_ALLOCATION_COUNTER_NEW_ONLY
    return false;
#else
    return true;
#endif
}

// Counts the allocations made while it lives.
class Counting {
public:
    Counting() {
        made.store(0);
        freed.store(0);
        owner.store(pthread_self());
        armed.store(true);
    }
    ~Counting() { armed.store(false); }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
    long allocations() const { return made.load(); }
    long frees() const { return freed.load(); }
};

}  // namespace allocation_counter

#ifndef VELOQ_ALLOCATION_COUNTER_NEW_ONLY
// glibc's own allocator under its exported internal names: the replacements
// below count and hand the work on to it.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
    allocation_counter::Made();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    allocation_counter::Made();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    allocation_counter::Made();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    allocation_counter::Made();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    allocation_counter::Made();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    allocation_counter::Made();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) noexcept {
    allocation_counter::Freed(p);
    __libc_free(p);
}
}
#endif

// Kept out of line so the compiler does not pair an inlined free() with the
// new-expressions of a file and warn about a mismatch that is not there.
// Where malloc is counted, operator new is counted by it.
__attribute__((noinline)) void* operator new(std::size_t size) {
#ifdef VELOQ_ALLOCATION_COUNTER_NEW_ONLY
    allocation_counter::Made();
#endif
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
#ifdef VELOQ_ALLOCATION_COUNTER_NEW_ONLY
    allocation_counter::Freed(p);
#endif
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
