// The dependency graph of a program's rules over the keys they derive and
// read, its strongly connected components and the strata they give.
//
// Rules and keys are both nodes: a rule points to the keys it reads, a key
// to the rules that derive it. Wildcards get nodes of their own (reading any
// method, deriving any method, reading everything, deriving everything), so
// the graph stays linear in the size of the program.
#include "compiler/analysis/Stratifier.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "compiler/PtnScanner.h"
#include "language/AggExpr.h"
#include "language/FLiteralList.h"
#include "language/FProgram.h"
#include "language/FactRun.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/PTerm.h"
#include "language/Reference.h"
#include "language/Spec.h"

namespace tarno {

namespace {

// ObjectKey stands for the objects of one functor (a symbol constant or a
// function symbol) that rule heads make.
enum KeyKind : std::int64_t { PredicateKey, MethodKey, AnyMethodKey, IsaKey, AllKey, ObjectKey };

struct Key {
  KeyKind kind;
  FSymbol symbol;
};

struct KeyUse {
  Key key;
  bool negative;
};

std::int64_t keyCode(const Key& key) {
  const FSymbol& s = key.symbol;
  return (static_cast<std::int64_t>(key.kind) << 56) ^ (static_cast<std::int64_t>(s.getType()) << 48) ^
         (static_cast<std::int64_t>(s.getArity() & 0xff) << 40) ^ static_cast<std::uint32_t>(s.getKey());
}

Key methodKeyOf(const Path* method) {
  if (method && PtnScanner::kindOf(method) == PtnScanner::NodeKind::Function) {
    auto* name = static_cast<const FunctionTerm*>(method);
    if (!name->giveArguments()) return {MethodKey, name->giveValue()};
  }
  return {AnyMethodKey, FSymbol()};
}

// Names ground function terms: equal ground terms (FunctionTerm::comp) get
// the same number, a term with a variable gets none (-1). A term is numbered
// from its functor, its arguments that are function terms by their numbers
// and its other arguments as they compare. A list nests in the last argument
// of its cells, so each cell's number is kept and a cell asks only its tail's
// kept number: a long list is walked once, and two equal long lists are told
// equal cell by cell, not by walking the rest of both lists from every cell.
class GroundIds {
 public:
  int operator()(const FunctionTerm* term) {
    std::vector<const FunctionTerm*> chain;
    for (const FunctionTerm* cell = term; cell && !ids.count(cell); cell = PtnScanner::nextCell(cell)) chain.push_back(cell);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      int id = number(*it);
      ids[*it] = id;
    }
    return ids.at(term);
  }

 private:
  // An argument: a function term's number, or another node as it compares.
  struct Argument {
    int id;
    const Path* other;
  };
  struct Shape {
    FSymbol functor;
    std::vector<Argument> arguments;
  };
  struct ShapeOrder {
    bool operator()(const Shape& a, const Shape& b) const {
      if (int r = a.functor.comp(b.functor)) return r < 0;
      if (a.arguments.size() != b.arguments.size()) return a.arguments.size() < b.arguments.size();
      for (size_t i = 0; i < a.arguments.size(); ++i) {
        const Argument& x = a.arguments[i];
        const Argument& y = b.arguments[i];
        if (x.id != y.id) return x.id < y.id;
        if (x.other == y.other) continue;
        if (!x.other || !y.other) return !x.other;
        if (int r = x.other->preComp(*y.other)) return r < 0;
      }
      return false;
    }
  };

  // The cell's number, its function-term arguments already numbered.
  int number(const FunctionTerm* cell) {
    Shape shape{cell->giveValue(), {}};
    leda_list<Path*>* arguments = cell->giveArguments();
    if (arguments)
      for (auto item = arguments->first(); item; item = arguments->succ(item)) {
        Path* argument = arguments->inf(item);
        if (argument && PtnScanner::kindOf(argument) == PtnScanner::NodeKind::Function) {
          int id = (*this)(static_cast<const FunctionTerm*>(argument));
          if (id < 0) return -1;
          shape.arguments.push_back({id, nullptr});
          continue;
        }
        if (argument) {
          leda_list<FSymbol> variables;
          argument->appendVars(variables);
          if (!variables.empty()) return -1;
        }
        shape.arguments.push_back({-1, argument});
      }
    return shapes.try_emplace(std::move(shape), static_cast<int>(shapes.size())).first->second;
  }

