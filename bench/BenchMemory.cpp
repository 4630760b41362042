// Heap accounting for the benchmarks: the bench binary's own malloc, free and
// their kin stand in for glibc's (the dynamic linker gives every library of
// the process, libxml2 and the C++ library included, these definitions) and
// pass every call on to glibc's allocator. While counting is on they add up
// the usable size of what is taken and given back, and keep the peak.
#include "BenchMemory.hpp"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* p);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};

void Count(long long delta) noexcept {
  const long long now = g_inUse.fetch_add(delta, std::memory_order_relaxed) + delta;
  long long peak = g_peak.load(std::memory_order_relaxed);
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

inline bool Counting() noexcept { return g_counting.load(std::memory_order_relaxed); }

inline void Taken(void* p) noexcept {
  if (p != nullptr && Counting()) Count(static_cast<long long>(malloc_usable_size(p)));
}

}  // namespace

extern "C" {

void* malloc(size_t size) noexcept {
  void* p = __libc_malloc(size);
  Taken(p);
  return p;
}

void free(void* p) noexcept {
  if (p != nullptr && Counting()) Count(-static_cast<long long>(malloc_usable_size(p)));
  __libc_free(p);
}

void* calloc(size_t count, size_t size) noexcept {
  void* p = __libc_calloc(count, size);
  Taken(p);
  return p;
}

void* realloc(void* p, size_t size) noexcept {
  const long long before = p != nullptr && Counting() ? static_cast<long long>(malloc_usable_size(p)) : 0;
  void* q = __libc_realloc(p, size);
  if (Counting()) {
    if (q != nullptr)
      Count(static_cast<long long>(malloc_usable_size(q)) - before);
    else if (size == 0)
      Count(-before);
  }
  return q;
}

void* memalign(size_t alignment, size_t size) noexcept {
  void* p = __libc_memalign(alignment, size);
  Taken(p);
  return p;
}

void* aligned_alloc(size_t alignment, size_t size) noexcept { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(size_t size) noexcept { return memalign(4096, size); }

}  // extern "C"

namespace bench {

void StartCounting() noexcept {
  g_inUse.store(0, std::memory_order_relaxed);
  g_peak.store(0, std::memory_order_relaxed);
  g_counting.store(true, std::memory_order_seq_cst);
}

HeapFigures HeapNow() noexcept {
  return {g_inUse.load(std::memory_order_relaxed), g_peak.load(std::memory_order_relaxed)};
}

HeapFigures StopCounting() noexcept {
  g_counting.store(false, std::memory_order_seq_cst);
  return HeapNow();
}

}  // namespace bench
