// The two ways of reading statements: the line editor at a terminal, plain
// lines from anything else.
#include "shell/LineReader.h"

#include <cstdio>  // before the line editor, which uses FILE
#include <readline/history.h>
#include <readline/readline.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "runtime/Flags.h"

namespace tarno {

namespace {

// The line editor's own reader retries a read that a signal interrupted, so
// it would keep waiting after SIGINT. This reader waits for input with the
// leave and cancel signals let in only during the wait, so that one that
// arrives at any moment ends it. Once the leave request is set it reports
// end of input (twice on a partly typed line, which the editor first treats
// as a delete), and the line reader returns. A cancel at the prompt cancels
// nothing: the prompt and the line typed so far are drawn again below.
int leaveAwareGetc(FILE* stream) {
  const int descriptor = fileno(stream);
  sigset_t signals, waiting;
  sigemptyset(&signals);
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
  for (;;) {
    sigprocmask(SIG_BLOCK, &signals, &waiting);
    const bool leaving = LeaveFlag != 0, cancelled = BreakFlag != 0;
    int ready = 0;
    if (!leaving && !cancelled) {
      pollfd input{descriptor, POLLIN, 0};
      ready = ::ppoll(&input, 1, nullptr, &waiting);
    }
    const int pollError = errno;
    sigprocmask(SIG_SETMASK, &waiting, nullptr);
    if (leaving) return EOF;
    if (cancelled) {
      BreakFlag = 0;
      rl_crlf();
      rl_on_new_line();
      rl_redisplay();
      continue;
    }
    if (ready < 0) {
      if (pollError == EINTR) continue;
      return EOF;
    }
    unsigned char c;
    ssize_t n = ::read(descriptor, &c, 1);
    if (n == 1) return c;
    if (n == 0 || errno != EINTR) return EOF;
  }
}

// A carriage return directly before the line end belongs to the line end
// (lines written on other systems).
void dropCarriageReturn(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

}  // namespace

void LineReader::addHistory(const char*) {}

std::unique_ptr<LineReader> LineReader::forStandardInput() {
  if (::isatty(STDIN_FILENO)) return std::make_unique<EditorLineReader>();
  return std::make_unique<PlainLineReader>(STDIN_FILENO, std::cout);
}

EditorLineReader::EditorLineReader() {
  rl_catch_signals = 0;
  rl_getc_function = leaveAwareGetc;
}

bool EditorLineReader::readLine(const std::string& prompt, std::string& line) {
  char* raw = readline(prompt.c_str());
  if (!raw) return false;
  line = raw;
  std::free(raw);
  dropCarriageReturn(line);
  return true;
}

void EditorLineReader::addHistory(const char* text) {
  // A bounded history: statements by the thousand must not make every
  // further line slower.
  if (!history_is_stifled()) stifle_history(MaxHistory);
  add_history(text);
}

PlainLineReader::PlainLineReader(int descriptor, std::ostream& echo) : descriptor(descriptor), echo(echo) {}

bool PlainLineReader::readLine(const std::string& prompt, std::string& line) {
  echo << prompt << std::flush;
  line.clear();
  // One byte at a time, as the line editor reads: nothing beyond the line is
  // taken from the input, which other readers of it may share.
  for (;;) {
    if (LeaveFlag) return false;
    char c;
    ssize_t n = ::read(descriptor, &c, 1);
    if (n == 1) {
      if (c == '\n') break;
      line += c;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // The end of input: a last line without its line end still counts.
    if (line.empty()) return false;
    break;
  }
  dropCarriageReturn(line);
  echo << line << '\n' << std::flush;
  return true;
}

}  // namespace tarno
