// The answer printer as the engine sees it: the program driver prints
// headers and answers through it, and the evaluators show the bindings of
// their insertion trace with one of their own. The printer itself belongs to
// the shell, which installs the function that makes one.
#pragma once

#include <iosfwd>
#include <string>

#include "runtime/FLSysObject.h"

namespace tarno {

class FRule;
class OMAccess;
class Operand;

class PPProtocol : public FLSysObject {
 public:
  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override = 0;
  int isA(const std::string& className) const override = 0;
  virtual FLSysObject* help() const = 0;
  virtual void display(std::ostream& stream) = 0;
  using FLSysObject::display;
  virtual void clear() = 0;
  virtual void mode(std::string m) = 0;
  virtual void style(std::string s) = 0;
  virtual void makeAddOutput(FRule* query) = 0;
  virtual void makeOutput(FRule* query, Operand& answer) = 0;
};

// A new printer over the access layer (count 1), or null when the shell has
// installed none.
using PrinterMaker = PPProtocol* (*)(OMAccess* access);
void setPrinterMaker(PrinterMaker maker);
PPProtocol* makePrinter(OMAccess* access);

}  // namespace tarno
