// Preloaded into a program under test (LD_PRELOAD), this replaces operator
// new so that allocations fail on request, as when memory runs out:
//
//   TAVRIX_FAIL_ALLOCATION=N       the Nth allocation throws std::bad_alloc
//   TAVRIX_FAIL_ALLOCATIONS_FROM=N the Nth and every later one throw
//   TAVRIX_ALLOCATION_UNREACHED=F  F is created at exit when fewer than N
//                                  allocations were made, so a test can stop
//                                  counting up
//
// Built for the tests only; the installed programs never contain it.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

long setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atol(value) : 0;
}

bool failsNow() {
  static const long only = setting("TAVRIX_FAIL_ALLOCATION");
  static const long from = setting("TAVRIX_FAIL_ALLOCATIONS_FROM");
  const long n = ++allocations;
  return (only > 0 && n == only) || (from > 0 && n >= from);
}

void* allocate(std::size_t size) {
  if (failsNow()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

struct ReportUnreached {
  ~ReportUnreached() {
    const char* file = std::getenv("TAVRIX_ALLOCATION_UNREACHED");
    const long target = setting("TAVRIX_FAIL_ALLOCATION") + setting("TAVRIX_FAIL_ALLOCATIONS_FROM");
    if (file && allocations < target) close(open(file, O_WRONLY | O_CREAT, 0644));
  }
} reportUnreached;

}  // namespace

// ASan checks that its run-time comes first; a preloaded library comes
// before it, which is harmless here since this one allocates with malloc.
extern "C" const char* __asan_default_options() {
  return "verify_asan_link_order=0";
}

void* operator new(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
