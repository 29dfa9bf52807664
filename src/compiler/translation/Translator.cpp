// The translation of rule bodies into algebra operators.
#include "compiler/translation/Translator.h"

#include <algorithm>
#include <utility>

#include "compiler/translation/VarPropagator.h"
#include "evaluation/algebra/AlgebraicExpr.h"
#include "evaluation/algebra/Aggregation.h"
#include "evaluation/algebra/Apply.h"
#include "evaluation/algebra/IdMapper.h"
#include "evaluation/algebra/Isa.h"
#include "evaluation/algebra/Merge.h"
#include "evaluation/algebra/Minus.h"
#include "evaluation/algebra/MultiPi.h"
#include "evaluation/algebra/Operator.h"
#include "evaluation/algebra/Pi.h"
#include "evaluation/algebra/Pred.h"
#include "evaluation/algebra/Prop.h"
#include "language/AggExpr.h"
#include "language/ArithmeticExpr.h"
#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/PTerm.h"
#include "language/Reference.h"
#include "language/Spec.h"
#include "runtime/FLSysInteger.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// A bare term that a join or difference turns into a test of its object.
bool isTestableConstant(const FSymbol& s) {
  // Only these three types can become an idmapper test without arguments. A variable answers
  // false, and materialize then returns null without reporting a failure.
  unsigned type = s.getType();
  return type == InternalName::FunctionSym || type == InternalName::IntegerValue ||
         type == InternalName::StringValue;
}

// Compares with the names this file gives to Pi and MultiPi when it builds them, so a changed name
// has to be changed here and in convert as well.
bool isProjection(const Operator* op) {
  std::string name = op->getOperatorName();
  return name == "pi" || name == "multipi";
}

// Text that matches none of the tests ends as MtDivide, so a further operator needs its own test
// before the last return.
int arithmeticCode(const std::string& op) {
  if (op == "+") return MtPlus;
  if (op == "-") return MtMinus;
  if (op == "*") return MtTimes;
  if (op == "div") return MtIntDiv;
  return MtDivide;
}

// Where a variable was met first while init walks an operator's inputs:
// {position, 0, 0} at an own position, {-1, column, operand} in an operand.
struct FirstOccurrence {
  FSymbol variable;
  // Counted from 1 over the operator's inputs; -1 says that the variable was met in an operand's
  // column instead.
  int position;
  // Counted from 1, while operand counts from 0. Both carry meaning only when position is -1.
  int column;
  int operand;
};

class FirstOccurrences {
 public:
  // The result points into the vector and may dangle once add makes it grow, so init finishes with
  // it before the next add.
  const FirstOccurrence* find(const FSymbol& v) const {
    for (const FirstOccurrence& o : seen)
      if (o.variable == v) return &o;
    return nullptr;
  }
  // Does not look for duplicates; init asks find first, which keeps one entry per variable.
  void add(const FSymbol& v, int position, int column, int operand) { seen.push_back({v, position, column, operand}); }

 private:
  std::vector<FirstOccurrence> seen;
};

}  // namespace

Translator::Translator() = default;

Translator::~Translator() {
  releaseStack();
  clear();
}

void Translator::print(OutputChannel& channel) const { channel << "aTranslator"; }

int Translator::isA(const std::string& className) const {
  return className == "Translator" ? 1 : PtnScanner::isA(className);
}

// Looks at error alone: a rule given up through abandon yields no expression, yet abandon itself
// leaves this answer at 1.
int Translator::isOk() { return error == 0 ? 1 : 0; }

const Command<Translator> Translator::commands[] = {
    {"debugOn", freeArgs(), [](Translator& self, CommandCall& call) { return self.debugOn(call.arguments); }},
    {"debugOff", freeArgs(), [](Translator& self, CommandCall& call) { return self.debugOff(call.arguments); }},
};

std::span<const Command<FLSysObject>> Translator::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", freeArgs(), [](FLSysObject& meta, CommandCall& call) -> FLSysObject* {
         if (call.count() > 1) return nullptr;
         FLSysObject* value = nullptr;
         if (call.count() == 1 && !meta.checkParams(call.arguments, "FLSysInteger", value, nullptr)) return nullptr;
         return new Translator();
       }},
  };
  return table;
}

FLSysObject* Translator::methodCall(const std::string& name, ArgList* arguments) {
  // The translator's own commands are tried first, and the base class is asked only when they give
  // no answer.
  if (auto answer = runCommand<Translator>(commands, *this, name, arguments)) return *answer;
  return FLSysObject::methodCall(name, arguments);
}

FLSysObject* Translator::debugOn(ArgList* arguments) {
  if (!noArguments(arguments)) return nullptr;
  debugFlag = 1;
  return lockedSelf();
}

FLSysObject* Translator::debugOff(ArgList* arguments) {
  if (!noArguments(arguments)) return nullptr;
  debugFlag = 0;
  return lockedSelf();
}

// ---- stacks ----

void Translator::push(AlgebraicExpr* expr) { expressions.push_back(expr); }

// A null in expressions stands for one entry of symbols, in the same order. For p(X, f(Y), a) with
// nothing passed in, the stacks hold [null, f, null] and [X, a] before p is built. Whoever pops a
// null must therefore pop one symbol too, topmost first.
void Translator::pushSymbol(const FSymbol& symbol) {
  expressions.push_back(nullptr);
  symbols.push_back(symbol);
}

