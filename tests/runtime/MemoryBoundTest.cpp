// The memory bound: reaching it stops the running statement as a cancel does
// and says that the bound stopped it; an allocation that fails takes the
// reserve and cancels the statement, and only a failure after that ends the
// process, with a message.
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Sanitizers.h"
#include "runtime/MemoryBound.h"

namespace tarno {

TEST(MemoryBound, ReachingItStopsTheStatementLikeACancel) {
  const struct {
    const char* what;
    std::size_t bound;
    std::sig_atomic_t flagBefore;
    bool stops;
    std::sig_atomic_t flagAfter;
  } cases[] = {
      {"no bound", 0, 0, false, 0},
      {"far from the bound", SIZE_MAX / 2, 0, false, 0},
      {"past the bound", 1, 0, true, MemoryBoundBreak},
      {"a cancel stays a cancel", 1, 1, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setMemoryBound(c.bound);
    BreakFlag = c.flagBefore;
    EXPECT_EQ(stopRequested(), c.stops);
    EXPECT_EQ(BreakFlag, c.flagAfter);
    EXPECT_EQ(cancelledByMemoryBound(), c.flagAfter == MemoryBoundBreak);
  }
  setMemoryBound(0);
  BreakFlag = 0;
}

TEST(MemoryBoundDeathTest, AnAllocationThatFailsCancelsFirstAndEndsWithAMessage) {
  if (TARNO_ADDRESS_SANITIZER) GTEST_SKIP() << "the sanitizer's allocator handles its own failures";
  EXPECT_EXIT(
      {
        struct rlimit limit {};
        ::getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = std::size_t{512} << 20;
        ::setrlimit(RLIMIT_AS, &limit);
        installMemoryBound();
        // Escaping a function that throws nothing, the failure reaches the
        // end of the process as an uncaught one does.
        [] () noexcept {
          std::vector<char*> kept;
          kept.reserve(1000);
          bool told = false;
          for (;;) {
            kept.push_back(new char[std::size_t{16} << 20]);
            if (cancelledByMemoryBound() && !told) {
              std::fputs("cancelled\n", stderr);
              told = true;
            }
          }
        }();
      },
      ::testing::ExitedWithCode(1), "cancelled\nMemory allocation failed.");
}

}  // namespace tarno
