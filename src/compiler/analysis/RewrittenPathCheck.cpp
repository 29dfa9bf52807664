// The search for constructs only the XML path rewriter removes.
#include "compiler/analysis/RewrittenPathCheck.h"

#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/IdTerm.h"
#include "language/FRule.h"
#include "language/FTermList.h"

namespace tarno {

int RewrittenPathCheck::isRewritten(FRule* rule) {
  found = false;
  scan(rule->giveHead());
  scan(rule->giveBody());
  return found ? 0 : 1;
}

void RewrittenPathCheck::scan(Path* path) {
  if (path && !found) {
    auto* molecule = dynamic_cast<FMolecule*>(path);
    bool filtered = molecule && molecule->giveFilter() && !molecule->giveFilter()->isempty();
    if (filtered || path->giveResult() || (dynamic_cast<IdTerm*>(path) && path->giveRelative() == RelRelative)) {
      found = true;
      return;
    }
  }
  PtnScanner::scan(path);
}

}  // namespace tarno