// Nulls count as entries here, so a bare symbol weighs as much as an expression.
int Translator::entriesOfLiteral() const { return static_cast<int>(expressions.size()) - literalBase; }

void Translator::releaseStack() {
  for (AlgebraicExpr* e : expressions) MemoryManager::release(e);
  expressions.clear();
  symbols.clear();
}

void Translator::exprClear() { releaseStack(); }

// Gives up the rule without setting error. completeRule sees the flag, releases both stacks and
// returns null.
void Translator::abandon() { abandoned = 1; }

// Looks at the columns of expressions only, not at bare symbols. When init asks, convert has
// already popped the node's own inputs, so a hit means that another expression still waiting on
// the stack has v as a column.
int Translator::occuredBefore(const FSymbol& v) {
  for (auto it = expressions.rbegin(); it != expressions.rend(); ++it)
    if (*it && (*it)->getOperator()->getPattern().search(v)) return 1;
  return 0;
}

// A missing table or an index out of range counts as no occurrence, so keeps then decides by its
// other two conditions.
int Translator::numOfOccurence(const FSymbol& v) {
  if (literalIndex < 0 || literalIndex >= static_cast<int>(occurrences.size()) || !occurrences[literalIndex])
    return 0;
  auto it = occurrences[literalIndex]->lookup(v);
  return it ? occurrences[literalIndex]->inf(it).size() : 0;
}

// ---- the rule ----

AlgebraicExpr* Translator::translate(FRule* rule, SymTab* symtab) {
  if (!rule || !rule->giveBody()) return nullptr;
  startRule(rule, symtab);
  FLiteralList* body = rule->giveBody();
  int n = body->size();
  set<FSymbol> bound;
  FLiteralList* ordered = body->reorderGoals(bound, symtab);
  if (!ordered || ordered->size() < n) {
    // A goal order that leaves literals out cannot be translated.
    MemoryManager::release(ordered);
    clear();
    return nullptr;
  }
  // These pointers are borrowed from ordered, which therefore has to live until completeRule has
  // cleared them.
  orderedLiterals.assign(ordered->giveValue()->begin(), ordered->giveValue()->end());
  AlgebraicExpr* result = completeRule(rule, ordered, {"translate rule body of", "to "}, true);
  MemoryManager::release(ordered);
  return result;
}

void Translator::startRule(FRule* rule, SymTab* symtab) {
  symbolTable = symtab;
  error = 0;
  releaseStack();
  duplicateElimination = 0;
  stackBase = 0;
  literalBase = 0;
  abandoned = 0;
  passed.clear();

  FLiteralList* body = rule->giveBody();
  headVariables.clear();
  // A rule returns what its head names. Anything else has no head to ask, so the body's own
  // variables become the result.
  if (rule->analyze() == FRule::Rule) {
    leda_list<FSymbol>* vars = rule->giveHead()->giveVars();
    for (const FSymbol& v : *vars) headVariables.insert(v);
    delete vars;
    leda_list<FSymbol>* bodyVars = body->giveVars();
    set<InternalName> distinct;
    for (const FSymbol& v : *bodyVars) distinct.insert(v);
    delete bodyVars;
    // Dropping a body variable can make rows equal. With head p(X) and body q(X,Y) there are 2
    // body variables against 1 in the head, so elimination is proposed; with head p(X,Y) it is 2
    // against 2 and it is not.
    if (distinct.size() > headVariables.size()) duplicateElimination = 1;
  } else {
    leda_list<FSymbol>* vars = body->giveVars();
    for (const FSymbol& v : *vars) {
      // A don't-care variable is left out of the result, and rows that differed only in it become
      // duplicates.
      if (v.getType() == InternalName::DontCareVariable)
        duplicateElimination = 1;
      else
        headVariables.insert(v);
    }
    delete vars;
  }
}

AlgebraicExpr* Translator::completeRule(FRule* rule, FLiteralList* list, const DebugHeader& header,
                                        bool withStrings) {
  literalCount = static_cast<int>(orderedLiterals.size());
  // Must come before the list is translated, because keeps and the difference read neededAfter at
  // the current place.
  prepareList();

  if (debugFlag) {
    debugChannel << std::endl << header.before << std::endl;
    rule->print(debugChannel, symbolTable, nullptr);
    debugChannel << header.after << std::endl;
  }

  // The call is virtual: when an Optimizer is translating, its own walk over orderedLiterals runs
  // here.
  translate(list);

  if (!error && !abandoned && !expressions.empty()) {
    AlgebraicExpr* top = expressions.back();
    // Taken off before releaseStack runs, so the finished expression survives and passes to the
    // caller.
    expressions.pop_back();
    if (top) {
      if (debugFlag) {
        top->display(debugChannel);
        debugChannel << std::endl;
        if (duplicateElimination) debugChannel << "duplicate elimination proposed";
      }
      releaseStack();
      clear();
      return top;
    }
    // A null on top means that the whole body was a bare term. A testable constant becomes a test,
    // a string only if withStrings is set, and a variable gives null.
    FSymbol symbol = symbols.back();
    symbols.pop_back();
    releaseStack();
    bool tested = isTestableConstant(symbol) && (withStrings || symbol.getType() != InternalName::StringValue);
    AlgebraicExpr* test = tested ? constantTest(symbol) : nullptr;
    clear();
    return test;
  }
  releaseStack();
  clear();
  return nullptr;
}

