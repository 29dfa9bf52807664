/*
 * Rewrites one statement at a time by recursive descent over its terms, changing the parsed
 * objects in place. The public unnest resets the per-statement state, settles facts that need no
 * work or cannot be accepted, then hands head and body to their own passes. A molecule's filter
 * becomes specifications on that molecule, and what does not fit is generated as further literals,
 * which eachLevel rewrites in turn until a level yields none. Once a bound is passed, the refused
 * flag makes the remaining steps return early, and the public unnest answers 0.
 */
#include "xml/paths/XPathRewriter.h"

#include <vector>

#include "compiler/analysis/RuleReport.h"
#include "language/AggExpr.h"
#include "language/ArithmeticExpr.h"
#include "language/FLiteral.h"
#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/IdTerm.h"
#include "language/MSpec.h"
#include "language/MethResult.h"
#include "language/PTerm.h"
#include "language/Reference.h"
#include "language/SMethResult.h"
#include "language/SSpec.h"
#include "language/WexaMSpec.h"
#include "language/WexaMolecule.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/ManagedRef.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const Error XPathRewriter::NegatedRule(14, 114, Error::RealError, "NegatedRule",
                                       "Negation in filter in the head of a rule.", "XPathRewriter", " ");
const Error XPathRewriter::RewriteLimit(14, 115, Error::RealError, "RewriteLimit",
                                        "Path expression too complex to rewrite.", "XPathRewriter", " ");

namespace {

// Tells filter conditions that are paths from predicates; a null term counts as neither.
bool isPathLiteralBody(const FTerm* term) { return term && (term->isA("Reference") || term->isA("FMolecule")); }

// The values of a path's result: its single value, or its value list.
leda_list<Path*> resultValues(MethResult* result) {
  leda_list<Path*> values;
  if (!result) return values;
  if (Path* value = result->giveResult())
    values.append(value);
  else if (leda_list<Path*>* many = result->giveResults())
    for (Path* value : *many) values.append(value);
  return values;
}

// The step a filter path begins with: walking left past every part that is
// longer than two steps or is a molecule. above is the part just above it
// (null when the walk did not move).
Path* firstStep(Path* start, Path*& above) {
  // For a relative path a/b/c the walk goes from a/b/c to a/b to a, which has length two, so a is
  // answered and above is a/b. Callers replace the left path of above, or of the step itself, to
  // anchor the path elsewhere.
  above = nullptr;
  Path* part = start;
  while (part && (part->giveLength() > 2 || part->isA("FMolecule")) && part->isA("CPath")) {
    above = part;
    part = static_cast<CPath*>(part)->giveLeftPath();
  }
  return part;
}

}  // namespace

XPathRewriter::XPathRewriter() = default;

XPathRewriter::XPathRewriter(int maxLevels, int maxNesting, long maxLiterals)
    : maxLevels(maxLevels), maxNesting(maxNesting), maxLiterals(maxLiterals) {}

XPathRewriter::~XPathRewriter() = default;

void XPathRewriter::print(OutputChannel& channel) const { channel << "anXPathRewriter"; }

int XPathRewriter::isA(const std::string& className) const {
  return className == "XPathRewriter" || FLSysObject::isA(className);
}

// ---- the statement ----

int XPathRewriter::unnest(FRule* rule, SymTab* symbols) {
  // No statement means nothing to drop, hence 1.
  if (!rule) return 1;
  // The two held references keep table and statement alive while parts of the statement are
  // swapped and released below.
  ManagedRef<SymTab> heldSymbols(symbols);
  ManagedRef<FRule> heldRule(rule);
  currentRule = rule;
  this->symbols = symbols;
  // Counters, depth and the refusal belong to one statement, so a refused statement does not
  // affect the next one given to the same rewriter.
  literalsMade = 0;
  depth = 0;
  refused = false;
  // The set holds bare addresses. Left over from an earlier statement, one could match a new
  // aggregate at the same address, whose body would then be skipped.
  ownAggregates.clear();
  const FRule::RuleType kind = rule->analyze();
  if (kind == FRule::Fact && onlyPlainPredicates(rule->giveHead())) {
    currentRule = nullptr;
    this->symbols = nullptr;
    return 1;
  }

  // This check comes before the rewriting so that the message shows the path as it was written.
  if ((kind == FRule::Fact || kind == FRule::Rule) && statesPathResult(rule, symbols)) {
    currentRule = nullptr;
    this->symbols = nullptr;
    return 0;
  }
  unnest(rule);

  currentRule = nullptr;
  this->symbols = nullptr;
  ownAggregates.clear();
  // A refused statement may be half rewritten by now, so the caller must drop it rather than go on
  // with it.
  if (refused) return 0;
  // A fact or rule whose head rewriting left nothing states nothing.
  if ((kind == FRule::Fact || kind == FRule::Rule) && rule->giveHead() && rule->giveHead()->empty()) return 0;
  return 1;
}

