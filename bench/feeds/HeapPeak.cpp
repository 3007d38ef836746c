#include "HeapPeak.h"

#include <libxml/xmlmemory.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> base{0};

void Added(void* p) {
  if (p == nullptr) return;
  const std::size_t now = held += malloc_usable_size(p);
  std::size_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
}

void Removed(void* p) {
  if (p != nullptr) held -= malloc_usable_size(p);
}

void* CountedMalloc(std::size_t size) {
  void* p = std::malloc(size);
  Added(p);
  return p;
}

void CountedFree(void* p) {
  Removed(p);
  std::free(p);
}

void* CountedRealloc(void* p, std::size_t size) {
  const std::size_t before = p != nullptr ? malloc_usable_size(p) : 0;
  void* q = std::realloc(p, size);
  if (q == nullptr) return nullptr;
  held -= before;
  Added(q);
  return q;
}

char* CountedStrdup(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(CountedMalloc(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

// libxml2 takes its allocator before its first use, which is after static construction.
const bool kLibxmlCounted =
    xmlMemSetup(CountedFree, CountedMalloc, CountedRealloc, CountedStrdup) == 0;

}  // namespace

void* operator new(std::size_t size) {
  void* p = CountedMalloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }

namespace heappeak {

void Reset() {
  (void)kLibxmlCounted;
  base = held.load();
  peak = held.load();
}

std::size_t PeakSinceReset() { return peak.load() - base.load(); }

}  // namespace heappeak