void Translator::prepareList() {
  int n = literalCount;
  neededAfter.assign(n, set<FSymbol>());
  occurrences.assign(n, nullptr);
  // An empty list has no last literal, and the index n - 1 below would be -1.
  if (n == 0) return;
  neededAfter[n - 1] = headVariables;
  occurrences[n - 1] = occurrenceScanner.scanVars(orderedLiterals[n - 1]);
  for (int i = n - 2; i >= 0; --i) {
    // Going backwards, each place inherits what the next one needs and adds the next literal's
    // variables. With head variable X and literals p(X,Y), q(Y,Z), place 1 needs {X} and place 0
    // needs {X, Y, Z}.
    neededAfter[i] = neededAfter[i + 1];
    leda_list<FSymbol>* vars = orderedLiterals[i + 1]->giveVars();
    for (const FSymbol& v : *vars) neededAfter[i].insert(v);
    delete vars;
    occurrences[i] = occurrenceScanner.scanVars(orderedLiterals[i]);
  }
}

void Translator::clear() {
  // Frees only records that no operator took, since makeExpression has already emptied the lists
  // of the others.
  lists.discard();
  orderedLiterals.clear();
  for (OccurrenceTable* table : occurrences) delete table;
  occurrences.clear();
  neededAfter.clear();
}

// ---- literal lists ----

void Translator::translate(FLiteralList* list) {
  VarPropagator* propagator = new VarPropagator;
  if (propagationMode == 1)
    littlePropagation(list, *propagator, symbolTable);
  else
    fullPropagation(list, *propagator, symbolTable);
  literalIndex = 0;
  // The list has to be in the same order as orderedLiterals, because literalIndex also indexes
  // neededAfter and occurrences.
  for (FLiteral* literal : *list->giveValue()) {
    if (stopped()) break;
    passed.clear();
    IdentitySet<FLiteral*> sources;
    propagator->passTo(literal, passed, sources);
    // makeExpression passes this count on to the expressions it builds, merges excepted.
    passedCount = passed.size();
    currentLiteralBody = literal->giveBody();
    currentBodyMolecule =
        currentLiteralBody && kindOf(currentLiteralBody) == NodeKind::Molecule ? static_cast<FMolecule*>(currentLiteralBody) : nullptr;
    literalBase = static_cast<int>(expressions.size());
    PtnScanner::scan(literal);
    // Joins the literal's entry with the result so far, so that at most one entry is left above
    // stackBase for the next literal.
    transpose();
    ++literalIndex;
  }
  MemoryManager::release(propagator);
}

namespace {

// Passes each variable of literal i from the nearest earlier literal that
// holds it; with onlyUnsafe, only into literals that cannot be evaluated
// without bindings.
void propagate(FLiteralList* list, VarPropagator& propagator, SymTab* symtab, bool onlyUnsafe) {
  std::vector<FLiteral*> literals(list->giveValue()->begin(), list->giveValue()->end());
  std::vector<leda_list<FSymbol>*> vars;
  for (FLiteral* literal : literals) vars.push_back(literal->giveVars());
  for (size_t i = 0; i < literals.size(); ++i) {
    if (onlyUnsafe) {
      set<FSymbol> none;
      // A literal that calcSafeVars accepts with nothing bound can run by itself and gets no
      // bindings in this mode.
      if (literals[i]->calcSafeVars(none, symtab)) continue;
    }
    for (const FSymbol& v : *vars[i]) {
      // Runs from i - 1 down to 0 without wrapping the unsigned index. With X in literals 0, 1 and
      // 2, literal 2 receives X from literal 1 only, and literal 0 receives nothing.
      for (size_t j = i; j-- > 0;) {
        if (!vars[j]->search(v)) continue;
        propagator.propagate(literals[j], literals[i], v);
        break;
      }
    }
  }
  for (leda_list<FSymbol>* v : vars) delete v;
}

}  // namespace

void Translator::littlePropagation(FLiteralList* list, VarPropagator& propagator, SymTab* symtab) {
  propagate(list, propagator, symtab, true);
}

void Translator::fullPropagation(FLiteralList* list, VarPropagator& propagator, SymTab* symtab) {
  propagate(list, propagator, symtab, false);
}

// ---- building operators ----

void Translator::handleMappings(const leda_list<AlgebraicExpr*>& exprs, leda_list<int*>& bindings) {
  // Gathers the record pointers themselves, not copies, and so has to run after convert has set
  // the mappings.
  for (AlgebraicExpr* e : exprs) {
    if (!e) continue;
    for (int* record : e->getOperator()->getMapping()) bindings.append(record);
  }
}

