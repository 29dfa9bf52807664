/*
 * Starts the process with no request pending and no prompt waiting.
 */
#include "runtime/Flags.h"

namespace tarno {

int EX_flag = 0;
volatile std::sig_atomic_t BreakFlag = 0;
volatile std::sig_atomic_t LeaveFlag = 0;
volatile std::sig_atomic_t PromptWaiting = 0;

}  // namespace tarno
