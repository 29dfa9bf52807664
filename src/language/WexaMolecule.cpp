// The Wexa source form of a molecule.
#include "language/WexaMolecule.h"

#include "language/FLiteralList.h"
#include "language/Spec.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Builds a molecule through FMolecule and writes it in Wexa syntax: host, isa part, method entries
// joined by "and", then the filter in brackets of its own, with outer parentheses when enclosed is
// set.
WexaMolecule::WexaMolecule(Path* host, Specification* spec) : FMolecule(host, spec, 1) {}

WexaMolecule::WexaMolecule(Path* host, Path* superclass, leda_list<Spec*>* specs, InheritanceType inheritance,
                           FLiteralList* filter)
    : FMolecule(host, superclass, specs, inheritance) {
  // The molecule gets a filter of its own, so the caller's stays the caller's.
  if (filter) this->filter = filter->deepCopy();
}

void WexaMolecule::print(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  if (enclosed) ch << "(";
  if (leftPath) leftPath->print(ch, symbols, variables);
  printIsa(ch, " isa ", " subcl ", symbols, variables);
  if (properties && !properties->empty()) {
    ch << "[";
    bool first = true;
    for (Spec* s : *properties) {
      if (!first) ch << " and ";
      first = false;
      if (s)
        s->print(ch, symbols, variables);
      else
        ch << "NULL";
    }
    ch << "]";
  } else if (properties && inheritance == InhNone) {
    // An existing but empty list prints "[]" only under InhNone; a null list, or an empty one with
    // another inheritance, writes no brackets.
    ch << "[]";
  }
  if (filter && !filter->isempty()) {
    ch << "[";
    filter->print(ch, symbols, variables);
    ch << "]";
  }
  if (enclosed) ch << ")";
}

}  // namespace tarno
