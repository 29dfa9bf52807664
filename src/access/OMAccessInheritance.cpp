// Signature inheritance, the trigger search for inherited values, its search
// control and the class queries built on them. Until they are in place no
// search runs: signature atoms are answered from the stored facts and no
// value is inherited.
#include "access/OMAccess.h"
#include "shell/runtime/MemoryManager.h"

namespace tarno {

Iterator* OMAccess::matchSig(MethodType, InternalName*, int, Iterator* previous) {
  MemoryManager::release(previous);
  return nullptr;
}

int OMAccess::startSearch(int, int) { return 0; }

int OMAccess::stopSearch() { return 0; }

int OMAccess::searchSuccessful() { return successCount != 0; }

int OMAccess::clearSuccess() {
  const int count = successCount;
  successCount = 0;
  return count;
}

Iterator* OMAccess::insertionIsNew(Iterator*, InternalName, int, MethodType) { return nullptr; }

set<InternalName>* OMAccess::findDirectSuperclasses(InternalName, InheritanceType) { return nullptr; }

Iterator* OMAccess::findTrigger(MethodType, InternalName*, int) { return nullptr; }

void OMAccess::setCorrectTypes(MethodType, MethodType&, InheritanceType&) {}

Iterator* OMAccess::simpleFindTrigger(MethodType, InternalName*, int) { return nullptr; }

Iterator* OMAccess::existsSignature(const InternalName&, const InternalName&, int, MethodType) { return nullptr; }

set<InternalName>* OMAccess::getLowestClasses(set<InternalName>*) { return nullptr; }

int OMAccess::occursAsHostClass(const InternalName&) { return 0; }

int OMAccess::occursAsResultClass(const InternalName&) { return 0; }

int OMAccess::occursAsArgumentClass(const InternalName&) { return 0; }

set<InternalName>* OMAccess::collectRelevantSuperClasses(const InternalName&, InheritanceType) { return nullptr; }

InternalName OMAccess::getLowestRelevantClass(const InternalName&) { return InternalName::ObjectType; }

MethodType OMAccess::InternalName2ArrowType(const InternalName&) { return MtAny; }

}  // namespace tarno
