// Where the lines typed at the prompt come from. At a terminal the line
// editor reads them, with editing keys and a history; input that is no
// terminal (a pipe, a file) is read line by line as it stands, so that no
// editing key, redisplay or terminal control code touches it.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace tarno {

class LineReader {
 public:
  virtual ~LineReader() = default;
  // Shows the prompt and reads one line, without its line end; false at the
  // end of input, or once the leave request (SIGINT) is set.
  virtual bool readLine(const std::string& prompt, std::string& line) = 0;
  // Keeps a statement for recall; only the line editor has a history.
  virtual void addHistory(const char* text);

  // The line editor when standard input is a terminal, else plain lines.
  static std::unique_ptr<LineReader> forStandardInput();
};

// GNU readline on its input stream, with a history of at most `MaxHistory`
// statements.
class EditorLineReader : public LineReader {
 public:
  EditorLineReader();
  bool readLine(const std::string& prompt, std::string& line) override;
  void addHistory(const char* text) override;

  static constexpr int MaxHistory = 1000;
};

// Lines read from a file descriptor; the prompt and each line read are
// echoed as they are, so a transcript shows what was asked.
class PlainLineReader : public LineReader {
 public:
  PlainLineReader(int descriptor, std::ostream& echo);
  bool readLine(const std::string& prompt, std::string& line) override;

 private:
  int descriptor;
  std::ostream& echo;
};

}  // namespace tarno
