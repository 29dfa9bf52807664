// How much memory a statement may take. Past the bound the running statement
// is cancelled as a Ctrl-\ cancels it, so that the session and its object
// base survive a rule set that grows without end; an allocation that fails
// before the bound is seen draws on a reserve set aside for that and cancels
// the statement too. Only a failure beyond that ends the process, with a
// message.
#pragma once

#include <csignal>
#include <cstddef>

#include "runtime/Flags.h"

namespace tarno {

// BreakFlag's value when the memory bound, not the user, cancelled the
// running statement.
inline constexpr std::sig_atomic_t MemoryBoundBreak = 2;

// The bound of the process: four fifths of its address-space limit, measured
// against the address space in use, or without a limit four fifths of the
// physical memory, measured against the memory resident. After a cancel the
// statements that follow may take half of what is left above the memory then
// in use, so that the session goes on with the object base it has. Also sets
// the reserve aside and makes allocation failures draw on it.
void installMemoryBound();
// A bound of `bytes` (0: none) in place of the process's, measured as
// installMemoryBound measures it.
void setMemoryBound(std::size_t bytes);
std::size_t giveMemoryBound();

// Whether the running statement is to stop: cancelled by Ctrl-\ or past the
// memory bound. Reaching the bound sets BreakFlag to MemoryBoundBreak, so
// that every later test of the flag stops as well.
bool stopRequested();
// The memory bound alone, with the same effect on BreakFlag: for work that a
// Ctrl-\ lets finish.
bool memoryBoundReached();
inline bool cancelledByMemoryBound() { return BreakFlag == MemoryBoundBreak; }
// What a statement that the memory bound cancelled says.
inline constexpr const char* memoryBoundCancel = "evaluation cancelled: memory bound reached";

// Writes "Memory allocation failed." on standard error and ends the process
// with status 1, allocating nothing.
[[noreturn]] void endOutOfMemory();
// Gives the reserve back to the system for an allocation that failed and
// cancels the running statement; false when the reserve is already spent.
bool useMemoryReserve();

}  // namespace tarno
