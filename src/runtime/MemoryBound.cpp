// The memory bound: a look at the memory in use, at most every couple of
// milliseconds, from the places that look at the cancel request; and the
// reserve that a failed allocation takes before the process would have to end.
#include "runtime/MemoryBound.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace tarno {

namespace {

// The bound by default, what it is four fifths of, and the bound in force:
// after a cancel the statements that follow may take half of what is left
// above the memory then in use, so that the session goes on with the object
// base it has; once the memory is back below the bound, the bound holds.
std::size_t bound = 0;
std::size_t ceiling = 0;
std::size_t threshold = 0;
// The address space in use under an address-space limit, else the memory
// resident: what comes to an end first.
bool measuresAddressSpace = false;

using Clock = std::chrono::steady_clock;
constexpr auto lookEvery = std::chrono::milliseconds(2);
Clock::time_point lastLook;
bool looked = false;

// Enough for the allocations a statement makes between two looks at the
// bound, and a small part of what the bound is taken of; only address space
// while it is not used.
std::size_t reserveSize = 0;
void* reserve = nullptr;
bool keepsReserve = false;

std::terminate_handler previousTerminate = nullptr;

std::size_t memoryInUse() {
  static const int statm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  static const std::size_t pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  char text[128];
  const ssize_t length = statm >= 0 ? ::pread(statm, text, sizeof text - 1, 0) : -1;
  if (length <= 0) return 0;
  text[length] = '\0';
  unsigned long size = 0, resident = 0;
  if (std::sscanf(text, "%lu %lu", &size, &resident) != 2) return 0;
  return (measuresAddressSpace ? size : resident) * pageSize;
}

void raiseThreshold(std::size_t used) {
  if (ceiling > used) threshold = std::max(threshold, used + (ceiling - used) / 2);
}

void takeReserve() {
  if (keepsReserve && !reserve && reserveSize) reserve = std::malloc(reserveSize);
}

void onAllocationFailure() {
  if (!useMemoryReserve()) throw std::bad_alloc();
}

void onTerminate() {
  if (std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
      endOutOfMemory();
    } catch (...) {
    }
  }
  if (previousTerminate) previousTerminate();
  std::abort();
}

}  // namespace

void installMemoryBound() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    measuresAddressSpace = true;
    ceiling = static_cast<std::size_t>(limit.rlim_cur);
  } else {
    measuresAddressSpace = false;
    ceiling = static_cast<std::size_t>(::sysconf(_SC_PHYS_PAGES)) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  }
  setMemoryBound(ceiling / 5 * 4);
  reserveSize = std::min(std::size_t{64} << 20, ceiling / 32);
  keepsReserve = true;
  takeReserve();
  std::set_new_handler(onAllocationFailure);
  previousTerminate = std::set_terminate(onTerminate);
}

void setMemoryBound(std::size_t bytes) {
  bound = threshold = bytes;
  looked = false;
}

std::size_t giveMemoryBound() { return bound; }

bool memoryBoundReached() {
  if (cancelledByMemoryBound()) return true;
  if (!bound) return false;
  const Clock::time_point now = Clock::now();
  if (looked && now - lastLook < lookEvery) return false;
  looked = true;
  lastLook = now;
  const std::size_t used = memoryInUse();
  if (used < bound) threshold = bound;
  if (used < threshold) {
    takeReserve();
    return false;
  }
  raiseThreshold(used);
  BreakFlag = MemoryBoundBreak;
  return true;
}

bool stopRequested() { return BreakFlag != 0 || memoryBoundReached(); }

bool useMemoryReserve() {
  if (!reserve) return false;
  std::free(reserve);
  reserve = nullptr;
  raiseThreshold(memoryInUse());
  BreakFlag = MemoryBoundBreak;
  return true;
}

void endOutOfMemory() {
  static const char message[] = "Memory allocation failed.\n";
  ssize_t written = ::write(2, message, sizeof message - 1);
  (void)written;
  std::_Exit(1);
}

}  // namespace tarno
