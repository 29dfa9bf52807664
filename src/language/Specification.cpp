// The molecule-part carrier of the grammars.
#include "language/Specification.h"

#include "language/FLiteralList.h"
#include "language/IsaSpec.h"
#include "language/MethListElement.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Carries a molecule's isa part, method entries and filter to the molecule constructor, holding
// references on them until it is destroyed; the getters add no reference, so a user that keeps a
// part must lock it.
Specification::Specification(IsaSpec* isa, leda_list<MethListElement*>* methList, FLiteralList* filter)
    : isa(isa), methList(methList), filter(filter) {
  if (isa) MemoryManager::lock(isa);
  if (filter) MemoryManager::lock(filter);
  if (methList)
    for (MethListElement* e : *methList)
      if (e) MemoryManager::lock(e);
}

Specification::~Specification() {
  MemoryManager::release(isa);
  if (methList) {
    for (MethListElement* e : *methList) MemoryManager::release(e);
    methList->clear();
    // The constructor adopted the list itself, so it must come from new and no other owner may
    // delete it.
    delete methList;
  }
  MemoryManager::release(filter);
}

IsaSpec* Specification::giveIsa() const { return isa; }

leda_list<MethListElement*>* Specification::giveMethList() const { return methList; }

FLiteralList* Specification::giveFilter() const { return filter; }

}  // namespace tarno
