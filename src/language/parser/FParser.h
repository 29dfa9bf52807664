// The shell's handle on a language front end: a parser object opens a file,
// standard input or one typed line and hands out one statement (an FRule) per
// call. What differs between the syntaxes is only the driver it creates over
// its input (`giveInternalParser`), so one protocol serves both.
#pragma once

#include <istream>
#include <string>

#include "runtime/FLSysObject.h"

namespace tarno {

class SymTab;
class FRule;

// The driver of a generated parser over one input stream. Plain polymorphic
// class (not managed): created with new by `FParser::giveInternalParser`,
// deleted by `FParser::close`.
class InternalFParser {
 public:
  virtual ~InternalFParser() = default;
  // One statement: the rule (null for an empty statement at end of input)
  // with *ok = 1, or null with *ok = 0 when the statement failed. A null
  // table is reported and answers null without writing *ok.
  virtual FRule* parse(SymTab* symTab, int* ok) = 0;
  // Prepares the driver for a new input: line 1 of the file `fileName`.
  virtual void reset(const std::string& fileName) = 0;
  // True while the driver's scanner holds characters it took from the
  // stream but has not scanned yet (a scanner that reads ahead says so).
  virtual bool holdsUnreadInput() { return false; }
  // True once a cancel request (Ctrl-\ or Ctrl-C) ended the input: the
  // statement being read then fails without a message.
  virtual bool cancelled() { return false; }
  // From now on every statement is read as a query, as if it began with
  // "?-" (statements typed at the prompt).
  virtual void askEveryStatement() {}
};

class FParser : public FLSysObject {
 public:
  FParser() = default;
  ~FParser() override;

  // Null without touching *ok while no input is open; otherwise the driver's
  // parse with the same arguments.
  virtual FRule* parse(SymTab* symTab, int* ok);
  // Opens the file `name`, or standard input for "stdin"; 0 (reported as a
  // "ParseError") when it cannot be read.
  virtual int open(const std::string& name);
  // Reads from an in-memory copy of `text`; the file name is empty.
  virtual int openLine(const std::string& text);
  // As openLine, for statements typed at the prompt: each of them is a
  // query, also the second and later ones of one text.
  int openPrompt(const std::string& text);
  // Standard input stays open (its error state is cleared); any other input
  // and the driver are destroyed.
  virtual void close();
  // 1 when no input is open or the next character is end of input (peeked,
  // not consumed; characters the driver has taken but not scanned count).
  virtual int eof();
  // True once a cancel request ended the input; eof() is then 1.
  int cancelled();
  // A new driver of the subclass's syntax over `in` (owned by the caller).
  virtual InternalFParser* giveInternalParser(std::istream& in) = 0;

  int isA(const std::string& className) const override;

 protected:
  InternalFParser* driver = nullptr;
  std::istream* input = nullptr;
};

}  // namespace tarno