// Whether a head holds only predicates whose arguments are objects, values
// or variables: nothing in it to rewrite. Most facts of a large consulted
// file are such, and are kept as they were read.
bool XPathRewriter::onlyPlainPredicates(FTermList* head) {
  if (!head) return false;
  for (auto it = head->first(); it; it = head->succ(it)) {
    FTerm* term = head->contents(it);
    if (!term || !term->isA("PTerm")) return false;
    leda_list<Path*>* arguments = static_cast<PTerm*>(term)->giveArguments();
    if (!arguments) continue;
    // p(a, 3) passes and is kept untouched. An argument longer than one step, a sum or an
    // aggregate may hide filters or relative steps, so its fact takes the full rewriting.
    for (Path* argument : *arguments)
      if (!argument || argument->giveLength() > 1 || argument->isA("ArithmeticExpr") || argument->isA("AggExpr"))
        return false;
  }
  return true;
}

// A head path with a result would assert its steps (an empty node for a
// child step) and then the value on the self axis, which asserts nothing: the
// value would be lost. The same statement as a filter states the value.
bool XPathRewriter::statesPathResult(FRule* rule, SymTab* symbols) {
  FTermList* head = rule->giveHead();
  if (!head) return false;
  for (auto it = head->first(); it; it = head->succ(it)) {
    FTerm* term = head->contents(it);
    if (!term || !term->isA("Reference")) continue;
    auto* path = static_cast<Reference*>(term);
    Path* left = path->giveLeftPath();
    if (!path->giveResult() || !left) continue;
    SymTab* names = rule->giveVariables();
    const std::string host = printedNode(left, symbols, names);
    std::string step = printedNode(term, symbols, names);
    // Cuts the host off the front of the printed path. With host X and the path printed as
    // X/a->>V, the rest is /a->>V; one leading slash goes too, and the message proposes X[a->>V].
    // If the text does not begin with the host, it is kept whole.
    step.erase(0, step.compare(0, host.size(), host) == 0 ? host.size() : 0);
    if (!step.empty() && step.front() == '/') step.erase(0, 1);
    reportSemError(rule,
                   ruleAndEnd(rule, symbols, names) + "A path with a result is not allowed in rule head: write " +
                       host + "[" + step + "] instead.",
                   "XPathRewriter");
    return true;
  }
  return false;
}

// Reports the limit once per statement, however many bounds are hit while the recursion unwinds.
// The answer is false so that enter can pass it straight on.
bool XPathRewriter::refuse() {
  if (!refused) CentralErrorHandler.Report(RewriteLimit);
  refused = true;
  return false;
}

// A caller that gets true must call leave; one that gets false must not, since the failed attempt
// has already been taken back from depth. With a bound of 1000, the 1001st nested entry is
// refused.
bool XPathRewriter::enter() {
  if (refused) return false;
  if (++depth > maxNesting) {
    --depth;
    return refuse();
  }
  return true;
}

// The count runs over the whole statement, not over one list or level. The literal that passes the
// bound is not appended.
void XPathRewriter::generate(FLiteralList* generated, FLiteral* literal) {
  if (refused) return;
  if (++literalsMade > maxLiterals) {
    refuse();
    return;
  }
  generated->append(literal);
}

// Head and body are rewritten apart: literals generated from the head end up as head terms, those
// from the body as body literals.
void XPathRewriter::unnest(FRule* rule) {
  switch (rule->analyze()) {
    case FRule::Fact:
      unnest(rule->giveHead());
      break;
    case FRule::Query:
      unnest(rule->giveBody());
      break;
    case FRule::Rule:
      unnest(rule->giveHead());
      unnest(rule->giveBody());
      break;
    default:
      break;
  }
}

// ---- head and body ----

