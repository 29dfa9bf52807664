// The search for constructs only the XML path rewriter removes.
#include "compiler/analysis/RewrittenPathCheck.h"

#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/IdTerm.h"
#include "language/Reference.h"
#include "language/Spec.h"
#include "language/FRule.h"
#include "language/FTermList.h"

namespace tarno {

// Walks head and body and returns 0 if a filter, an attached result or a context-relative term
// turns up, else 1. The overrides for steps and specifications record the method term before the
// base walk, so scan(Path*) can exempt it from the relative test. The set holds node addresses and
// is emptied around each call.
int RewrittenPathCheck::isRewritten(FRule* rule) {
  found = false;
  methodNames.clear();
  scan(rule->giveHead());
  scan(rule->giveBody());
  methodNames.clear();
  return found ? 0 : 1;
}

void RewrittenPathCheck::scan(Path* path) {
  // After a find the tests are skipped, since one is enough.
  if (path && !found) {
    NodeKind kind = kindOf(path);
    auto* molecule = kind == NodeKind::Molecule ? static_cast<FMolecule*>(path) : nullptr;
    bool filtered = molecule && molecule->giveFilter() && !molecule->giveFilter()->isempty();
    bool idTerm = (kind == NodeKind::Variable || kind == NodeKind::Function) && !methodNames.count(path);
    if (filtered || path->giveResult() || (idTerm && path->giveRelative() == RelRelative)) {
      found = true;
      return;
    }
  }
  PtnScanner::scan(path);
}

void RewrittenPathCheck::scan(Reference* reference) {
  if (reference) methodNames.insert(reference->giveMethod());
  PtnScanner::scan(reference);
}

void RewrittenPathCheck::scan(Spec* spec) {
  if (spec) methodNames.insert(spec->giveMethod());
  PtnScanner::scan(spec);
}

}  // namespace tarno
