// Parser intermediate: the isa part of a molecule (":" or "::" and the class)
// on its way from a grammar action to the molecule constructor.
#pragma once

#include "language/vocabulary/LanguageEnums.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class Path;

class IsaSpec : public ManagedObject {
 public:
  // References the superclass.
  IsaSpec(InheritanceType inheritance, Path* superclass);
  ~IsaSpec() override;

  InheritanceType giveInheritance() const { return inheritance; }
  Path* giveSuperclass() const { return superclass; }

 private:
  InheritanceType inheritance;
  Path* superclass;
};

}  // namespace tarno