void Translator::convert(leda_list<FSymbol>& vars, leda_list<AlgebraicExpr*>& exprs, int k) {
  // The top k entries, bottom first; argument index = position - 1.
  int size = static_cast<int>(expressions.size());
  // There must be at least k entries on the stack. build checks this against the literal's own
  // entries, and the two other callers make sure of it before they call.
  std::vector<AlgebraicExpr*> entries(expressions.end() - k, expressions.end());
  expressions.resize(size - k);
  int nulls = 0;
  for (AlgebraicExpr* e : entries)
    if (!e) ++nulls;
  // Every null among the k entries owns one symbol, and these are the topmost ones.
  std::vector<FSymbol> entrySymbols(symbols.end() - nulls, symbols.end());
  symbols.resize(symbols.size() - nulls);

  int projections = 0;
  for (AlgebraicExpr* e : entries)
    if (e && e->getOperator()->getOperatorName() == "pi") ++projections;
  // A single projection stays an operand of its own; two or more are combined into one multipi.
  bool fold = projections > 1;

  // Operands are numbered after folding: the combined projection counts
  // once, at the place of the lowest projection.
  std::vector<int> operandOf(k, -1);
  // With entries [pi X, E, pi Y] the first projection takes operand 0, E takes 1, and the second
  // projection reuses 0, so operandOf becomes {0, 1, 0}.
  int operands = 0;
  int foldedOperand = -1;
  for (int j = 0; j < k; ++j) {
    if (!entries[j]) continue;
    bool folded = fold && entries[j]->getOperator()->getOperatorName() == "pi";
    if (folded && foldedOperand >= 0) {
      operandOf[j] = foldedOperand;
      continue;
    }
    operandOf[j] = operands++;
    if (folded) foldedOperand = operandOf[j];
  }

  leda_list<int*> foldedRecords;
  leda_list<FSymbol> foldedPattern;
  int lowestProjection = -1;
  int nextSymbol = 0;
  for (int j = 0; j < k; ++j) {
    AlgebraicExpr* e = entries[j];
    if (!e) {
      vars.append(entrySymbols[nextSymbol++]);
      exprs.append(nullptr);
      continue;
    }
    leda_list<int*> mapping;
    // Holds the argument index, the operand number and the column. Column 1 is right for an
    // operand that stands alone and is rewritten below for folded projections.
    mapping.append(newRecord({j, operandOf[j], 1}));
    e->getOperator()->setMapping(mapping);
    if (!(fold && e->getOperator()->getOperatorName() == "pi")) {
      exprs.append(e);
      continue;
    }
    foldedRecords.append(mapping.head());
    for (const FSymbol& v : e->getOperator()->getPattern()) foldedPattern.append(v);
    MemoryManager::release(e);
    // The lowest projection leaves a null that has no symbol in vars. It must be filled with the
    // multipi before init runs, because init takes one symbol from vars for each null it meets.
    if (lowestProjection < 0) {
      lowestProjection = exprs.size();
      exprs.append(nullptr);
    } else {
      // The folded projection's place keeps a symbol that is no variable.
      vars.append(FSymbol());
      exprs.append(nullptr);
    }
  }
  if (!fold) return;

  int column = 0;
  for (int* record : foldedRecords) {
    // In the example above the records end as {0, 0, 1} and {2, 0, 2}, two columns of the one
    // multipi operand.
    record[1] = foldedOperand;
    record[2] = 1 + column++;
  }
  auto* multipi = new MultiPi("multipi", projections, foldedPattern);
  multipi->setMapping(foldedRecords);
  auto* combined = new AlgebraicExpr(multipi, 0, duplicateElimination);
  MemoryManager::release(multipi);
  auto it = exprs.first();
  for (int i = 0; i < lowestProjection; ++i) it = exprs.succ(it);
  exprs.assign(it, combined);
}

bool Translator::keeps(const FSymbol& v, ParseTreeNode* node) {
  // A variable stays a column if the head or a later literal needs it, or if an expression still
  // on the stack has it and must be joined on it.
  const set<FSymbol>& needed = neededAfter[literalIndex];
  if (needed.member(v) || occuredBefore(v)) return true;
  // Inside a literal a repeated variable must survive up to the node where its occurrences meet.
  // In p(f(X), X) the node f(X) keeps X so that p can compare the two; at p, the literal's body,
  // this reason ends.
  return numOfOccurence(v) >= 2 && node != currentLiteralBody;
}