template <class Step>
void XPathRewriter::eachLevel(ManagedRef<FLiteralList>& generated, Step step) {
  // Working level by level keeps long chains of generated literals out of the call stack. A bound
  // of 10000 lets levels 0 to 9999 run and refuses if literals still remain after them.
  for (int level = 0; !generated->isempty() && !refused; ++level) {
    if (level >= maxLevels) {
      refuse();
      return;
    }
    // What a step generates goes to a separate list, so the list being walked never grows under
    // the loop. The assignment below then lets go of the finished level, so a step must have
    // stored what it wants to keep.
    auto next = ManagedRef<FLiteralList>::adopt(new FLiteralList());
    for (FLiteral* literal : *generated->giveValue()) step(literal, next.get());
    generated = next;
  }
}

void XPathRewriter::unnest(FTermList* head) {
  if (!head) return;
  inHead = true;
  // The destructor clears the flag on each way out of the pass. If it stayed set, comparedPath
  // would turn down the comparisons in the body that follows.
  struct HeadDone {
    bool& flag;
    ~HeadDone() { flag = false; }
  } headDone{inHead};
  auto generated = ManagedRef<FLiteralList>::adopt(new FLiteralList());
  std::vector<FTerm*> old;
  std::vector<FTerm*> results;
  for (auto it = head->first(); it; it = head->succ(it)) {
    FTerm* term = head->contents(it);
    old.push_back(term);
    results.push_back(unnest(term, generated.get()));
  }
  // The results already carry references of their own, so a term that came back unchanged survives
  // the release of the old terms. Rewriting while refilling the list would disturb the walk over
  // it.
  head->clear();
  for (FTerm* term : old) MemoryManager::release(term);
  for (FTerm* term : results) {
    // A bare variable asserts nothing and is left out, which can leave the head empty; the public
    // unnest then drops the statement.
    if (term && !term->isA("FVar")) head->append(term);
    MemoryManager::release(term);
  }

  // Conditions of head filters become further head terms, level by level.
  eachLevel(generated, [&](FLiteral* literal, FLiteralList* next) {
    if (literal->giveNegation()) {
      // A negated condition cannot be asserted; stating it positively would
      // say the opposite of what was written.
      CentralErrorHandler.Report(NegatedRule);
      return;
    }
    FTerm* term = unnest(literal->giveBody(), next);
    if (term && !term->isA("FVar")) head->append(term);
    MemoryManager::release(term);
  });
}

void XPathRewriter::unnest(FLiteralList* body) {
  if (!body || !body->giveValue()) return;
  auto generated = ManagedRef<FLiteralList>::adopt(new FLiteralList());
  std::vector<FLiteral*> kept;
  for (FLiteral* literal : *body->giveValue()) {
    unnest(literal, generated.get());
    FTerm* term = literal->giveBody();
    // The extra reference carries the literal over the clearing of the body. Literals whose
    // condition vanished, or shrank to a bare variable, are not put back.
    if (term && !term->isA("FVar")) kept.push_back(MemoryManager::lock(literal));
  }
  body->clear();
  for (FLiteral* literal : kept) {
    body->append(literal);
    MemoryManager::release(literal);
  }

  // Literals generated from the body become ordinary conditions behind the written ones, once they
  // have been rewritten themselves.
  eachLevel(generated, [&](FLiteral* literal, FLiteralList* next) {
    unnest(literal, next);
    if (literal->giveBody()) body->append(literal);
  });
}

