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

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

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

// The distinct call stacks of the counted allocations (the first kTraces of
// them, with how often each was seen), so that a failing test can say who
// allocated (Counting::Where()).
inline constexpr int kTraces = 12;
inline constexpr int kTraceDepth = 20;
inline void* traces[kTraces][kTraceDepth];
inline int traceDepths[kTraces];
inline long traceHits[kTraces];
inline std::atomic<int> traced{0};
inline thread_local bool tracing = false;
// Off for benchmarks: walking the stack costs more than the allocation.
inline std::atomic<bool> traceStacks{true};

inline void Trace() {
    if (tracing) return;
    tracing = true;  // backtrace may allocate the first time it runs
    void* frames[kTraceDepth];
    const int depth = backtrace(frames, kTraceDepth);
    tracing = false;
    const int n = traced.load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i) {
        if (traceDepths[i] != depth) continue;
        bool same = true;
        for (int f = 0; f < depth && same; ++f) same = traces[i][f] == frames[f];
        if (same) {
            ++traceHits[i];
            return;
        }
    }
    if (n >= kTraces) return;
    for (int f = 0; f < depth; ++f) traces[n][f] = frames[f];
    traceDepths[n] = depth;
    traceHits[n] = 1;
    traced.store(n + 1, std::memory_order_relaxed);
}

// Libraries that allocate on their own where nothing can be done about it
// are named, each with the reason, instead of widening the count: an
// allocation with an excused function on its call stack is counted apart.
struct Excuse {
    const char* function;  // "cFunction" or "Class::Method"; the binary must export it
    const char* reason;
};
inline constexpr int kMaxExcuses = 32;
inline const Excuse* excuses[kMaxExcuses];
inline std::atomic<int> excuseCount{0};
inline std::atomic<long> excused{0};

// Whether a symbol (mangled or plain) names the excused function: "f" is
// a C function, "Class::Method" a C++ one (its parts appear in order).
inline bool Names(const char* symbol, const char* function) {
    const char* at = symbol;
    const char* part = function;
    while (*part) {
        const char* end = part;
        while (*end && *end != ':') ++end;
        const size_t length = static_cast<size_t>(end - part);
        const char* found = nullptr;
        for (const char* p = at; *p; ++p) {
            size_t k = 0;
            while (k < length && p[k] == part[k]) ++k;
            if (k == length) {
                found = p;
                break;
            }
        }
        if (!found) return false;
        at = found + length;
        part = end;
        while (*part == ':') ++part;
    }
    return true;
}

inline bool Excused() {
    const int n = excuseCount.load(std::memory_order_relaxed);
    if (n == 0) return false;
    void* frames[32];
    tracing = true;
    const int depth = backtrace(frames, 32);
    tracing = false;
    for (int f = 1; f < depth; ++f) {
        Dl_info info{};
        if (!dladdr(frames[f], &info) || !info.dli_sname) continue;
        for (int e = 0; e < n; ++e) {
            if (Names(info.dli_sname, excuses[e]->function)) return true;
        }
    }
    return false;
}

inline void Made() {
    if (!CountsHere() || tracing) return;
    if (Excused()) {
        excused.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    made.fetch_add(1, std::memory_order_relaxed);
    if (traceStacks.load(std::memory_order_relaxed)) Trace();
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
    // The excuses (which must outlive the count) apply while it lives.
    template <size_t N>
    explicit Counting(const Excuse (&list)[N]) : Counting() {
        static_assert(N <= kMaxExcuses);
        for (size_t i = 0; i < N; ++i) excuses[i] = &list[i];
        excuseCount.store(static_cast<int>(N));
    }
    Counting() {
        made.store(0);
        freed.store(0);
        excused.store(0);
        traced.store(0);
        owner.store(pthread_self());
        armed.store(true);
    }
    ~Counting() {
        armed.store(false);
        excuseCount.store(0);
    }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
    long allocations() const { return made.load(); }
    long frees() const { return freed.load(); }
    // Allocations made under an excused function (not in allocations()).
    long excusedAllocations() const { return excused.load(); }

    // Ends the count and returns the distinct call stacks of the first
    // allocations counted, one line each with how often it was seen,
    // innermost function first. Functions the
    // binary does not export show as module+offset (for addr2line).
    std::string Where() {
        armed.store(false);
        std::string out;
        for (int i = 0; i < traced.load() && i < kTraces; ++i) {
            out += std::to_string(traceHits[i]) + " x";
            for (int f = 1; f < traceDepths[i]; ++f) out += " <- " + Name(traces[i][f]);
            out += "\n";
        }
        return out;
    }

private:
    static std::string Name(void* address) {
        Dl_info info{};
        if (!dladdr(address, &info)) return "?";
        if (!info.dli_sname) {
            const auto offset = reinterpret_cast<const char*>(address) - static_cast<const char*>(info.dli_fbase);
            std::string module = info.dli_fname ? info.dli_fname : "?";
            module = module.substr(module.find_last_of('/') + 1);
            char hex[32];
            std::snprintf(hex, sizeof hex, "+0x%lx", static_cast<unsigned long>(offset));
            return module + hex;
        }
        int status = 0;
        char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : info.dli_sname;
        std::free(demangled);
        return name.substr(0, 120);
    }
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

// Every non-aligned form of new and delete is replaced, so whatever form a
// library allocates with is counted and is freed by the matching form: a
// nothrow or array new left to the runtime (AddressSanitizer's among them)
// would be released by the free() below and reported as a mismatch. The
// aligned forms are left to the runtime as a whole, new and delete alike.
// Where malloc is counted, operator new is counted by it.
//
// Kept out of line so the compiler does not pair an inlined free() with the
// new-expressions of a file and warn about a mismatch that is not there.
namespace allocation_counter {
__attribute__((noinline)) inline void* Allocate(std::size_t size) noexcept {
#ifdef VELOQ_ALLOCATION_COUNTER_NEW_ONLY
    Made();
#endif
    return std::malloc(size ? size : 1);
}
__attribute__((noinline)) inline void Release(void* p) noexcept {
#ifdef VELOQ_ALLOCATION_COUNTER_NEW_ONLY
    Freed(p);
#endif
    std::free(p);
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
__attribute__((noinline)) void operator delete(void* p) noexcept { allocation_counter::Release(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { allocation_counter::Release(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { allocation_counter::Release(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { allocation_counter::Release(p); }
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept {
    allocation_counter::Release(p);
}
__attribute__((noinline)) void operator delete[](void* p, const std::nothrow_t&) noexcept {
    allocation_counter::Release(p);
}