void Translator::init(leda_list<FSymbol>& vars, leda_list<AlgebraicExpr*>& exprs, ParseTreeNode* node,
                      int& operandCount) {
  lists.discard();
  FirstOccurrences first;
  auto resultIndex = [&](const FSymbol& v) {
    lists.resultPattern.append(v);
    // Result columns are numbered from 0 in the order in which variables are kept, unlike
    // positions and operand columns, which start at 1.
    return lists.resultPattern.size() - 1;
  };
  std::vector<AlgebraicExpr*> operands;
  auto nextVar = vars.first();
  int position = 0;
  for (AlgebraicExpr* e : exprs) {
    // Nulls are counted too, so a position is the place of the argument and not the number of the
    // operand.
    ++position;
    if (!e) {
      FSymbol s = vars.inf(nextVar);
      nextVar = vars.succ(nextVar);
      if (!s.isVar()) {
        lists.constantPositions.append(position);
        lists.constants.append(s);
      } else if (const FirstOccurrence* met = first.find(s)) {
        // For p(X, a, X) with X needed later, position 1 gives the match result {1, 0}, position 2
        // is recorded as the constant a, and position 3 gives the equality {3, 1}.
        lists.varEqualities.append(newRecord({position, met->position}));
      } else {
        first.add(s, position, 0, 0);
        if (keeps(s, node))
          lists.matchResults.append(newRecord({position, resultIndex(s)}));
        else
          lists.dontCares.insert(position);
      }
      continue;
    }
    operands.push_back(e);
    lists.keyPositions.append(position);
    // A merge has no atom whose positions could be compared, so its operands meet only through
    // their columns in the second loop.
    if (mergeFlag) continue;
    for (FSymbol v : e->getOperator()->getPattern()) {
      int column = 0;
      if (!e->getOperator()->representsHost(v, column)) continue;
      // A variable that represents the operand's host is treated as if it were written at the
      // operand's own position, so meeting it again is an equality of positions.
      if (const FirstOccurrence* met = first.find(v)) {
        lists.varEqualities.append(newRecord({position, met->position}));
      } else {
        first.add(v, position, 0, 0);
        if (keeps(v, node)) lists.matchResults.append(newRecord({column > 0 ? column : position, resultIndex(v)}));
      }
    }
  }

  operandCount = static_cast<int>(operands.size());
  for (int o = 0; o < operandCount; ++o) {
    Operator* op = operands[o]->getOperator();
    lists.piFlags.append(isProjection(op) ? 1 : 0);
    leda_list<FSymbol>& pattern = op->getPattern();
    // Without columns an operand has nothing but its key to contribute.
    if (pattern.empty()) lists.keyOnly.insert(o);
    int column = 0;
    bool lastRepresented = false;
    for (FSymbol v : pattern) {
      ++column;
      int hostColumn = 0;
      lastRepresented = op->representsHost(v, hostColumn) != 0;
      // The first loop has already dealt with this variable by position. For a merge it did not,
      // so there the column is used like the others.
      if (lastRepresented && !mergeFlag) continue;
      const FirstOccurrence* met = first.find(v);
      if (!met) {
        first.add(v, -1, column, o);
        // Merging [X, Y] with [Y, Z], all kept, gives the operand results {0, 1, 0}, {0, 2, 1} and
        // {1, 2, 2}, and the shared Y gives the join {0, 2, 1, 1}.
        if (keeps(v, node)) lists.operandResults.append(newRecord({o, column, resultIndex(v)}));
      } else if (met->position != -1) {
        // The variable was met at a position of the atom: for p(X, E), where X is also the first
        // column of operand E, the record is {1, 0, 1}.
        lists.atomEqualities.append(newRecord({met->position, o, column}));
      } else {
        lists.joins.append(newRecord({met->operand, met->column, o, column}));
      }
    }
    if (lastRepresented) lists.keyOnly.insert(o);
  }
}

// The constructors differ in what they take around the shared lists. A kind that the switch does
// not know gives null, which makeExpression reports through error.
Operator* Translator::newOperator(const OperatorSpec& spec, int n, leda_list<int*>& bindings) {
  ConditionLists& l = lists;
  switch (spec.kind) {
    case IdMapperOp:
      return new IdMapper("idmapper", spec.arity, spec.symbol, n, l.varEqualities, l.atomEqualities, l.joins,
                          l.matchResults, l.operandResults, l.constantPositions, l.constants, l.keyPositions,
                          l.resultPattern, l.dontCares, l.keyOnly, bindings, l.piFlags);
    case PredOp:
      return new Pred("pred", spec.arity, spec.symbol, n, l.varEqualities, l.atomEqualities, l.joins,
                      l.matchResults, l.operandResults, l.constantPositions, l.constants, l.keyPositions,
                      l.resultPattern, l.dontCares, l.keyOnly, spec.separator1, spec.separator2, bindings,
                      l.piFlags);
    case IsaOp:
      return new Isa("isa", spec.arity, static_cast<InheritanceType>(spec.inheritance), n, l.varEqualities,
                     l.atomEqualities, l.joins, l.matchResults, l.operandResults, l.constantPositions, l.constants,
                     l.keyPositions, l.resultPattern, l.dontCares, l.keyOnly, bindings, l.piFlags);
    case PropOp:
      return new Prop("prop", spec.arity, static_cast<MethodType>(spec.type), static_cast<Axis>(spec.axis), n,
                      spec.valueCount, l.varEqualities, l.atomEqualities, l.joins, l.matchResults,
                      l.operandResults, l.constantPositions, l.constants, l.keyPositions, l.resultPattern,
                      l.dontCares, l.keyOnly, bindings, l.piFlags);
    case ApplyOp:
      return new Apply("apply", spec.arity, static_cast<MethodType>(spec.type), static_cast<Axis>(spec.axis), n,
                       l.varEqualities, l.atomEqualities, l.joins, l.matchResults, l.operandResults,
                       l.constantPositions, l.constants, l.keyPositions, l.resultPattern, l.dontCares, l.keyOnly,
                       bindings, l.piFlags);
    case MergeOp:
      return new Merge("merge", spec.arity, n, l.varEqualities, l.atomEqualities, l.joins, l.matchResults,
                       l.operandResults, l.constantPositions, l.constants, l.keyPositions, l.resultPattern,
                       l.dontCares, l.keyOnly, spec.total, bindings, l.piFlags);
  }
  return nullptr;
}

void Translator::build(const OperatorSpec& spec, int k, ParseTreeNode* node, bool literalFlag) {
  if (stopped()) return;
  // Taking more than the literal's own entries would consume the result of earlier literals.
  if (entriesOfLiteral() < k) {
    abandon();
    return;
  }
  leda_list<FSymbol> vars;
  leda_list<AlgebraicExpr*> exprs;
  convert(vars, exprs, k);
  leda_list<int*> bindings;
  handleMappings(exprs, bindings);
  int operandCount = 0;
  init(vars, exprs, node, operandCount);
  AlgebraicExpr* expr = makeExpression(spec, operandCount, bindings);
  if (!expr) {
    // convert has taken the inputs off the stack, so releaseStack would no longer reach them.
    for (AlgebraicExpr* e : exprs) MemoryManager::release(e);
    return;
  }
  if (literalFlag) expr->getOperator()->enableLiteralFlag();
  for (AlgebraicExpr* e : exprs) {
    if (!e) continue;
    // The inputs now lie below the new expression and must not keep a literal flag from when they
    // were built.
    e->getOperator()->disableLiteralFlag();
    // Inputs are linked in the order in which init and convert numbered them, because the records
    // refer to operands by that number.
    expr->linkSubExpr(e);
    MemoryManager::release(e);
  }
  push(expr);
}