void XPathRewriter::unnest(FLiteral* literal, FLiteralList* generated) {
  if (!literal || refused) return;
  FTerm* old = literal->giveBody();
  if (!old) return;
  FTerm* term = nullptr;
  if (!literal->giveNegation()) {
    term = unnest(old, generated);
  } else {
    // The condition is rewritten on its own; what it needs besides itself
    // stays inside the negation.
    leda_list<FSymbol> groups;
    // The variables are collected before the rewriting, so the fresh ones it makes do not become
    // grouping variables and stay local to the negation.
    old->appendVars(groups);
    auto inner = ManagedRef<FLiteralList>::adopt(new FLiteralList());
    // An unnegated copy of the condition goes through the complete body pass, levels included. The
    // outer literal keeps its sign and later receives the new body.
    auto positive = ManagedRef<FLiteral>::adopt(new FLiteral(old, false, literal->filterExpr()));
    inner->append(positive.get());
    unnest(inner.get());
    // One remaining literal can be negated directly. If the condition splits into L1 and L2,
    // negating each would say something else, so the negation goes around a nest over both.
    if (inner->size() == 1) {
      term = MemoryManager::lock(inner->giveValue()->head()->giveBody());
    } else {
      auto* nest = new AggExpr(inner.get(), FSymbol::nilsym, "nest", groups);
      // The body of this aggregate is already rewritten; recording it stops unnestAggregate from
      // going through it again.
      ownAggregates.insert(nest);
      term = nest;
    }
  }
  // Most rewriting happens inside the term, which then comes back as the same object and needs no
  // new body. A different result that is a bare variable or function term is no condition, so the
  // literal is emptied and the callers leave it out.
  if (term != old) {
    if (!term || term->isA("FVar") || term->isA("FunctionTerm"))
      literal->setBody(nullptr);
    else
      literal->setBody(term);
  }
  MemoryManager::release(term);

  // A molecule on a variable that says nothing about it is no condition;
  // a membership or subclass part says something.
  FTerm* now = literal->giveBody();
  if (now && now->isA("FMolecule")) {
    auto* molecule = static_cast<FMolecule*>(now);
    leda_list<Spec*>* properties = molecule->giveProperties();
    Path* base = molecule->giveLeftPath();
    if ((!properties || properties->empty()) && !molecule->giveSuperclass() && base && base->isA("FVar"))
      literal->setBody(nullptr);
  }
}

// ---- terms ----

FTerm* XPathRewriter::unnest(FTerm* term, FLiteralList* generated) {
  if (!term) return nullptr;
  // Even after a refusal the answer carries a reference, so callers release it in the same way on
  // both paths.
  if (refused) return MemoryManager::lock(term);
  if (term->isA("FMolecule")) return unnest(static_cast<FMolecule*>(term), generated);
  if (term->isA("Reference")) return unnest(static_cast<Reference*>(term), generated);
  if (term->isA("PTerm")) {
    unnest(static_cast<PTerm*>(term), generated);
    return MemoryManager::lock(term);
  }
  if (term->isA("AggExpr")) {
    unnestAggregate(static_cast<AggExpr*>(term));
    return MemoryManager::lock(term);
  }
  // An object or variable with a result attached states it like a step does.
  if (term->isA("IdTerm") && static_cast<Path*>(term)->giveResult()) return selfMolecule(static_cast<Path*>(term));
  return MemoryManager::lock(term);
}

void XPathRewriter::unnestAggregate(AggExpr* aggregate) {
  if (ownAggregates.count(aggregate)) return;
  if (!enter()) return;
  unnest(aggregate->giveOperand());
  leave();
}

// X->>V becomes X[self->>V]. The result is held before it is detached, since the path may have the
// last reference to it. Detaching matters because a path that kept its result would be turned into
// a self molecule again on the next visit.
FMolecule* XPathRewriter::selfMolecule(Path* path) {
  auto result = ManagedRef<MethResult>(path->giveResult());
  path->setResult(nullptr);
  auto self = ManagedRef<FunctionTerm>::adopt(new FunctionTerm(FSymbol::selfSym, nullptr));
  self->setRelative(RelRelative);
  leda_list<Path*> values = resultValues(result.get());
  auto spec = ManagedRef<Spec>::adopt(new WexaMSpec(self.get(), SelfAxis, nullptr, result->giveArrow(), &values));
  leda_list<Spec*> specs;
  specs.append(spec.get());
  return new FMolecule(path, nullptr, &specs, InhNone);
}

FTerm* XPathRewriter::unnest(Reference* reference, FLiteralList* generated) {
  Path* left = reference->giveLeftPath();
  // The left part goes first, so a result in the middle of a path is settled where it stands: with
  // a->>V as left part, the path continues from a[self->>V].
  if (left) {
    FTerm* rewritten = unnest(left, generated);
    // A left path with a result comes back as a molecule that takes its place.
    if (rewritten != left && rewritten && rewritten->isA("FMolecule"))
      reference->setLeftPath(static_cast<Path*>(rewritten));
    MemoryManager::release(rewritten);
  }
  if (!reference->giveResult()) return MemoryManager::lock(reference);
  return selfMolecule(reference);
}

