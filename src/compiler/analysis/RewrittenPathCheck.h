// Finds the constructs of the XML path syntax that the path rewriter turns
// into plain literals: a filter on a molecule, a result attached to a path
// step, a term relative to the context node. The translator has no meaning
// for them, so a rule that still holds one is refused, not mistranslated.
// What the rewriter leaves in place passes: a method named by a bare term
// (such as the self specification it makes from a result) starts no path.
#pragma once

#include <unordered_set>

#include "compiler/PtnScanner.h"

namespace tarno {

class FRule;

class RewrittenPathCheck : public QuietScanner {
 public:
  // 1 when neither head nor body holds such a construct.
  int isRewritten(FRule* rule);

  using PtnScanner::scan;
  void scan(Path*) override;
  void scan(Reference*) override;
  void scan(Spec*) override;

 private:
  // The method terms of the steps and specifications entered so far.
  std::unordered_set<const Path*> methodNames;
  bool found = false;
};

}  // namespace tarno
