// Consecutive ground facts of one file kept in a program as symbols alone:
// each fact is a predicate over constants, stored as its predicate and its
// arguments, or a molecule of one method between constants, stored as its
// method, host and value: single-valued as the F-Logic syntax writes it, or
// one value along a child or attribute step as the Wexa syntax's o[m -> v]
// reads once its paths are unnested. A consulted file of many such facts then costs a few words per
// fact rather than a parse tree each, and the parse tree is freed as soon as
// the fact is taken over. The run stands in the program's rule list where
// its facts were read, so listings keep the statement order; a reader that
// needs a fact as a term gets a fresh one (makeTerm).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "language/FRule.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

class FTerm;

class FactRun : public FRule {
 public:
  static const std::string FactRunString;

  // An empty run of facts of the file.
  explicit FactRun(const FRule& firstFact);
  FactRun(const FactRun&);

  // One fact of a run: a predicate and its arguments, or (along an axis) a
  // molecule's method and its host and value as the two arguments.
  struct Fact {
    FSymbol symbol;
    const FSymbol* arguments;
    int count;
    bool molecule;
    Axis axis;  // a molecule's
    // A molecule in the Wexa form: a set of the one value, as WexaMolecule
    // and WexaMSpec.
    bool wexa;
    // Of a copied run: rebuilt as a deep copy of the term read, which gives
    // a Wexa molecule in the plain classes.
    bool copied;
    bool isMolecule() const { return molecule; }
  };

  // Whether the statement is a fact a run can keep: no body and one head
  // term, either a predicate, not a built-in, or a molecule with one
  // single-valued method and nothing else, or a Wexa molecule with one
  // set-valued child or attribute step of one value and nothing else, over
  // constants written plainly (no function terms, lists, brackets or paths).
  static bool fits(const FRule* rule);
  // Takes over a fact that fits; the caller may drop the rule afterwards.
  void add(const FRule* fact);
  // Whether further facts of the rule's file may join this run.
  bool continues(const FRule* fact) const { return sameFile(*fact); }

  // Calls visit(fact) for every fact in order.
  template <class Visit>
  void forEach(Visit&& visit) const {
    for (const Segment& segment : segments) {
      const int count = segment.molecule ? 2 : segment.symbol.getArity();
      Fact fact{segment.symbol, chunks[segment.chunk].data() + segment.start, count, segment.molecule, segment.axis,
                segment.wexa, copied};
      for (std::uint32_t i = 0; i < segment.facts; ++i, fact.arguments += count) visit(fact);
    }
  }
  std::size_t giveCount() const { return count; }
  // The distinct predicates of the run's facts, in the order first met.
  const std::vector<FSymbol>& givePredicates() const { return predicates; }

  // A fresh term of a fact (one reference for the caller), as the parser
  // builds it.
  static FTerm* makeTerm(const Fact& fact);
  // Writes one fact as a fact statement prints: the head, "." and an end of line.
  void printFact(OutputChannel&, SymTab* symbols, const Fact& fact) const;

  using ParseTreeNode::print;
  // Every fact as its statement prints.
  void print(OutputChannel&, SymTab* symbols, SymTab* variables) const override;
  FactRun* deepCopy() const override;
  void appendVars(leda_list<FSymbol>&) const override {}
  int comp(const ParseTreeNode&) const override;
  int isA(const std::string& className) const override;
  RuleType analyze() const override { return Facts; }

 private:
  // Consecutive facts of one predicate (or method and axis) in one chunk:
  // the predicate is kept once for all of them.
  struct Segment {
    FSymbol symbol;
    bool molecule;
    Axis axis;
    bool wexa;
    std::uint32_t chunk;
    std::uint32_t start;
    std::uint32_t facts;
  };
  // The facts' arguments. A segment never straddles chunks, so that its
  // arguments lie together and the run grows without moving what it holds.
  std::vector<std::vector<FSymbol>> chunks;
  std::vector<Segment> segments;
  std::size_t count = 0;
  bool copied = false;
  std::vector<FSymbol> predicates;
  std::unordered_set<std::uint64_t> predicateBits;
};

}  // namespace tarno