FMolecule* XPathRewriter::unnest(FMolecule* molecule, FLiteralList* generated) {
  // Filters nest through molecules, so each molecule counts as one level of depth. A refused one
  // is answered as it is.
  if (!enter()) return MemoryManager::lock(molecule);
  Path* base = molecule->giveLeftPath();

  // The context variable: the base itself when it is a variable, else the
  // value the base is said to reach.
  FVar* context = nullptr;
  if (base && base->isA("FVar")) {
    context = MemoryManager::lock(static_cast<FVar*>(base));
  } else if (base && base->giveResult()) {
    Path* value = base->giveResult()->giveResult();
    if (value && value->isA("FVar")) context = MemoryManager::lock(static_cast<FVar*>(value));
  }
  // Remembers whether the variable was there before the filter is read; only one created by the
  // filter still has to be tied to the base.
  const bool known = context != nullptr;

  FLiteralList* filter = molecule->giveFilter();
  if (filter && !filter->isempty()) {
    auto* specs = new leda_list<Spec*>;
    unnest(filter, generated, specs, context);
    // For a/b[not c] the filter creates _#1 and generates the negated path from it. The base then
    // gets the result ->>_#1, which the rewriting of the base below turns into a/b[self->>_#1].
    // Without this step _#1 would not be bound to the node the filter speaks of.
    if (!known && context && base) {
      auto result = ManagedRef<SMethResult>::adopt(new SMethResult(ArSet, context));
      base->setResult(result.get());
    }
    if (!specs->empty()) {
      molecule->setProperties(specs);
      for (Spec* spec : *specs) MemoryManager::release(spec);
    } else {
      delete specs;
    }
    // The filter has been fully taken over by specifications and generated literals; removing it
    // leaves a plain molecule and keeps it from being rewritten twice.
    molecule->setFilter(nullptr);
  }
  MemoryManager::release(context);

  // A base that comes back as a molecule hands over its specifications.
  if (base) {
    // The base must come after the filter, because the filter may just have attached a result to
    // it.
    FTerm* rewritten = unnest(base, generated);
    if (rewritten && rewritten != molecule && rewritten->isA("FMolecule")) {
      auto* inner = static_cast<FMolecule*>(rewritten);
      auto* joined = new leda_list<Spec*>;
      if (leda_list<Spec*>* own = molecule->giveProperties())
        for (Spec* spec : *own) joined->append(spec);
      if (leda_list<Spec*>* handed = inner->giveProperties())
        for (Spec* spec : *handed) joined->append(spec);
      molecule->setProperties(joined);
      // The joined specifications now sit on the inner molecule's base, so a/b[self->>_#1] does
      // not remain as a molecule inside a molecule. The new left path is set before the inner
      // molecule is released.
      molecule->setLeftPath(inner->giveLeftPath());
    }
    MemoryManager::release(rewritten);
  }

  leda_list<Spec*>* properties = molecule->giveProperties();
  // Values may be molecules with filters of their own, such as those makeSpec wraps, so the
  // specifications are visited last, when the list is final.
  if (properties && !properties->empty()) unnest(properties, generated);
  leave();
  return MemoryManager::lock(molecule);
}

// ---- filters ----

