// Process-wide requests that signal handlers and commands raise and that the
// read-eval loop, the evaluators and the answer printer test.
#pragma once

#include <csignal>

namespace tarno {

// -1 asks to leave once start-up is complete.
extern int EX_flag;
// Set by SIGQUIT: the running evaluation or answer printing stops at its next test.
extern volatile std::sig_atomic_t BreakFlag;
// Set by SIGINT: the read-eval loop leaves at its next check point.
extern volatile std::sig_atomic_t LeaveFlag;

}  // namespace tarno