AlgebraicExpr* Translator::constantTest(const FSymbol& constant) {
  leda_list<FSymbol> vars;
  leda_list<AlgebraicExpr*> exprs;
  leda_list<int*> bindings;
  int operandCount = 0;
  // With no inputs this only empties the lists, and since keeps is never asked, the null node does
  // no harm.
  init(vars, exprs, nullptr, operandCount);
  return makeExpression({IdMapperOp, 0, constant}, operandCount, bindings);
}

AlgebraicExpr* Translator::makeExpression(const OperatorSpec& spec, int operandCount, leda_list<int*>& bindings) {
  Operator* op = newOperator(spec, operandCount, bindings);
  // The operator has taken over the records, so they may only be forgotten; discard would free
  // arrays it still uses.
  lists.forget();
  // A merge joins finished results and takes no passed variables itself.
  int keepCurrent = spec.kind == MergeOp ? 0 : passedCount;
  AlgebraicExpr* expr = op ? new AlgebraicExpr(op, keepCurrent, duplicateElimination) : nullptr;
  MemoryManager::release(op);
  if (!expr) error = 1;
  return expr;
}

AlgebraicExpr* Translator::materialize(const FSymbol& symbol, bool& failed) {
  failed = false;
  // Null has two meanings for the caller: with failed false the symbol is no testable constant,
  // with failed true its test could not be built.
  if (!isTestableConstant(symbol)) return nullptr;
  AlgebraicExpr* test = constantTest(symbol);
  failed = test == nullptr;
  return test;
}

// ---- node hooks ----

void Translator::transpose(FVar* variable) {
  if (stopped()) return;
  FSymbol v = variable->giveRepresentation();
  // An unbound variable waits on the stack as a symbol for the node above it. A passed one becomes
  // a projection without inputs that stands for the binding handed in.
  if (!passed.member(v)) {
    pushSymbol(v);
    return;
  }
  auto* pi = new Pi("pi", 1, v);
  push(new AlgebraicExpr(pi, 0, duplicateElimination));
  MemoryManager::release(pi);
}

void Translator::transpose(FunctionTerm* term, int numArgs) {
  if (stopped()) return;
  if (numArgs == 0) {
    // A constant needs no operator yet; the node above records it as a constant position, or a
    // join or difference turns it into a test.
    pushSymbol(term->giveValue());
    return;
  }
  build({IdMapperOp, numArgs, term->giveValue()}, numArgs, term, false);
}

void Translator::transpose(PTerm* term, int numArgs) {
  OperatorSpec spec{PredOp, numArgs, term->givePredicate()};
  spec.separator1 = term->getSeparator1();
  spec.separator2 = term->getSeparator2();
  // Unlike a function term, a predicate without arguments is built too: with k = 0 nothing is
  // popped and the operator has no inputs.
  build(spec, numArgs, term, false);
}

void Translator::transpose(FMolecule* molecule) {
  OperatorSpec spec{IsaOp, 2};
  spec.inheritance = molecule->giveInheritance();
  // The literal flag is set only when the molecule is the literal's whole body and not a part of
  // another term.
  build(spec, 2, molecule, molecule == currentBodyMolecule);
}

void Translator::transpose(Spec* spec, int numArgs, int numValues) {
  if (stopped()) return;
  // Without values the operator has one position more than there are entries to pop. One argument
  // and two values give arity 5 from 5 entries; one argument and no value give arity 4 from 3.
  OperatorSpec made{PropOp, numValues > 0 ? numArgs + numValues + 2 : numArgs + 3};
  made.type = spec->giveTypeOfMethod();
  made.axis = spec->giveAxis();
  made.valueCount = numValues;
  ParseTreeNode* node = currentMolecule;
  // While further specs follow, the spec itself is the node, so keeps does not mistake it for the
  // whole body and drop variables that the others share. With specCount 2 the first spec is its
  // own node and the second uses the molecule.
  if (specCount > 1) {
    node = spec;
    --specCount;
  }
  build(made, numArgs + numValues + 2, node, currentMolecule == currentBodyMolecule);
}

void Translator::transpose(Reference* reference, int numArgs) {
  OperatorSpec spec{ApplyOp, numArgs + 2};
  spec.type = reference->giveArrow();
  spec.axis = reference->giveAxis();
  // A reference counts as the literal when it is the left path of the body molecule, even though
  // the molecule is the body.
  bool literal = currentBodyMolecule && currentBodyMolecule->giveLeftPath() == reference;
  build(spec, numArgs + 2, reference, literal);
}

void Translator::transpose(ArithmeticExpr* expr) {
  OperatorSpec spec{ApplyOp, 2};
  // Arithmetic shares the apply operator with references; the type code tells them apart, and the
  // two sides are the two entries.
  spec.type = arithmeticCode(expr->giveOperator());
  build(spec, 2, expr, false);
}

