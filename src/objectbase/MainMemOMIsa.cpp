// The isa closure over stored membership and subclass facts, and the check
// of data facts against signatures.
//
// Not built yet: every operation below is a STUB that answers "no" and
// reports nothing.
#include "objectbase/MainMemOM.h"

namespace tarno {

// STUB: the closure walk is not built yet.
int MainMemOM::isarelation(const InternalName&, const InternalName&, InheritanceType) { return 0; }

// STUB: see isarelation.
void MainMemOM::giveSuperclasses(const InternalName&, set<InternalName>&) {}

// STUB: see isarelation.
void MainMemOM::giveSubclasses(const InternalName&, set<InternalName>&) {}

// STUB: the signature check is not built yet.
void MainMemOM::typeCheck() {}

// STUB: see typeCheck.
void MainMemOM::errormessage(leda_list<InternalName*>&, set<int>&, InternalName&, Iterator*, MethodType, int) {}

// STUB: see typeCheck.
int MainMemOM::covered(leda_list<InternalName*>&, InternalName&, InternalName&, Iterator*, Iterator*) { return 0; }

// STUB: see typeCheck.
int MainMemOM::covered(leda_list<InternalName*>&, set<int>&, InternalName&, InternalName&, Iterator*, Iterator*,
                       Iterator*, Iterator*) {
  return 0;
}

}  // namespace tarno