  std::unordered_map<const FunctionTerm*, int> ids;
  std::map<Shape, int, ShapeOrder> shapes;
};

using TermSet = std::unordered_set<int>;

// The ground terms facts name, which exist from the start: the numbers of
// those of facts read as statements, and the constants of runs of facts,
// found by symbol. A run's constants are gathered and sorted when a rule
// first asks about a constant, so a program of facts alone never does it
// and a long run costs no numbered term per constant.
class KnownTerms {
 public:
  KnownTerms(TermSet terms, FProgram* program) : terms(std::move(terms)), program(program) {}

  bool contains(int id) const { return terms.count(id) != 0; }
  bool runsName(const FSymbol& symbol) {
    if (!gathered) gather();
    return std::binary_search(constants.begin(), constants.end(), symbol.bits());
  }

 private:
  // Only symbols of objects that heads can make matter (see mayBeMade).
  void gather() {
    gathered = true;
    auto note = [&](const FSymbol& symbol) {
      if (symbol.getType() == InternalName::FunctionSym) constants.push_back(symbol.bits());
    };
    for (auto item = program->first(); item; item = program->succ(item)) {
      FRule* rule = nullptr;
      if (program->analyze(item, rule) != FRule::Facts) continue;
      static_cast<FactRun*>(rule)->forEach([&](const FactRun::Fact& fact) {
        if (fact.isMolecule()) note(fact.symbol);
        for (int i = 0; i < fact.count; ++i) note(fact.arguments[i]);
      });
    }
    std::sort(constants.begin(), constants.end());
    constants.erase(std::unique(constants.begin(), constants.end()), constants.end());
  }

  TermSet terms;
  FProgram* program;
  bool gathered = false;
  std::vector<std::uint64_t> constants;
};

// The objects of a function term that may not exist yet: those of its
// functor, unless it is ground and among the terms facts name (known), which
// exist from the start.
bool mayBeMade(FunctionTerm* term, KnownTerms& known, GroundIds& ids) {
  if (term->giveValue().getType() != InternalName::FunctionSym) return false;
  int id = ids(term);
  if (id < 0) return true;
  if (known.contains(id)) return false;
  // A run keeps constants only: terms without arguments.
  leda_list<Path*>* arguments = term->giveArguments();
  return !((!arguments || arguments->empty()) && known.runsName(term->giveValue()));
}

// Collects the keys a rule head derives or a rule body reads. A head makes
// the objects it names. A test of objects in a body (a built-in such as "="
// or a comparison, or a bare object) fails while an object it names does not
// exist, which matters when the test binds a variable or has none (S = c,
// c = c; not where stored facts bind its variables, X = c after p(X)): such a
// test reads the objects it names.
class KeyCollector : public PtnScanner {
 public:
  KeyCollector(bool head, KnownTerms& known, GroundIds& ids) : head(head), known(known), ids(ids) {}

  std::vector<KeyUse> keys;

  using PtnScanner::scan;
  void scan(AggExpr* aggregate) override {
    ++aggregateDepth;
    PtnScanner::scan(aggregate);
    --aggregateDepth;
  }

  // The reads of the tests, once the whole body has told which variables
  // its stored facts bind.
  void finish() {
    for (const Test& test : tests) {
      bool binds = !test.negated && std::any_of(test.variables.begin(), test.variables.end(), [&](const FSymbol& v) {
        return std::find(bound.begin(), bound.end(), v) == bound.end();
      });
      if (test.variables.empty() || binds)
        for (const FSymbol& functor : test.functors) keys.push_back({{ObjectKey, functor}, test.negative});
    }
    tests.clear();
  }

  void transpose() override {
    if (readsFacts) bound.insert(bound.end(), variables.begin(), variables.end());
    readsFacts = false;
    named.clear();
    variables.clear();
  }
  void transpose(FTermList*) override {}
  void transpose(FLiteral*) override {}
  void transpose(PTerm* term, int) override {
    // In a head only "=" passes the analysis; it merges objects.
    if (term->isBuiltInPred()) {
      if (head) add({AllKey, FSymbol()});
      test();
      return;
    }
    add({PredicateKey, term->givePredicate()});
  }
  void transpose(ArithmeticExpr*) override {}
  void transpose(AggExpr*) override {}
  void transpose(Spec* spec, int, int) override { add(methodKeyOf(spec->giveMethod())); }
  void transpose(FMolecule*) override { add({IsaKey, FSymbol()}); }
  void transpose(Reference* reference, int) override { add(methodKeyOf(reference->giveMethod())); }
  void transpose(FunctionTerm* term, int) override {
    if (!mayBeMade(term, known, ids)) return;
    if (head)
      add({ObjectKey, term->giveValue()});
    else
      named.push_back(term->giveValue());
  }
  void transpose(FVar* variable) override { variables.push_back(variable->giveRepresentation()); }
  void unspecifiedObj() override {
    add({AllKey, FSymbol()});
    test();
  }