// ---- joins, differences, aggregates ----

void Translator::transpose() {
  if (stopped()) return;
  // Between literals there may be one result above stackBase, so after a literal there are one or
  // two entries, exactly one of which is the literal's own.
  int above = static_cast<int>(expressions.size()) - stackBase;
  if (above < 1 || above > 2 || entriesOfLiteral() != 1) {
    // A literal that left no entry, or more than one.
    abandon();
    return;
  }
  // This is the first literal, or one that has already taken in the earlier result, so there is
  // nothing to join.
  if (above == 1) return;
  AlgebraicExpr* right = expressions.back();
  expressions.pop_back();
  FSymbol rightSymbol;
  if (!right) {
    // The right side lies on top, so its symbol has to be popped before the left one's.
    rightSymbol = symbols.back();
    symbols.pop_back();
  }
  AlgebraicExpr* left = expressions.back();
  expressions.pop_back();
  FSymbol leftSymbol;
  if (!left) {
    leftSymbol = symbols.back();
    symbols.pop_back();
  }
  bool failed = false;
  if (!left) left = materialize(leftSymbol, failed);
  if (!right && !failed) right = materialize(rightSymbol, failed);
  // Both sides are off the stack by now, so they are released here.
  if (failed) {
    MemoryManager::release(left);
    MemoryManager::release(right);
    return;
  }
  // A side that is a bare variable came back null without failure and is dropped; the other one
  // alone then stays as the result.
  if (left) push(left);
  if (right) push(right);
  if (!left || !right) return;

  OperatorSpec spec{MergeOp, 2};
  spec.total = left->getOperator()->getPattern().size() + right->getOperator()->getPattern().size();
  leda_list<FSymbol> vars;
  leda_list<AlgebraicExpr*> exprs;
  // The two sides were pushed back so that convert can pop them again and write their binding
  // records like those of any other node.
  convert(vars, exprs, 2);
  // Holds for this one call of init only. Left set, it would stop later nodes from matching host
  // variables by position.
  mergeFlag = 1;
  leda_list<int*> bindings;
  handleMappings(exprs, bindings);
  int operandCount = 0;
  init(vars, exprs, nullptr, operandCount);
  mergeFlag = 0;
  AlgebraicExpr* joined = makeExpression(spec, operandCount, bindings);
  for (AlgebraicExpr* e : exprs) {
    if (joined && e) joined->linkSubExpr(e);
    // The joined expression holds its inputs by now, and if it could not be built they have no
    // other owner, so the release is right in both cases.
    MemoryManager::release(e);
  }
  if (joined) push(joined);
}

void Translator::transpose(FLiteral*) {
  if (stopped()) return;
  if (entriesOfLiteral() < 1) {
    abandon();
    return;
  }
  AlgebraicExpr* right = expressions.back();
  expressions.pop_back();
  // Tested after the literal's own entry is popped: whatever is still above stackBase is the
  // result of the earlier literals.
  bool hasLeft = static_cast<int>(expressions.size()) > stackBase;
  if (!right) {
    FSymbol symbol = symbols.back();
    symbols.pop_back();
    if (symbol.isVar()) {
      // A negated bare variable is never true.
      if (hasLeft) {
        // A left side that is a bare symbol has an entry on both stacks, and both have to go.
        if (!expressions.back()) symbols.pop_back();
        MemoryManager::release(expressions.back());
        expressions.pop_back();
      }
      auto* minus = new Minus("minus", leda_list<FSymbol>(), leda_list<FSymbol>(), leda_list<FSymbol>(), 2, 1);
      push(new AlgebraicExpr(minus, 0, duplicateElimination));
      MemoryManager::release(minus);
      literalBase = static_cast<int>(expressions.size()) - 1;
      return;
    }
    if (!isTestableConstant(symbol)) {
      abandon();
      return;
    }
    bool failed = false;
    right = materialize(symbol, failed);
    if (failed) return;
  }

  AlgebraicExpr* left = nullptr;
  if (hasLeft) {
    left = expressions.back();
    expressions.pop_back();
    if (!left) {
      FSymbol symbol = symbols.back();
      symbols.pop_back();
      bool failed = false;
      // A left side that is a bare variable stays null without failure, and the difference is then
      // built from the right side alone.
      left = materialize(symbol, failed);
      if (failed) {
        MemoryManager::release(right);
        return;
      }
    }
  }

  const set<FSymbol>& needed = neededAfter[literalIndex];
  leda_list<FSymbol> rightPattern = right->getOperator()->getPattern();
  leda_list<FSymbol> leftPattern;
  if (left) leftPattern = left->getOperator()->getPattern();
  leda_list<FSymbol> result;
  // Only columns needed later are returned, those of the negated side first, and a variable on
  // both sides appears once.
  for (const leda_list<FSymbol>* pattern : {&rightPattern, &leftPattern})
    for (const FSymbol& v : *pattern)
      if (needed.member(v) && !result.search(v)) result.append(v);

  auto* minus = new Minus("minus", leftPattern, rightPattern, result, 2, 0);
  auto* difference = new AlgebraicExpr(minus, 0, duplicateElimination);
  MemoryManager::release(minus);
  // The left input has to be linked before the right one, in the order in which Minus receives
  // their patterns.
  if (left) difference->linkSubExpr(left);
  difference->linkSubExpr(right);
  MemoryManager::release(left);
  MemoryManager::release(right);
  push(difference);
  // The difference has consumed the earlier result. With that at index 0 and the literal at 1, one
  // entry is left and the base moves from 1 to 0, so the join step that follows finds one entry of
  // the literal and nothing to merge.
  literalBase = static_cast<int>(expressions.size()) - 1;
}

