// Replacement of every form of the global operator new/delete that counts allocations.
// Memory still comes from malloc, so the sanitizers keep watching it.

#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so it is ready even for allocations made by static constructors in other
// files. Relaxed order suffices because the counter publishes no other data.
std::atomic<size_t> allocations{0};

// Counts the attempt before malloc, so failed ones count too. Returns null on failure, which the
// throwing wrapper turns into bad_alloc.
void* Allocate(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which callers would take for exhausted memory.
  if (size == 0) size = 1;
  return std::malloc(size);
}

void* AllocateAligned(size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  size_t alignment = static_cast<size_t>(align);
  // POSIX-style allocators may reject an alignment smaller than a pointer.
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  // Rounds up to a multiple of the alignment, as C11 asks of aligned_alloc: size 20 at alignment
  // 16 gives 35 / 16 * 16 = 32. Zero stays zero, hence the next check.
  size = (size + alignment - 1) / alignment * alignment;
  if (size == 0) size = alignment;
  return std::aligned_alloc(alignment, size);
}

void* AllocateOrThrow(size_t size) {
  void* p = Allocate(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void* AllocateAlignedOrThrow(size_t size, std::align_val_t align) {
  void* p = AllocateAligned(size, align);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace TestSupport {

size_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

}  // namespace TestSupport

void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
// The nothrow forms call the null-returning helper directly, since an exception leaving a noexcept
// function would terminate the program.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(size_t size, std::align_val_t align) { return AllocateAlignedOrThrow(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return AllocateAlignedOrThrow(size, align); }
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}

// free accepts blocks from both malloc and aligned_alloc, so every delete form can ignore size and
// alignment. Changing the allocator in either helper means changing these as well.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