 private:
  struct Test {
    std::vector<FSymbol> functors;
    std::vector<FSymbol> variables;
    bool negated;
    bool negative;
  };

  void add(Key key) {
    keys.push_back({key, !head && (negated || aggregateDepth > 0)});
    if (!head && !negated && key.kind != AllKey) readsFacts = true;
  }
  void test() {
    if (!head && !named.empty()) tests.push_back({named, variables, negated != 0, negated || aggregateDepth > 0});
    named.clear();
    variables.clear();
  }

  bool head;
  KnownTerms& known;
  GroundIds& ids;
  int aggregateDepth = 0;
  // The functors and variables met since the current literal began.
  std::vector<FSymbol> named;
  std::vector<FSymbol> variables;
  // Whether the current literal reads stored facts, and the variables such
  // literals bind.
  bool readsFacts = false;
  std::vector<FSymbol> bound;
  std::vector<Test> tests;
};

// The terms the program's facts name, at any depth.
class TermCollector : public QuietScanner {
 public:
  explicit TermCollector(GroundIds& ids) : ids(ids) {}

  TermSet found;

  void transpose(FunctionTerm* term, int) override {
    int id = ids(term);
    if (id >= 0) found.insert(id);
  }
  using QuietScanner::scan;

 private:
  GroundIds& ids;
};

}  // namespace

struct Stratifier::Graph {
  std::vector<FRule*> rules;  // node i < rules.size() is rule i
  // Successors; a negative edge to v is stored as -(v + 1).
  std::vector<std::vector<int>> successors;
  std::unordered_map<std::int64_t, int> keyNodes;
  std::vector<int> readKeyNodes;  // every key node a read can reach
  int anyMethodRead = -1, anyMethodDerived = -1, everythingRead = -1, everythingDerived = -1;
  std::vector<int> component;  // per node
  std::vector<int> stratumOfRule;

  int newNode() {
    successors.emplace_back();
    return static_cast<int>(successors.size()) - 1;
  }
  int keyNode(const Key& key) {
    auto [it, added] = keyNodes.try_emplace(keyCode(key), 0);
    if (added) {
      it->second = newNode();
      readKeyNodes.push_back(it->second);
    }
    return it->second;
  }
  void edge(int from, int to, bool negative = false) { successors[from].push_back(negative ? -(to + 1) : to); }

  // The node a read of key points to.
  int readNode(const Key& key) {
    switch (key.kind) {
      case AnyMethodKey:
        return anyMethodRead;
      case AllKey:
        return everythingRead;
      default:
        return keyNode(key);
    }
  }
  // The node whose successors are the rules deriving key.
  int derivedNode(const Key& key) {
    switch (key.kind) {
      case AnyMethodKey:
        return anyMethodDerived;
      case AllKey:
        return everythingDerived;
      default:
        return keyNode(key);
    }
  }

  void components();
};

Stratifier::Stratifier() : graph(new Graph) {}

Stratifier::~Stratifier() { delete graph; }

void Stratifier::build(FProgram* program) {
  delete graph;
  graph = new Graph;
  recursive.clear();
  Graph& g = *graph;
  for (auto item = program->first(); item; item = program->succ(item)) {
    FRule* rule = nullptr;
    if (program->analyze(item, rule) == FRule::Rule) g.rules.push_back(rule);
  }
  for (size_t i = 0; i < g.rules.size(); ++i) g.newNode();
  g.anyMethodRead = g.newNode();
  g.anyMethodDerived = g.newNode();
  g.everythingRead = g.newNode();
  g.everythingDerived = g.newNode();

  GroundIds ids;
  TermCollector facts(ids);
  for (auto item = program->first(); item; item = program->succ(item)) {
    FRule* rule = nullptr;
    const int kind = program->analyze(item, rule);
    if (kind == FRule::Fact) facts.scan(rule->giveHead());
  }
  KnownTerms known(std::move(facts.found), program);
  for (size_t r = 0; r < g.rules.size(); ++r) {
    KeyCollector derived(true, known, ids);
    derived.scan(g.rules[r]->giveHead());
    for (const KeyUse& use : derived.keys) g.edge(g.derivedNode(use.key), static_cast<int>(r));
    KeyCollector read(false, known, ids);
    read.scan(g.rules[r]->giveBody());
    read.finish();
    for (const KeyUse& use : read.keys) g.edge(static_cast<int>(r), g.readNode(use.key), use.negative);
  }

  // A method read also sees what heads with any method derive; reading any
  // method sees every method; reading everything sees every key; and every
  // read sees what "=" heads and bare objects derive.
  for (const auto& [code, node] : g.keyNodes) {
    if ((code >> 56) == MethodKey) {
      g.edge(node, g.anyMethodDerived);
      g.edge(g.anyMethodRead, node);
    }
    g.edge(g.everythingRead, node);
    g.edge(node, g.everythingDerived);
  }
  g.edge(g.anyMethodRead, g.anyMethodDerived);
  g.edge(g.everythingRead, g.anyMethodRead);
  g.edge(g.anyMethodRead, g.everythingDerived);
  g.edge(g.everythingRead, g.everythingDerived);

  g.components();

  std::vector<bool> marked(g.rules.size(), false);
  for (size_t r = 0; r < g.rules.size(); ++r)
    for (int s : g.successors[r])
      if (s < 0 && g.component[-s - 1] == g.component[r]) marked[r] = true;
  for (size_t r = 0; r < g.rules.size(); ++r)
    if (marked[r]) recursive.push_back(g.rules[r]);
}

