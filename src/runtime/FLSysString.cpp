// The shell's string value.
#include "runtime/FLSysString.h"

#include "runtime/OutputChannel.h"

namespace tarno {

FLSysString::FLSysString(const std::string& text) : text(text) {}

// Writes the bare text, where the inherited display would go through print and add quotes.
void FLSysString::display(OutputChannel& channel) { channel << text << std::endl; }

void FLSysString::print(OutputChannel& channel) const { channel << "\"" << text << "\""; }

int FLSysString::isA(const std::string& className) const {
  return className == "FLSysString" || FLSysObject::isA(className);
}

std::string FLSysString::giveString() const { return text; }

bool FLSysString::isString(const std::string& text) {
  // The size comes first because front and back need a non-empty string, and a lone quote must not
  // count as both ends.
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

FLSysString* FLSysString::makeWithQuotes(const std::string& text) {
  if (!isString(text)) return nullptr;
  // Drops one character at each end: four characters "ab" give substr(1, 2), and two quotes alone
  // give an empty string.
  return new FLSysString(text.substr(1, text.size() - 2));
}

FLSysString* FLSysString::make(const std::string& text) { return new FLSysString(text); }

}  // namespace tarno
