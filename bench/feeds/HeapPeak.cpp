#include "HeapPeak.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstring>

// glibc's own allocator under its internal names, which the replacements below call.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> base{0};

void* Added(void* p) {
  if (p == nullptr) return p;
  const std::size_t now = held += malloc_usable_size(p);
  std::size_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return p;
}

void Removed(void* p) {
  if (p != nullptr) held -= malloc_usable_size(p);
}

}  // namespace

// The C allocator itself is replaced, so that every allocation is counted: operator new's, and
// those of the libraries the parsers are (which take memory from malloc, out of a C++
// allocator's sight).
extern "C" {

void* malloc(std::size_t size) { return Added(__libc_malloc(size)); }

void* calloc(std::size_t count, std::size_t size) { return Added(__libc_calloc(count, size)); }

void* realloc(void* p, std::size_t size) {
  const std::size_t before = p != nullptr ? malloc_usable_size(p) : 0;
  void* q = __libc_realloc(p, size);
  if (q == nullptr && size != 0) return nullptr;
  held -= before;
  return Added(q);
}

void free(void* p) {
  Removed(p);
  __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) {
  return Added(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return Added(__libc_memalign(alignment, size));
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = Added(__libc_memalign(alignment, size));
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}

}  // extern "C"

namespace heappeak {

void Reset() {
  base = held.load();
  peak = held.load();
}

std::size_t PeakSinceReset() { return peak.load() - base.load(); }

}  // namespace heappeak
