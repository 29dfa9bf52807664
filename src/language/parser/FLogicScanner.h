// The scanner of the F-Logic syntax: turns characters into the tokens of the
// F-Logic grammar, decides where a statement ends, skips blanks and comments,
// counts lines and reports characters that start no token. It takes standard
// input a line at a time, so a statement typed there is scanned as soon as its
// line is complete and no statement after it is read early; files and texts it
// reads in blocks. What it holds beyond the last statement is counted by
// unreadCharacters.
#pragma once

#include <istream>
#include <string>

#include "language/parser/ScannerInput.h"

// The generated scanner class; the scanner source gets it from the generator
// itself and defines flogicFlexLexerDeclared before including this header.
#ifndef flogicFlexLexerDeclared
#undef yyFlexLexer
#define yyFlexLexer flogicFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

namespace tarno {

class FLogicScanner : public flogicFlexLexer {
 public:
  explicit FLogicScanner(std::istream& in);
  ~FLogicScanner() override;

  // The next token (0 at end of input); its text is YYText().
  int yylex() override;

  // The file name and line number are shared by every F-Logic scanner of the
  // process; messages and rules always describe the input read last.
  virtual int getLineNumber();
  virtual void setLineNumber(int line);
  virtual std::string getFileName();
  virtual void setFileName(std::string name);

  // Characters taken from the stream but not yet scanned.
  int unreadCharacters();

  // True once a cancel request ended the input (see ScannerInput).
  bool cancelled() const { return input.cancelled(); }

 protected:
  // Up to one line per call from standard input, otherwise a block; a stream
  // that fails is reported and read as end of input.
  int LexerInput(char* buffer, int maxSize) override;
  void LexerError(const char* message) override;

 private:
  // A terminating dot at the end of a line (after a line comment, perhaps).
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
