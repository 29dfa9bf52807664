// A method step as the Wexa syntax writes it: "o/m", "o/descendant::m",
// "o/@m", "o!f()", "o:m". It answers as a Reference; its copy stays a
// WexaReference.
#pragma once

#include "language/Reference.h"

namespace tarno {

class WexaReference : public Reference {
 public:
  WexaReference(Path* host, MethRef* step);
  WexaReference(const WexaReference&);

  using Reference::print;

  // Never writes parentheses around the step.
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  WexaReference* deepCopy() const override;
};

}  // namespace tarno
