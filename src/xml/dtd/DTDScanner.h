// The scanner of DTD texts: cuts a DTD into the tokens of the DTD grammar by
// longest match within the current start condition. It never changes its
// condition by itself; the parser driver switches it after each token.
// Characters that start no token go to the scanner's output stream. A failed
// read or a failed growth of the scanner's buffers or condition stack throws
// DTDScanner::Failure, so the driver can fail the parse instead of the process.
#pragma once

#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

// The generated scanner class; the scanner source gets it from the generator
// itself and defines DTDFlexLexerDeclared before including this header.
#ifndef DTDFlexLexerDeclared
#undef yyFlexLexer
#define yyFlexLexer DTDFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

namespace tarno {

class DTDScanner : public DTDFlexLexer {
 public:
  // The start conditions, by the numbers the driver passes.
  enum Condition : int { Initial = 0, Subset = 1, Group = 3, Decl = 5, ProcInst = 6, Comment = 9 };

  struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // A scanner over `in` in the condition Initial; `out` null means standard output.
  DTDScanner(std::istream* in, std::ostream* out);
  ~DTDScanner() override;

  // The code of the next token, 0 at end of input; its text is YYText().
  int yylex() override;

  // Remembers the current condition on the scanner's stack and enters `condition`.
  using DTDFlexLexer::yy_push_state;

  // Kept for the driver's reset; the scanner counts no lines.
  void setFileName(std::string name);
  std::string getFileName() const;
  void setLineNumber(int line);
  int getLineNumber() const;

 protected:
  void LexerError(const char* message) override;

 private:
  std::string fileName;
  int lineNumber = 0;
};

}  // namespace tarno
