#include "AllocationWatch.h"

#include <atomic>
#include <cstdlib>

namespace qor::test {
namespace {

std::atomic<int> g_watches{0};
std::atomic<std::size_t> g_largest{0};

void Allocated(std::size_t size) {
  if (g_watches.load(std::memory_order_relaxed) == 0) return;
  std::size_t largest = g_largest.load(std::memory_order_relaxed);
  while (size > largest && !g_largest.compare_exchange_weak(largest, size)) {
  }
}

}  // namespace
}  // namespace qor::test

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns the heap; it tells its hooks of every block.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace qor::test {
namespace {

void MallocHook(const volatile void*, std::size_t size) { Allocated(size); }
void FreeHook(const volatile void*) {}

void InstallHooks() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook);
  static_cast<void>(installed);
}

}  // namespace
}  // namespace qor::test
#else
// glibc's allocator, with the program's own malloc in front of it: the program's definitions
// come first for every library it loads, so Qt's and the decoders' blocks pass through here.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) noexcept {
  qor::test::Allocated(size);
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  qor::test::Allocated(count * size);
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  qor::test::Allocated(size);
  return __libc_realloc(block, size);
}
}

namespace qor::test {
namespace {

void InstallHooks() {}

}  // namespace
}  // namespace qor::test
#endif

namespace qor::test {

AllocationWatch::AllocationWatch() {
  InstallHooks();
  g_largest.store(0);
  g_watches.fetch_add(1);
}

AllocationWatch::~AllocationWatch() { g_watches.fetch_sub(1); }

std::size_t AllocationWatch::Largest() const { return g_largest.load(); }

}  // namespace qor::test
