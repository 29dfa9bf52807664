// The two ways of reading statements: the line editor at a terminal, plain
// lines from anything else.
#include "shell/LineReader.h"

#include <cstdio>  // before the line editor, which uses FILE
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "runtime/Flags.h"

namespace tarno {

namespace {

// The line editor's own reader retries a read that a signal interrupted, so
// it would keep waiting after SIGINT. This reader gives up instead: once the
// leave request is set it reports end of input (twice on a partly typed line,
// which the editor first treats as a delete), and the line reader returns.
int leaveAwareGetc(FILE* stream) {
  for (;;) {
    if (LeaveFlag) return EOF;
    unsigned char c;
    ssize_t n = ::read(fileno(stream), &c, 1);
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
