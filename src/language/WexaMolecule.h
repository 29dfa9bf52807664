// A molecule as the Wexa syntax writes it: "isa" and "subcl" for the isa
// part, " and " between entries, a filter in a second pair of brackets. It
// answers as an FMolecule and copies into a plain FMolecule.
#pragma once

#include "language/FMolecule.h"

namespace tarno {

class WexaMolecule : public FMolecule {
 public:
  WexaMolecule(Path* host, Specification* spec);
  // The filter is deep-copied when given.
  WexaMolecule(Path* host, Path* superclass, leda_list<Spec*>* specs, InheritanceType inheritance,
               FLiteralList* filter);

  using FMolecule::print;

  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
};

}  // namespace tarno
