// A set-valued method specification as the Wexa syntax writes it: an axis
// prefix before the method and "->" before the set of values. It answers as
// an MSpec and copies into a plain MSpec.
#pragma once

#include "language/MSpec.h"

namespace tarno {

class WexaMSpec : public MSpec {
 public:
  WexaMSpec(Path* method, Axis axis, leda_list<Path*>* arguments, ArrowType typeOfMethod, leda_list<Path*>* values);

  using MSpec::print;

  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
};

}  // namespace tarno
