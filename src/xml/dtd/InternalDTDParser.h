// The driver around the generated DTD grammar: it runs the grammar over one
// input, filters the scanner's tokens (copying the texts the grammar keeps
// and switching the scanner's start condition after each token, with a stack
// of its own), merges the declarations of a finished parse and reports the
// driver's errors, at most one per driver.
#pragma once

#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

namespace tarno {

class DTDScanner;
class InternalDTD;

class InternalDTDParser {
 public:
  // Entries of the start-condition stack.
  static constexpr int stateStackSize = 100;

  // A driver over `in`; characters that start no token go to `out`, or to
  // standard output when it is null.
  explicit InternalDTDParser(std::istream& in, std::ostream* out = nullptr);
  InternalDTDParser(const InternalDTDParser&) = delete;
  InternalDTDParser& operator=(const InternalDTDParser&) = delete;
  virtual ~InternalDTDParser();

  // Called by the grammar at a syntax error and when its stacks would pass
  // their limit; reports nothing, the parse then fails.
  virtual void yyerror(const char* reason);
  // The token filter: the scanner's next token, after copying its text and
  // switching the start condition. A scanner that fails yields the grammar's
  // error token, which ends the parse.
  virtual int yylex();
  // The DTD read (owned by the caller) with *ok = 1, or null with *ok = 0.
  // A driver parses once; a second call fails.
  virtual InternalDTD* parse(int* ok);
  virtual void reset(const std::string& name);
  // Reports a "ParseError" unless this driver reported one before.
  virtual void reportError(const char* text);

  void lexbegin(int condition);
  void lexend(int condition);

  // The text of the last NAME, LITERAL or STRING token; the caller owns it
  // (delete[]). Null when it was taken already or the token has no text.
  char* takeText();
  // Writes "SYNTAX ERROR" for an element type written as a name group.
  void reportNameGroup();
  // Folds the attribute-list and subclass declarations into the elements
  // they name, and empties their lists.
  void mergeDeclarations(InternalDTD* dtd);

  DTDScanner* giveScanner() const { return scanner; }
  int giveStateDepth() const { return stateTop; }

 private:
  // Reports a scanner's fatal error, naming the file, and fails the parse.
  void reportScannerFailure(const std::runtime_error& failure);
  void pushstack(int condition);
  // False (after reporting) on an empty stack.
  bool popstack(int& condition);

  char* tokenText = nullptr;
  DTDScanner* scanner;
  int stateStack[stateStackSize];
  int stateTop = 0;
  bool errorReported = false;
  // Set once the driver's and the scanner's conditions may disagree or the
  // scanner failed: the parse cannot succeed any more.
  bool failed = false;
  bool parsed = false;
};

}  // namespace tarno