void XPathRewriter::unnest(FLiteralList* filter, FLiteralList* generated, leda_list<Spec*>* specs,
                           FVar*& context) {
  if (!filter->giveValue()) return;
  for (FLiteral* literal : *filter->giveValue()) {
    if (refused) return;
    FTerm* term = literal->giveBody();
    const bool negated = literal->giveNegation();
    // A comparison such as price = 5 is replaced by the path price->>5 and then handled as any
    // other path condition.
    if (Path* compared = comparedPath(term)) {
      // Compared as the path reaching a node whose literal is the value, as
      // the axes compare a bound result; negated, no such node is reached.
      literal->setBody(compared);
      term = compared;
      MemoryManager::release(compared);
    }
    if (isPathLiteralBody(term)) {
      auto* path = static_cast<Path*>(term);
      // Paths from the document root, and bare terms, are conditions of
      // their own: they move out as they are.
      if (path->giveRelative() == RelRooted || path->giveLength() < 2) {
        generate(generated, literal);
        continue;
      }
      if (!negated) {
        // A single step has length two: a[b] becomes a[b->>_#1]. A longer path is split: a[b/c]
        // becomes a[b->>_#1] with the extra literal _#1/c.
        Spec* spec = path->giveLength() == 2 ? makeSpec(path) : makeSpecFromLong(path, generated);
        if (spec)
          specs->append(spec);
        else
          generate(generated, literal);
      } else {
        // A specification cannot carry a negation, so the path leaves the filter as a negated
        // literal. It then needs the context variable to say where it starts.
        if (!context) context = create_Var();
        makeLitFromFilter(path, generated, nullptr, 1, context);
      }
    } else if (term && term->isA("PTerm")) {
      auto* predicate = static_cast<PTerm*>(term);
      if (!context) context = create_Var();
      if (!negated) {
        unnestArgs(predicate, generated, context);
        generate(generated, literal);
      } else {
        leda_list<FSymbol> groups;
        predicate->appendVars(groups);
        // The context variable joins the grouping variables, so that the negation is decided for
        // each context node on its own.
        context->appendVars(groups);
        auto inner = ManagedRef<FLiteralList>::adopt(new FLiteralList());
        // Literals split off from the arguments go into the inner list, not the outer one, where
        // they would be demanded positively outside the negation.
        unnestArgs(predicate, inner.get(), context);
        auto positive = ManagedRef<FLiteral>::adopt(new FLiteral(predicate, false, false));
        inner->append(positive.get());
        // The predicate alone means the arguments, rewritten in place, needed no further literals,
        // and the negated literal stands. For not p(b[c/d]) the inner list holds _#2/d as well as
        // p, so both go under one nest.
        if (inner->size() != 1) {
          unnest(inner.get());
          auto* nest = new AggExpr(inner.get(), FSymbol::nilsym, "nest", groups);
          ownAggregates.insert(nest);
          literal->setBody(nest);
          MemoryManager::release(nest);
        }
        generate(generated, literal);
      }
    }
    // Any other literal of a filter states nothing about the context.
  }
}

Path* XPathRewriter::comparedPath(FTerm* term) const {
  // In a head an equality is not a test, so it is not reinterpreted there. The symbol table is
  // needed to recognise the predicate by name.
  if (inHead || !symbols || !term || !term->isA("PTerm")) return nullptr;
  auto* predicate = static_cast<PTerm*>(term);
  leda_list<Path*>* arguments = predicate->giveArguments();
  if (!arguments || arguments->size() != 2 || symbols->getName(predicate->givePredicate()) != "=") return nullptr;
  auto literalValue = [](Path* side) {
    if (!side || !side->isA("FunctionTerm")) return false;
    auto* constant = static_cast<FunctionTerm*>(side);
    const int type = constant->giveValue().getType();
    return (!constant->giveArguments() || constant->giveArguments()->empty()) &&
           (type == InternalName::StringValue || type == InternalName::IntegerValue ||
            type == InternalName::FloatValue);
  };
  auto relativePath = [](Path* side) {
    return side && side->isA("Reference") && !side->isA("FMolecule") && side->giveRelative() == RelRelative &&
           side->giveLength() >= 2 && !side->giveResult();
  };
  Path* first = arguments->head();
  Path* second = arguments->tail();
  // The path may stand on either side. Two paths, two constants or a path that already has a
  // result match neither order and remain an ordinary predicate.
  Path* path = relativePath(first) && literalValue(second) ? first : relativePath(second) && literalValue(first) ? second : nullptr;
  if (!path) return nullptr;
  auto* result = new SMethResult(ArSet, path == first ? second : first);
  path->setResult(result);
  MemoryManager::release(result);
  return MemoryManager::lock(path);
}

