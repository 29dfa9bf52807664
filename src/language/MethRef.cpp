// The path step carrier of the grammars.
#include "language/MethRef.h"

#include "language/MethAppl.h"
#include "runtime/MemoryManager.h"

namespace tarno {

MethRef::MethRef(MethAppl* method, ArrowType arrow) : method(method), arrow(arrow) {
  if (method) MemoryManager::lock(method);
}

MethRef::~MethRef() { MemoryManager::release(method); }

}  // namespace tarno
