// The fixed walk order of the visitor and its reports of missing nodes.
#include "compiler/PtnScanner.h"

#include "language/AggExpr.h"
#include "language/ArithmeticExpr.h"
#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/MSpec.h"
#include "language/PTerm.h"
#include "language/Reference.h"
#include "language/SSpec.h"
#include "shell/runtime/ErrorHandler.h"
#include "shell/runtime/OutputChannel.h"

namespace tarno {

const Error PtnScanner::UnknownPath(6, 12, Error::RealError, "Unknown subclass of Path",
                                    "Unknown subclass of Path occured. This subclass of Path won't be scanned.",
                                    "PtnScanner::scan(Path*)", "");

namespace {

int lengthOf(const leda_list<Path*>* list) { return list ? list->size() : 0; }

}  // namespace

void PtnScanner::print(OutputChannel& channel) const { channel << "aPtnScanner"; }

int PtnScanner::isA(const std::string& className) const {
  return className == "PtnScanner" ? 1 : FLSysObject::isA(className);
}

void PtnScanner::indicateError(const std::string& place) {
  CentralErrorHandler.Report(Error(
      6, 11, Error::RealError, "Unexpected NULL pointer",
      "Unexpected NULL pointer occured. This might cause an invalid computation in subclass of PtnScanner", place,
      ""));
}

void PtnScanner::scan(FLiteralList* list) {
  if (!list || !list->giveValue()) return;
  for (FLiteral* literal : *list->giveValue()) {
    if (!literal) break;
    scan(literal);
    transpose();
  }
}

void PtnScanner::scan(FTermList* list) {
  if (!list || list->empty()) return;
  for (auto it = list->first(); it; it = list->succ(it)) scan(list->contents(it));
  transpose(list);
}

void PtnScanner::scan(FLiteral* literal) {
  if (!literal || !literal->giveBody()) {
    indicateError("PtnScanner::scan(FLiteral*)");
    return;
  }
  bool isNegated = literal->giveNegation();
  if (isNegated) negated = 1;
  scan(literal->giveBody());
  if (isNegated) {
    transpose(literal);
    negated = 0;
  }
}

void PtnScanner::scan(FTerm* term) {
  if (!term) {
    indicateError("PtnScanner::scan(FTerm)");
    return;
  }
  if (auto* predicate = dynamic_cast<PTerm*>(term))
    scan(predicate);
  else if (auto* path = dynamic_cast<Path*>(term))
    scan(path);
  else
    CentralErrorHandler.Report(UnknownPath);
}

void PtnScanner::scan(PTerm* term) {
  if (!term) {
    indicateError("PtnScanner::scan(PTerm*)");
    return;
  }
  scan(term->giveArguments());
  transpose(term, lengthOf(term->giveArguments()));
}

void PtnScanner::scan(leda_list<Path*>* paths) {
  if (!paths) return;
  for (Path* path : *paths) scan(path);
}

void PtnScanner::scan(Path* path) {
  if (!path) {
    indicateError("PtnScanner::scan(Path*)");
    return;
  }
  if (auto* compound = dynamic_cast<CPath*>(path))
    scan(compound);
  else if (auto* idTerm = dynamic_cast<IdTerm*>(path))
    scan(idTerm);
  else if (auto* arithmetic = dynamic_cast<ArithmeticExpr*>(path))
    scan(arithmetic);
  else if (auto* aggregate = dynamic_cast<AggExpr*>(path))
    scan(aggregate);
  else
    CentralErrorHandler.Report(UnknownPath);
}

void PtnScanner::scan(CPath* path) {
  if (!path) {
    indicateError("PtnScanner::scan(CPath*)");
    return;
  }
  if (auto* molecule = dynamic_cast<FMolecule*>(path))
    scan(molecule);
  else if (auto* reference = dynamic_cast<Reference*>(path))
    scan(reference);
  else
    CentralErrorHandler.Report(UnknownPath);
}

void PtnScanner::scan(ArithmeticExpr* expr) {
  if (!expr) {
    indicateError("PtnScanner::scan(ArithmeticExpr*)");
    return;
  }
  scan(expr->firstOperand());
  scan(expr->secondOperand());
  transpose(expr);
}

void PtnScanner::scan(AggExpr* aggregate) {
  if (!aggregate) {
    indicateError("PtnScanner::scan(AggExpr*)");
    return;
  }
  scan(aggregate->giveOperand());
  transpose(aggregate);
}

void PtnScanner::scan(FMolecule* molecule) {
  currentMolecule = molecule;
  if (!molecule || !molecule->giveLeftPath()) {
    indicateError("PtnScanner::scan(FMolecule*)");
    return;
  }
  scan(molecule->giveLeftPath());
  InheritanceType inheritance = molecule->giveInheritance();
  if (inheritance != InhNone) {
    scan(molecule->giveSuperclass());
    transpose(molecule);
  }
  leda_list<Spec*>* specs = molecule->giveProperties();
  specCount = specs ? specs->size() : 0;
  if (specCount > 0) {
    for (Spec* spec : *specs) scan(spec);
  } else if (inheritance == InhNone) {
    unspecifiedObj();
  }
}

void PtnScanner::scan(Reference* reference) {
  if (!reference || !reference->giveLeftPath()) {
    indicateError("PtnScanner::scan(Reference*)");
    return;
  }
  scan(reference->giveLeftPath());
  scan(reference->giveMethod());
  scan(reference->giveArguments());
  transpose(reference, lengthOf(reference->giveArguments()));
}

void PtnScanner::scan(Spec* spec) {
  if (!spec) {
    indicateError("PtnScanner::scan(Spec*)");
    return;
  }
  scan(spec->giveMethod());
  int numArgs = lengthOf(spec->giveArguments());
  scan(spec->giveArguments());
  if (auto* multi = dynamic_cast<MSpec*>(spec)) {
    scan(multi->giveValues());
    transpose(spec, numArgs, lengthOf(multi->giveValues()));
    return;
  }
  auto* single = dynamic_cast<SSpec*>(spec);
  Path* value = single ? single->giveValue() : nullptr;
  if (!value) {
    indicateError("PtnScanner::scan(Spec*)");
    return;
  }
  scan(value);
  transpose(spec, numArgs, 1);
}

void PtnScanner::scan(IdTerm* term) {
  if (!term) {
    indicateError("PtnScanner::scan(IdTerm*)");
    return;
  }
  if (auto* variable = dynamic_cast<FVar*>(term)) {
    transpose(variable);
    return;
  }
  auto* function = dynamic_cast<FunctionTerm*>(term);
  if (!function) {
    CentralErrorHandler.Report(UnknownPath);
    return;
  }
  scan(function->giveArguments());
  transpose(function, lengthOf(function->giveArguments()));
}

}  // namespace tarno