Spec* XPathRewriter::makeSpec(Path* path) {
  // The step, and the molecule value when the step has a filter of its own.
  Path* step = path;
  FMolecule* stepMolecule = nullptr;
  if (path->isA("FMolecule")) {
    stepMolecule = static_cast<FMolecule*>(path);
    step = stepMolecule->giveLeftPath();
  }
  if (!step || !step->isA("Reference")) return nullptr;
  auto* reference = static_cast<Reference*>(step);

  ArrowType arrow = ArSet;
  leda_list<Path*> values;
  // The result moves from the path to the specification. It is held here because detaching it
  // could otherwise free the values still to be used.
  ManagedRef<MethResult> result(path->giveResult());
  if (result) {
    arrow = result->giveArrow();
    values = resultValues(result.get());
    path->setResult(nullptr);
  }
  // Owns the fresh variable and the wrapped molecules until the specification has been built from
  // them.
  std::vector<ManagedRef<Path>> made;
  if (values.empty()) {
    made.push_back(ManagedRef<Path>::adopt(create_Var()));
    values.append(made.back().get());
  }
  if (stepMolecule) {
    // The step's own filter and specifications now speak of the value.
    leda_list<Path*> wrapped;
    // For a[b[c]] the step is b and its filter c speaks of what b reaches, so the value becomes a
    // molecule on _#1 carrying the filter c. That filter is rewritten when the enclosing molecule
    // visits its specifications.
    for (Path* value : values) {
      auto* molecule = new WexaMolecule(value, stepMolecule->giveSuperclass(), stepMolecule->giveProperties(),
                                        stepMolecule->giveInheritance(), nullptr);
      molecule->setFilter(stepMolecule->giveFilter());
      made.push_back(ManagedRef<Path>::adopt(molecule));
      wrapped.append(molecule);
    }
    values = wrapped;
  }

  // The plain set arrow gives way to the step's own arrow, while other arrows written with the
  // result are kept. On the attribute axis the inheritable and signature set arrows change to
  // their attribute forms.
  if (arrow == ArSet)
    arrow = reference->giveArrow();
  else if (reference->giveAxis() == AttributeAxis && arrow == ArSetInherit)
    arrow = ArAttrInherit;
  else if (reference->giveAxis() == AttributeAxis && arrow == ArSetSig)
    arrow = ArAttrSig;
  return new WexaMSpec(reference->giveMethod(), reference->giveAxis(), reference->giveArguments(), arrow, &values);
}

Spec* XPathRewriter::makeSpecFromLong(Path* path, FLiteralList* generated) {
  if (!path->isA("CPath")) return nullptr;
  Path* above = nullptr;
  Path* step = firstStep(static_cast<CPath*>(path)->giveLeftPath(), above);
  // No move means the left path is itself the first step, so the whole path is the part directly
  // above it.
  if (!above) above = path;
  if (!step || !step->isA("Reference")) return nullptr;
  // The step is about to be cut out of the path, which may have held its last reference, yet its
  // method, axis and arguments are still needed for the specification.
  auto reference = ManagedRef<Reference>(static_cast<Reference*>(step));

  ManagedRef<Path> value;
  // A single value already attached to the first step serves as the link between the two halves;
  // otherwise a fresh variable does.
  if (MethResult* result = reference->giveResult(); result && result->giveResult()) {
    value = ManagedRef<Path>(result->giveResult());
    reference->setResult(nullptr);
  } else {
    value = ManagedRef<Path>::adopt(create_Var());
  }
  // The rest of the path now starts at the value.
  static_cast<CPath*>(above)->setLeftPath(value.get());
  // For a/b->>5 the specification is a->>_#1 and this literal is _#1/b->>5. It is generated rather
  // than rewritten here, so its result and filters are handled on the next level.
  auto rest = ManagedRef<FLiteral>::adopt(new FLiteral(path, false, false));
  generate(generated, rest.get());

  leda_list<Path*> values;
  values.append(value.get());
  return new WexaMSpec(reference->giveMethod(), reference->giveAxis(), reference->giveArguments(),
                       reference->giveArrow(), &values);
}

void XPathRewriter::makeLitFromFilter(Path* path, FLiteralList* generated, leda_list<FSymbol>* vars, int negated,
                                      FVar* context) {
  Path* above = nullptr;
  Path* step = firstStep(path, above);
  // Puts the context variable in front of the first step: b/c becomes _#1/b/c. The path is changed
  // in place, and the sign passed in goes to the new literal.
  if (step && step->isA("CPath")) static_cast<CPath*>(step)->setLeftPath(context);
  if (vars && context) context->appendVars(*vars);
  auto literal = ManagedRef<FLiteral>::adopt(new FLiteral(path, negated != 0, false));
  generate(generated, literal.get());
}

FVar* XPathRewriter::create_Var() {
  // The rule's table is made here if it has none: most rules need no fresh
  // variable.
  FSymbol symbol = currentRule ? currentRule->giveVariables()->createNewSymbol(InternalName::DontCareVariable, 0)
                               : FSymbol(0, InternalName::DontCareVariable, 0);
  auto* variable = new FVar(symbol);
  // Marked as not relative so that unnestArgument does not take the variable for a step from the
  // context node and replace it.
  variable->setRelative(RelNotRelative);
  return variable;
}

