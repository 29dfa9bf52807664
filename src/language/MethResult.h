// The value side of a method step as the grammars collect it: an arrow with
// one value path (SMethResult) or a list of value paths (MMethResult). The
// molecule constructor turns these into method specifications, and a path
// may carry one behind it (Path::setResult).
#pragma once

#include <string>

#include "language/vocabulary/LanguageEnums.h"
#include "platform/Containers.h"
#include "runtime/FLSysObject.h"

namespace tarno {

class OutputChannel;
class Path;
class SymTab;

class MethResult : public FLSysObject {
 public:
  explicit MethResult(ArrowType arrow);
  ~MethResult() override;

  using FLSysObject::print;

  // A new result of the same kind with copies of its paths (one reference
  // for the caller); null when the copy failed.
  virtual MethResult* deepCopy() const = 0;
  virtual ArrowType giveArrow() const;
  // The single value path, null for a multi-valued result (borrowed).
  virtual Path* giveResult() const;
  // The value list, null for a single-valued result (borrowed).
  virtual leda_list<Path*>* giveResults() const;
  // Writes the arrow and the value(s) in source syntax.
  virtual void print(OutputChannel&, SymTab* symbols, SymTab* variables) const = 0;

 protected:
  ArrowType arrow;
};

}  // namespace tarno
