// The writer behind every dump and export of the object base. The object base
// decides what is written and in which order and calls one operation per
// syntactic piece; the formatter decides the characters, so swapping it swaps
// the output language. Everything goes to debugChannel.
#pragma once

#include <string>

#include "language/vocabulary/LanguageEnums.h"
#include "language/vocabulary/InternalName.h"
#include "runtime/FLSysObject.h"

namespace tarno {

class OM;

class DumpFormatter : public FLSysObject {
 public:
  DumpFormatter() = default;
  // The object base renders identifiers; it is borrowed, not locked.
  explicit DumpFormatter(OM* base) : om(base) {}
  ~DumpFormatter() override;

  // Operations that "return" a text write nothing; the others write on
  // debugChannel and return nothing.
  virtual void printProlog(const std::string& root, const std::string& idKind, const std::string& idText) = 0;
  virtual void startOutput(const std::string& root) = 0;
  virtual void endOutput(const std::string& root) = 0;
  virtual void printSubclass(const InternalName& x, const InternalName& c) = 0;
  virtual void printIsa(const InternalName& x, const InternalName& c) = 0;
  virtual void emptyline();
  virtual void startObject(const InternalName& x, const InternalName& cls) = 0;
  virtual void startObjectBody() = 0;
  virtual void finishObject(const InternalName& x, const InternalName& cls) = 0;
  virtual void printPropertySeparator() = 0;
  virtual std::string startParams() = 0;
  virtual std::string addParam(int i, const InternalName& a) = 0;
  virtual std::string addParam(const InternalName& name, int i, const InternalName& a) = 0;
  // The text of an identifier as XML ids, references, values and element
  // names use it: quotes and the characters "().@ ," gone or turned into "-".
  virtual std::string InternalName2XMLID(const InternalName& x);
  virtual std::string closeParam() = 0;
  virtual std::string printArrow(MethodType k) = 0;
  virtual void openSetSlot(const std::string& method, const std::string& rest, const std::string& open) = 0;
  virtual void closeBracket(const std::string& close) = 0;
  virtual void outputScalarSlot(const std::string& method, const std::string& rest, const InternalName& v) = 0;
  virtual void startSFrame(const std::string& text) = 0;
  virtual void printParams(const std::string& text) = 0;
  virtual std::string outputElement(const InternalName& x, const std::string& attrs, const std::string& content) = 0;
  virtual std::string outputElement(const InternalName& x, const std::string& attrs, const InternalName& y) = 0;
  virtual std::string outputObject(const InternalName& x, const InternalName& cls, const std::string& attrs,
                                   const std::string& content, int withId, const std::string& indent) = 0;
  virtual void outputElementOfResultSet(const std::string& method, const std::string& rest, const InternalName& e,
                                        int i) = 0;
  virtual void outputElem(const std::string& text) = 0;
  virtual void startPredFrame(const std::string& name) = 0;
  virtual void theComma() = 0;
  virtual void thePredFrame(const InternalName& a, const std::string& text, int i) = 0;
  virtual void closePredFrame() = 0;
  virtual void noArgPred(const std::string& name) = 0;

  OM* giveOM() const { return om; }

 protected:
  // The F-Logic text of x (strings quoted); empty when it has none.
  std::string printedForm(const InternalName& x) const;
  // The same, with a path object that holds "." or "!" put in parentheses.
  std::string classForm(const InternalName& x) const;

  OM* om = nullptr;
};

// The store knows formatters only through this interface; the access layer,
// which holds the concrete ones, installs the function that makes the
// formatter of a dump mode (an OutputMode). Without it dumps write nothing.
using DumpFormatterMaker = DumpFormatter* (*)(int mode, OM* base);
void setDumpFormatterMaker(DumpFormatterMaker maker);
// A new formatter for the mode (count 1, the caller releases it), or null.
DumpFormatter* makeDumpFormatter(int mode, OM* base);

}  // namespace tarno
