// Process-wide requests that signal handlers and commands raise and that the
// read-eval loop, the evaluators and the answer printer test.
#pragma once

#include <csignal>

namespace tarno {

// -1 asks to leave once start-up is complete.
extern int EX_flag;
// Set by SIGQUIT: the running evaluation or answer printing stops at its next
// test. It belongs to the statement that runs when it is set: the read-eval
// loop clears it when a typed statement starts.
extern volatile std::sig_atomic_t BreakFlag;
// Set by SIGINT, SIGTERM, SIGHUP and SIGPIPE to the signal's number: the
// read-eval loop leaves at its next check point (quietly after SIGPIPE).
extern volatile std::sig_atomic_t LeaveFlag;
// Set while the shell waits at its prompt for a line, so that SIGQUIT there
// cancels nothing and only has the prompt drawn again.
extern volatile std::sig_atomic_t PromptWaiting;

}  // namespace tarno
