// The bracket entry carrier of the grammars.
#include "language/MethListElement.h"

#include "language/MethAppl.h"
#include "language/MethResult.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Pairs a method application with its result, locking each non-null part here and releasing both
// in the destructor, so they live as long as the pair.
MethListElement::MethListElement(MethAppl* method, MethResult* result) : method(method), result(result) {
  if (method) MemoryManager::lock(method);
  if (result) MemoryManager::lock(result);
}

MethListElement::~MethListElement() {
  MemoryManager::release(method);
  MemoryManager::release(result);
}

}  // namespace tarno
