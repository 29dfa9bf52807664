// The method application carrier of the grammars.
#include "language/MethAppl.h"

#include "language/NodeHelpers.h"
#include "language/Path.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Carries a method, its axis and its arguments, holding one reference to the method and to each
// non-null argument until the destructor gives them back.
MethAppl::MethAppl(Path* method, leda_list<Path*>* arguments, Axis axis)
    : method(method), axis(axis), arguments(arguments) {
  if (method) MemoryManager::lock(method);
  nodes::lockElements(arguments);
}

MethAppl::~MethAppl() {
  MemoryManager::release(method);
  nodes::releaseList(arguments);
}

}  // namespace tarno