// Tarjan's components, iteratively; components are numbered in the order
// they are completed, so every edge leads to a component numbered no higher.
// Then, in that order, whether a component reaches a rule and its stratum:
// the highest stratum below it, one more across a negative edge to a key
// that some rule derives.
void Stratifier::Graph::components() {
  int n = static_cast<int>(successors.size());
  std::vector<int> index(n, -1), low(n, 0), stack;
  std::vector<bool> onStack(n, false);
  component.assign(n, -1);
  int nextIndex = 0, count = 0;
  std::vector<std::vector<int>> members;
  struct Frame {
    int node;
    size_t next;
  };
  for (int root = 0; root < n; ++root) {
    if (index[root] >= 0) continue;
    std::vector<Frame> frames{{root, 0}};
    index[root] = low[root] = nextIndex++;
    stack.push_back(root);
    onStack[root] = true;
    while (!frames.empty()) {
      Frame& f = frames.back();
      int v = f.node;
      if (f.next < successors[v].size()) {
        int w = successors[v][f.next++];
        if (w < 0) w = -w - 1;
        if (index[w] < 0) {
          index[w] = low[w] = nextIndex++;
          stack.push_back(w);
          onStack[w] = true;
          frames.push_back({w, 0});
        } else if (onStack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      if (low[v] == index[v]) {
        members.emplace_back();
        int w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          component[w] = count;
          members.back().push_back(w);
        } while (w != v);
        ++count;
      }
      frames.pop_back();
      if (!frames.empty()) {
        int parent = frames.back().node;
        low[parent] = std::min(low[parent], low[v]);
      }
    }
  }

  int ruleCount = static_cast<int>(rules.size());
  std::vector<bool> reachesRule(count, false);
  std::vector<int> stratum(count, 0);
  for (int c = 0; c < count; ++c) {
    for (int v : members[c]) {
      if (v < ruleCount) reachesRule[c] = true;
      for (int s : successors[v]) {
        bool negative = s < 0;
        int w = negative ? -s - 1 : s;
        int d = component[w];
        if (d == c) continue;
        if (reachesRule[d]) reachesRule[c] = true;
        stratum[c] = std::max(stratum[c], stratum[d] + (negative && reachesRule[d] ? 1 : 0));
      }
    }
  }
  stratumOfRule.assign(ruleCount, 0);
  for (int r = 0; r < ruleCount; ++r) stratumOfRule[r] = stratum[component[r]];
}

std::vector<leda_list<FRule*>> Stratifier::giveStrata(FProgram* program) const {
  const Graph& g = *graph;
  int highest = 0;
  for (int s : g.stratumOfRule) highest = std::max(highest, s);
  if (highest == 0) return {};
  std::vector<leda_list<FRule*>> byStratum(highest + 1);
  size_t r = 0;
  for (auto item = program->first(); item; item = program->succ(item)) {
    FRule* rule = nullptr;
    if (program->analyze(item, rule) == FRule::Rule && r < g.rules.size() && g.rules[r] == rule)
      byStratum[g.stratumOfRule[r++]].append(rule);
    else if (rule)
      byStratum[0].append(rule);
  }
  std::vector<leda_list<FRule*>> strata;
  for (leda_list<FRule*>& stratum : byStratum)
    if (!stratum.empty()) strata.push_back(stratum);
  return strata;
}

}  // namespace tarno
