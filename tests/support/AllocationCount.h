#pragma once
// Counts heap allocations: malloc and its relatives are replaced by wrappers that count
// and then call glibc's own allocator. Everything allocates through them (operator new,
// std::function, the C library), so a count of zero means no heap work at all.
//
// Include this header in exactly one source file of a program: it defines the
// replacements. Under the sanitizers, which bring an allocator of their own, nothing is
// replaced and available() is false.
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TW_ALLOCATION_COUNT 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TW_ALLOCATION_COUNT 0
#endif
#endif
#ifndef TW_ALLOCATION_COUNT
#define TW_ALLOCATION_COUNT 1
#endif

namespace twalloc {

inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};
inline pthread_t countedThread;

inline void note() {
    if (counting.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), countedThread))
        allocations.fetch_add(1, std::memory_order_relaxed);
}

// Counts the allocations this thread makes while it lives; other threads (network
// workers) are not counted.
class Scope {
public:
    Scope() {
        countedThread = pthread_self();
        start_ = allocations.load();
        counting = true;
    }
    ~Scope() { counting = false; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    long count() const { return allocations.load() - start_; }

private:
    long start_ = 0;
};

constexpr bool available() { return TW_ALLOCATION_COUNT != 0; }

} // namespace twalloc

#if TW_ALLOCATION_COUNT
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t n) noexcept {
    twalloc::note();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) noexcept {
    twalloc::note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) noexcept {
    twalloc::note();
    return __libc_realloc(p, n);
}
void* memalign(size_t align, size_t n) noexcept {
    twalloc::note();
    return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) noexcept {
    twalloc::note();
    return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) noexcept {
    twalloc::note();
    void* p = __libc_memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif
