// The shell's symbol value and the escape results built on it.
#include "runtime/FLSysSymbol.h"

#include "runtime/OutputChannel.h"

namespace tarno {

FLSysSymbol::FLSysSymbol(const std::string& text) : text(text) {}

// The text is private, so derived classes and isEndEscape read it through this conversion.
FLSysSymbol::operator std::string() const { return text; }

void FLSysSymbol::display(OutputChannel& channel) { channel << "'" << text; }

void FLSysSymbol::print(OutputChannel& channel) const { channel << "FLSysSymbol(" << text << ")"; }

int FLSysSymbol::isA(const std::string& className) const {
  return className == "FLSysSymbol" || FLSysObject::isA(className);
}

FLSysEsc::FLSysEsc(const std::string& text) : FLSysSymbol(text) {}

void FLSysEsc::print(OutputChannel& channel) const {
  channel << "FLSysEsc(";
  FLSysObject::print(channel);
  channel << std::endl << ")";
}

// Asks FLSysSymbol next, so an escape also passes wherever a symbol or a plain FLSysObject is
// expected.
int FLSysEsc::isA(const std::string& className) const {
  return className == "FLSysEsc" || FLSysSymbol::isA(className);
}

// Accepts null. The class is tested before the text, so an ordinary symbol "end" gives false, as
// does an escape "return".
bool isEndEscape(FLSysObject* result) {
  return result && result->isA("FLSysEsc") && static_cast<std::string>(*result) == "end";
}

}  // namespace tarno
