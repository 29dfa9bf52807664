// A method result with one value path: "-> v" or "*-> v" behind a method
// application, or the value a path step carries.
#pragma once

#include "language/MethResult.h"

namespace tarno {

class SMethResult : public MethResult {
 public:
  // Takes a reference to the result path.
  SMethResult(ArrowType arrow, Path* result);
  ~SMethResult() override;

  using MethResult::print;

  // Answers only for its own class name among the result kinds; other names
  // go to FLSysObject.
  int isA(const std::string& className) const override;
  MethResult* deepCopy() const override;
  Path* giveResult() const override;
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;

 private:
  Path* result;
};

}  // namespace tarno
