// A single-valued method result and its source form.
#include "language/SMethResult.h"

#include "language/Path.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Pairs an arrow kind with one counted reference to a value path, which may be null, and writes
// both in source syntax; copying gives the new result a value path of its own.
SMethResult::SMethResult(ArrowType arrow, Path* result) : MethResult(arrow), result(result) {
  if (result) MemoryManager::lock(result);
}

SMethResult::~SMethResult() { MemoryManager::release(result); }

int SMethResult::isA(const std::string& className) const {
  return className == "SMethResult" || FLSysObject::isA(className);
}

MethResult* SMethResult::deepCopy() const {
  Path* value = nullptr;
  bool lost = false;
  if (result) {
    value = result->deepCopy();
    lost = value == nullptr;
  }
  auto* copy = new SMethResult(arrow, value);
  // The copied value arrives with one reference and the constructor adds a second; this release
  // takes the count from 2 back to 1.
  MemoryManager::release(value);  // the copy holds its own reference
  if (lost) CentralErrorHandler.Report(FLSysObject::OutOfMemory);
  return copy;
}

Path* SMethResult::giveResult() const { return result; }

void SMethResult::print(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  // ArFunc and ArSet print the same sign, as do the two inheriting kinds, so the text alone does
  // not tell which arrow is stored.
  switch (arrow) {
    case ArFunc:
    case ArSet: ch << " -> "; break;
    case ArFuncInherit:
    case ArSetInherit: ch << " *-> "; break;
    case ArFuncSig: ch << " => "; break;
    case ArSetSig: ch << " =>> "; break;
    default: break;
  }
  if (result) result->print(ch, symbols, variables);
}

}  // namespace tarno