// ---- predicates, arithmetic and specification values ----

void XPathRewriter::unnestArgs(PTerm* predicate, FLiteralList* generated, FVar* context) {
  leda_list<Path*>* arguments = predicate->giveArguments();
  if (!arguments) return;
  auto* rewritten = new leda_list<Path*>;
  for (Path* argument : *arguments) rewritten->append(unnestArgument(argument, generated, context));
  predicate->setArguments(rewritten);
}

void XPathRewriter::unnest(ArithmeticExpr* expression, FLiteralList* generated, FVar* context) {
  // A long sum nests in its first operands: that chain is walked in a loop,
  // first operands before second ones as the recursion would.
  std::vector<ArithmeticExpr*> chain{expression};
  // For a+b+c+d the chain holds the whole sum, then a+b+c, then a+b. The first operand a is
  // rewritten once, and the reverse walk below takes b, c and d, so generated literals keep the
  // written order.
  while (chain.back()->firstOperand() && chain.back()->firstOperand()->isA("ArithmeticExpr"))
    chain.push_back(static_cast<ArithmeticExpr*>(chain.back()->firstOperand()));
  if (Path* first = chain.back()->firstOperand()) {
    auto operand = ManagedRef<Path>::adopt(unnestArgument(first, generated, context));
    chain.back()->setFirstOperand(operand.get());
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (Path* second = (*it)->secondOperand()) {
      auto operand = ManagedRef<Path>::adopt(unnestArgument(second, generated, context));
      (*it)->setSecondOperand(operand.get());
    }
  }
}

Path* XPathRewriter::unnestArgument(Path* argument, FLiteralList* generated, FVar* context) {
  if (!argument) return nullptr;
  if (argument->isA("ArithmeticExpr")) {
    unnest(static_cast<ArithmeticExpr*>(argument), generated, context);
    return MemoryManager::lock(argument);
  }
  if (argument->isA("AggExpr")) {
    // The aggregate's body is rewritten as a body of its own; the surrounding context variable is
    // not passed in.
    unnestAggregate(static_cast<AggExpr*>(argument));
    return MemoryManager::lock(argument);
  }
  if (context && argument->giveRelative() == RelRelative) {
    // The context node itself, or a path that starts at it.
    if (argument->giveLength() < 2 && argument->isA("IdTerm")) return MemoryManager::lock(context);
    // The path is anchored before it is rewritten, so literals split off from it refer to a path
    // that already has its start.
    argument->setBase(context);
  }
  if (argument->giveLength() > 1) return static_cast<Path*>(unnest(argument, generated));
  return MemoryManager::lock(argument);
}

// Outside a filter there is no context node, so relative arguments keep their form.
void XPathRewriter::unnest(PTerm* predicate, FLiteralList* generated) { unnestArgs(predicate, generated, nullptr); }

void XPathRewriter::unnest(leda_list<Spec*>* specs, FLiteralList* generated) {
  for (Spec* spec : *specs) {
    if (refused) return;
    if (spec->isA("SSpec"))
      unnest(static_cast<SSpec*>(spec), generated);
    else if (spec->isA("MSpec"))
      unnest(static_cast<MSpec*>(spec), generated);
  }
}

void XPathRewriter::unnest(SSpec* spec, FLiteralList* generated) {
  Path* value = spec->giveValue();
  if (!value) return;
  // The answer's reference is given back at the end of the method; the value is exchanged only if
  // a path with a result came back as a molecule.
  auto rewritten = ManagedRef<FTerm>::adopt(unnest(value, generated));
  if (rewritten.get() != value) spec->setValue(static_cast<Path*>(rewritten.get()));
}

void XPathRewriter::unnest(MSpec* spec, FLiteralList* generated) {
  leda_list<Path*>* values = spec->giveValues();
  if (!values) return;
  auto* rewritten = new leda_list<Path*>;
  // Keeps the rewritten values alive until the specification has received the new list.
  std::vector<ManagedRef<FTerm>> held;
  for (Path* value : *values) {
    held.push_back(ManagedRef<FTerm>::adopt(unnest(value, generated)));
    rewritten->append(static_cast<Path*>(held.back().get()));
  }
  spec->setValues(rewritten);
}

}  // namespace tarno
