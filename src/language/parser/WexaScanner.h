// The scanner of the Wexa syntax: turns characters into the tokens of the
// Wexa grammar (F-Logic tokens plus the path tokens "/", "//", "::", "@" and
// the axis words), decides where a statement ends, skips blanks and comments,
// counts lines and reports characters that start no token. From standard
// input it reads one character at a time, so a statement typed there is
// scanned as soon as its terminating dot and the next character have arrived
// and nothing after it is taken; files and texts it reads in blocks, and what
// it holds of them beyond the last statement is counted by unreadCharacters.
#pragma once

#include <istream>
#include <string>

#include "language/parser/ScannerInput.h"

// The generated scanner class; the scanner source gets it from the generator
// itself and defines wexaFlexLexerDeclared before including this header.
#ifndef wexaFlexLexerDeclared
#undef yyFlexLexer
#define yyFlexLexer wexaFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

namespace tarno {

class WexaScanner : public wexaFlexLexer {
 public:
  explicit WexaScanner(std::istream& in);
  ~WexaScanner() override;

  // The next token (0 at end of input); its text is YYText().
  int yylex() override;

  // The file name and line number are shared by every Wexa scanner of the
  // process (and kept apart from those of the F-Logic scanner): messages and
  // rules always describe the Wexa input read last.
  virtual int getLineNumber();
  virtual void setLineNumber(int line);
  virtual std::string getFileName();
  virtual void setFileName(std::string name);

  // True once the input ended right after a dot: every further token is then
  // END_OF_RULE.
  bool endedAfterDot();

  // Characters taken from the stream but not yet scanned.
  int unreadCharacters();

  // True once a cancel request ended the input (see ScannerInput).
  bool cancelled() const { return input.cancelled(); }

 protected:
  // One character per call from standard input, otherwise a block; a stream
  // that fails is reported and read as end of input.
  int LexerInput(char* buffer, int maxSize) override;
  void LexerError(const char* message) override;

 private:
  // A terminating dot at the end of a line.
  void endBeforeNewline();
  // Reports the illegal token `text` (a printable character, or a run of
  // other bytes shown as \xNN).
  void reportIllegal(const char* text, int length);
  // At a piece of a run of illegal bytes: true (and reported) when the piece
  // starts a run, false when it continues the one before.
  bool illegalRunStarts();
  void reportCommentAtEnd();
  std::string location();

  // Built on first use, so scanners work during static initialisation too.
  static int& lineNumber();
  static std::string& fileName();

  ScannerInput input;
  // Matches so far, and the number of the last piece of illegal bytes.
  long matches = 0;
  long lastIllegalMatch = -2;
  // The newline after a terminating dot, counted when the next token is asked for.
  bool newlinePending;
};

}  // namespace tarno