void Translator::scan(AggExpr* aggregate) {
  int outerBase = stackBase;
  // Hides the enclosing entries from the nested list: with 2 entries on the stack, the nested
  // result lands at index 2 and is the only one above the base.
  stackBase = static_cast<int>(expressions.size());
  if (!aggregate) {
    indicateError("PtnScanner::scan(AggregExpr*)");
    stackBase = outerBase;
    return;
  }
  if (stopped()) {
    stackBase = outerBase;
    return;
  }
  // The enclosing list's working data, given back when the nested list is done.
  std::vector<set<FSymbol>> outerNeeded = std::move(neededAfter);
  // Moved away and not just copied, because the clear at the end of the nested list deletes the
  // tables that occurrences then holds.
  std::vector<OccurrenceTable*> outerOccurrences = std::move(occurrences);
  std::vector<FLiteral*> outerLiterals = std::move(orderedLiterals);
  int outerIndex = literalIndex;
  int outerCount = literalCount;
  int outerLiteralBase = literalBase;
  set<FSymbol> outerHead = headVariables;
  set<FSymbol> outerPassed = passed;
  int outerPassedCount = passedCount;
  FTerm* outerBody = currentLiteralBody;
  FMolecule* outerMolecule = currentBodyMolecule;

  // For the nested list the grouping variables and the aggregated symbol play the part of the
  // head, so prepareList keeps them as columns.
  headVariables.clear();
  for (const FSymbol& g : aggregate->giveGroupVar()) headVariables.insert(g);
  headVariables.insert(aggregate->giveSymbol());
  FLiteralList* literals = aggregate->giveOperand();
  // A count, sum or average ranges over the body's solutions: every variable
  // its positive literals bind (don't-care ones too) stays a column, so that
  // two solutions that differ only in a variable the aggregate does not read
  // are two rows. A variable met only under a negation binds nothing. The
  // other aggregates answer the same over the distinct rows of what they read.
  const std::string name = aggregate->giveOperator();
  const bool overSolutions = name == "count" || name == "sum" || name == "avg";
  if (overSolutions && literals && literals->giveValue())
    for (FLiteral* literal : *literals->giveValue()) {
      if (!literal || literal->giveNegation()) continue;
      leda_list<FSymbol>* bound = literal->giveVars();
      for (const FSymbol& v : *bound) headVariables.insert(v);
      delete bound;
    }
  neededAfter.clear();
  occurrences.clear();
  orderedLiterals.clear();
  // A missing list counts as empty. It leaves no entry on the stack, and the aggregation below
  // then abandons the rule.
  literalCount = literals && literals->giveValue() ? literals->size() : 0;
  if (literals && literals->giveValue())
    orderedLiterals.assign(literals->giveValue()->begin(), literals->giveValue()->end());
  prepareList();
  if (literals) translate(literals);
  // The aggregation and the rest of the enclosing literal are translated
  // with the enclosing literal's own passed variables and body.
  passed = outerPassed;
  passedCount = outerPassedCount;
  currentLiteralBody = outerBody;
  currentBodyMolecule = outerMolecule;
  // Has to run while stackBase is still the nested one, since it checks that exactly one entry was
  // left above it.
  transpose(aggregate);
  // Frees the nested list's tables before the enclosing ones are moved back; afterwards it would
  // delete those.
  clear();

  neededAfter = std::move(outerNeeded);
  occurrences = std::move(outerOccurrences);
  orderedLiterals = std::move(outerLiterals);
  literalIndex = outerIndex;
  literalCount = outerCount;
  literalBase = outerLiteralBase;
  headVariables = outerHead;
  // From here on the aggregation counts as an ordinary entry of the enclosing literal.
  stackBase = outerBase;
}

void Translator::transpose(AggExpr* aggregate) {
  if (stopped()) return;
  // The count is tested first, so back is not called on an empty stack. A list that came down to a
  // bare symbol is refused as well.
  if (static_cast<int>(expressions.size()) - stackBase != 1 || !expressions.back()) {
    // The aggregate's list left no expression to aggregate.
    abandon();
    return;
  }
  leda_list<FSymbol> vars;
  leda_list<AlgebraicExpr*> exprs;
  convert(vars, exprs, 1);
  // Cannot be null, because the check above has ruled out a bare symbol.
  AlgebraicExpr* inner = exprs.head();
  // Nothing reads the binding record of an aggregation's input.
  for (int* record : inner->getOperator()->getMapping()) freeRecord(record);
  leda_list<int*> none;
  // The records have just been freed, so the operator must not keep pointing to them.
  inner->getOperator()->setMapping(none);

  auto* aggregation = new Aggregation("aggregation", 1, aggregate->giveOperator(), aggregate->giveSymbol(),
                                      aggregate->giveGroupVar());
  auto* expr = new AlgebraicExpr(aggregation, passedCount, duplicateElimination);
  MemoryManager::release(aggregation);
  inner->getOperator()->disableLiteralFlag();
  expr->linkSubExpr(inner);
  MemoryManager::release(inner);
  push(expr);
}

}  // namespace tarno
