// Parser intermediate: everything a grammar collected behind a molecule's
// host (the isa part, the bracketed method entries and a Wexa filter), handed
// to the molecule constructor in one piece.
#pragma once

#include "platform/Containers.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class FLiteralList;
class IsaSpec;
class MethListElement;

class Specification : public ManagedObject {
 public:
  // References the isa part, each entry and the filter, and takes over the
  // entry list. The filter is shared, not copied: a grammar hands it on as it
  // built it, and copying it at every level of nested filters made reading
  // them cost the square of their depth.
  Specification(IsaSpec* isa, leda_list<MethListElement*>* methList, FLiteralList* filter);
  ~Specification() override;

  virtual IsaSpec* giveIsa() const;
  virtual leda_list<MethListElement*>* giveMethList() const;
  virtual FLiteralList* giveFilter() const;

 private:
  IsaSpec* isa;
  leda_list<MethListElement*>* methList;
  FLiteralList* filter;
};

}  // namespace tarno
