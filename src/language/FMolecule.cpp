// Molecules: construction from the grammars' intermediates, both source
// forms, safety, subsumption for the inheritance trigger search, order,
// equality and copies.
#include "language/FMolecule.h"

#include <vector>

#include "language/FLiteralList.h"
#include "language/IdTerm.h"
#include "language/IsaSpec.h"
#include "language/MSpec.h"
#include "language/MethAppl.h"
#include "language/MethListElement.h"
#include "language/MethResult.h"
#include "language/NodeHelpers.h"
#include "language/SSpec.h"
#include "language/Specification.h"
#include "language/WexaMSpec.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Combines a host path with an optional superclass, a list of method specifications and a filter.
// The constructors turn grammar entries into SSpec, MSpec or WexaMSpec objects or share existing
// ones, and from then on the molecule owns its list and one reference to each entry. Variables,
// order and length start from the host, through CPath or the left path directly. Safety and
// bracket stripping depend on whether there are specifications and which kind of isa part is
// present. Subsumption matches two molecules with one specification each, carrying a single set of
// bindings from part to part.
const std::string FMolecule::FMoleculeString = "FMolecule";

const Error FMolecule::FMoleculeConstructor(3, 12, Error::Warning, "FMoleculeConstructor",
                                            "Constructor of Class FMolecule had a NIL-Pointer as Argument",
                                            "FMolecule::FMolecule", "");

namespace {

// Gives back one reference for each entry and then frees the list itself, so the caller must own
// both.
void releaseSpecs(leda_list<Spec*>* specs) {
  if (!specs) return;
  for (Spec* s : *specs) MemoryManager::release(s);
  specs->clear();
  delete specs;
}

// The specification a grammar entry stands for; null for an incomplete one.
Spec* makeSpec(const MethListElement* element, int wexaSyntax) {
  if (!element || !element->giveMethod() || !element->giveResult()) return nullptr;
  const MethAppl* appl = element->giveMethod();
  const MethResult* result = element->giveResult();
  ArrowType arrow = result->giveArrow();
  // The two functional arrows carry a single result and make an SSpec. Any other arrow takes the
  // result list, and only there does wexaSyntax choose the class.
  if (arrow == ArFunc || arrow == ArFuncInherit)
    return new SSpec(appl->giveMethod(), appl->giveAxis(), appl->giveArguments(), arrow, result->giveResult());
  if (wexaSyntax)
    return new WexaMSpec(appl->giveMethod(), appl->giveAxis(), appl->giveArguments(), arrow, result->giveResults());
  return new MSpec(appl->giveMethod(), appl->giveAxis(), appl->giveArguments(), arrow, result->giveResults());
}

// True when every specification follows the self axis.
bool onlySelfSpecs(const leda_list<Spec*>& specs) {
  for (Spec* spec : specs)
    if (!spec || spec->giveAxis() != SelfAxis) return false;
  return true;
}

// True when some value of the specifications needs no unbound variable.
bool someValueKnown(const leda_list<Spec*>& specs, set<FSymbol>& bound) {
  // Entries are used without a null test: calcSafeVars gets here only after onlySelfSpecs has
  // ruled null entries out. Whatever is not an SSpec is cast to MSpec.
  for (Spec* spec : specs) {
    if (spec->isA("SSpec")) {
      Path* value = static_cast<SSpec*>(spec)->giveValue();
      if (value && value->allVarsBounded(bound)) return true;
    } else if (leda_list<Path*>* values = static_cast<MSpec*>(spec)->giveValues()) {
      for (Path* value : *values)
        if (value && value->allVarsBounded(bound)) return true;
    }
  }
  return false;
}

}  // namespace

FMolecule::FMolecule(Path* host, Specification* spec, int wexaSyntax)
    : CPath(host), superclass(nullptr), inheritance(InhNone), properties(nullptr), filter(nullptr) {
  className = &FMoleculeString;
  if (!host || !spec) CentralErrorHandler.Report(FMoleculeConstructor);
  // Without a specification the molecule stays a bare host with no isa part, no list and no
  // filter.
  if (!spec) return;
  if (IsaSpec* isa = spec->giveIsa()) {
    superclass = isa->giveSuperclass();
    if (superclass) MemoryManager::lock(superclass);
    inheritance = isa->giveInheritance();
  }
  leda_list<MethListElement*>* entries = spec->giveMethList();
  if (entries && !entries->empty()) {
    properties = new leda_list<Spec*>;
    // Incomplete entries are dropped. The new specifications are appended without a lock, because
    // the reference they are created with passes to the list.
    for (MethListElement* e : *entries)
      if (Spec* s = makeSpec(e, wexaSyntax)) properties->append(s);
  }
  if ((filter = spec->giveFilter())) MemoryManager::lock(filter);
}

FMolecule::FMolecule(Path* host, Path* superclass, leda_list<Spec*>* specs, InheritanceType inheritance)
    : CPath(host), superclass(superclass), inheritance(inheritance), properties(nullptr), filter(nullptr) {
  className = &FMoleculeString;
  if (superclass) MemoryManager::lock(superclass);
  if (specs) {
    // Copies the list but shares its entries, hence the locks. The caller keeps its own list,
    // unlike in setProperties.
    properties = new leda_list<Spec*>(*specs);
    for (Spec* s : *properties)
      if (s) MemoryManager::lock(s);
  }
}

FMolecule::FMolecule(const FMolecule& other)
    : CPath(other), superclass(nullptr), inheritance(other.inheritance), properties(nullptr), filter(nullptr) {
  // CPath has already tried to copy the host. If that failed, nothing else is copied, so that
  // deepCopy sees a molecule without parts and returns null.
  if (other.leftPath && !leftPath) return;
  bool failed = false;
  if (other.superclass) {
    superclass = other.superclass->deepCopy();
    failed = superclass == nullptr;
  }
  if (!failed && other.properties) {
    properties = new leda_list<Spec*>;
    for (Spec* s : *other.properties) {
      if (!s) continue;
      Spec* copy = s->deepCopy();
      if (!copy) {
        failed = true;
        break;
      }
      properties->append(copy);
    }
  }
  // Superclass and specifications stand or fall together: one failed copy drops both, including
  // the entries already copied.
  if (failed) {
    MemoryManager::release(superclass);
    superclass = nullptr;
    releaseSpecs(properties);
    properties = nullptr;
  }
  if (other.filter) filter = other.filter->deepCopy();
}

FMolecule::~FMolecule() {
  releaseSpecs(properties);
  MemoryManager::release(superclass);
  MemoryManager::release(filter);
}

int FMolecule::isA(const std::string& name) const { return name == "FMolecule" || CPath::isA(name); }

void FMolecule::printIsa(OutputChannel& ch, const char* member, const char* subclass, SymTab* symbols,
                         SymTab* variables) const {
  // The caller supplies the two signs. Without inheritance nothing is printed, not even a
  // superclass that is set.
  if (inheritance == InhMember)
    ch << member;
  else if (inheritance == InhSubclass)
    ch << subclass;
  else
    return;
  nodes::printNamePath(ch, superclass, symbols, variables);
}

namespace {

void printSpecs(OutputChannel& ch, const leda_list<Spec*>& specs, const char* sep, SymTab* symbols,
                SymTab* variables) {
  bool first = true;
  for (Spec* s : specs) {
    if (!first) ch << sep;
    first = false;
    if (s)
      s->print(ch, symbols, variables);
    else
      ch << "NULL";
  }
}

}  // namespace

void FMolecule::print(OutputChannel& ch, SymTab* symbols, SymTab* variables) const {
  if (enclosed) ch << "(";
  if (leftPath) leftPath->print(ch, symbols, variables);
  printIsa(ch, ":", "::", symbols, variables);
  // Remembers whether some bracket was written. A lone host X becomes "X[]", X with class c
  // becomes "X:c", and specifications followed by a filter give two bracket pairs.
  bool bracketed = false;
  if (properties && !properties->empty()) {
    ch << "[";
    printSpecs(ch, *properties, "; ", symbols, variables);
    ch << "]";
    bracketed = true;
  } else if (properties && inheritance == InhNone) {
    ch << "[]";
    bracketed = true;
  }
  if (filter && !filter->isempty()) {
    ch << "[";
    filter->print(ch, symbols, variables);
    ch << "]";
    bracketed = true;
  }
  // A molecule without isa part always shows its brackets, or it would read
  // back as a bare term.
  if (inheritance == InhNone && !bracketed) ch << "[]";
  if (enclosed) ch << ")";
}

FMolecule* FMolecule::deepCopy() const {
  auto* copy = new FMolecule(*this);
  bool hadParts = leftPath || superclass || properties || filter;
  if (hadParts && !copy->leftPath && !copy->superclass && !copy->properties && !copy->filter) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

int FMolecule::deepEqual(ParseTreeNode& other) {
  if (!other.isA("FMolecule")) return 0;
  auto& o = static_cast<FMolecule&>(other);
  if (!nodes::equalNodes(leftPath, o.leftPath)) return 0;
  if (!nodes::equalNodes(superclass, o.superclass)) return 0;
  if (inheritance != o.inheritance) return 0;
  // An empty list and no list count as different, here and in comp; the filter is left out of
  // both.
  if (!properties || !o.properties) return !properties && !o.properties;
  if (properties->size() != o.properties->size()) return 0;
  // With one entry on each side there is nothing to pair up, so the entries are compared directly.
  if (properties->size() == 1) return nodes::equalNodes(properties->head(), o.properties->head());
  // Entry order does not matter: each entry needs an equal one on the other
  // side.
  for (Spec* s : *properties) {
    bool found = false;
    for (Spec* t : *o.properties)
      if (nodes::equalNodes(s, t)) {
        found = true;
        break;
      }
    if (!found) return 0;
  }
  return 1;
}

void FMolecule::appendVars(leda_list<FSymbol>& vars) const {
  CPath::appendVars(vars);
  if (superclass) superclass->appendVars(vars);
  if (properties)
    for (Spec* s : *properties)
      if (s) s->appendVars(vars);
}

int FMolecule::comp(const ParseTreeNode& other) const {
  auto& o = static_cast<const FMolecule&>(other);
  // Compared in turn: host, superclass, kind of inheritance, number of entries. Only molecules
  // that agree in all of these get as far as matching entries.
  int c = CPath::comp(o);
  if (c != 0) return c;
  c = nodes::compNodes(superclass, o.superclass);
  if (c != 0) return c;
  c = compInts(inheritance, o.inheritance);
  if (c != 0) return c;
  if (properties == o.properties) return 0;
  if (!properties) return -1;
  if (!o.properties) return 1;
  c = compInts(properties->size(), o.properties->size());
  if (c != 0) return c;
  // The entries as sets: equal when every entry has its own equal partner on
  // the other side; otherwise the two molecules have no order.
  std::vector<bool> taken(o.properties->size(), false);
  for (Spec* s : *properties) {
    bool matched = false;
    int i = 0;
    for (Spec* t : *o.properties) {
      // Each partner is used up once. For entries a, a against a, b, the first a takes position 0,
      // the second finds it taken and b different, and the result is -2.
      if (!taken[i] && nodes::compNodes(s, t) == 0) {
        taken[i] = true;
        matched = true;
        break;
      }
      ++i;
    }
    // -2 is neither smaller nor greater, so a caller must not read it as an ordinary negative
    // result.
    if (!matched) return -2;
  }
  return 0;
}

// Returns 0 while the molecule can't be evaluated yet; the same call can succeed later, once more
// variables are bound. No path that returns 0 reaches addVariables, so a refused molecule adds
// nothing to bound.
int FMolecule::calcSafeVars(set<FSymbol>& bound, SymTab*) {
  bool addAll = true;
  if (properties && !properties->empty()) {
    // Self specifications only say that their values are the host itself:
    // a variable host is found through a known value, not by walking every
    // object, so one of the two must be known first.
    ParseTreeNode* host = leftPath ? leftPath->stripEmptyBrackets() : nullptr;
    // The order of the tests matters, since someValueKnown needs the null check made by
    // onlySelfSpecs. With X unbound and Y as the only value, the answer is 0 until either X or Y
    // is bound.
    if (host && host->isA("FVar") && onlySelfSpecs(*properties) && !host->allVarsBounded(bound) &&
        !someValueKnown(*properties, bound))
      return 0;
  } else {
    switch (inheritance) {
      case InhMember: break;
      case InhSubclass: {
        ParseTreeNode* host = leftPath ? leftPath->stripEmptyBrackets() : nullptr;
        ParseTreeNode* cls = superclass ? superclass->stripEmptyBrackets() : nullptr;
        // X::Y with both variables unbound is refused, and binding either one is enough. If one
        // side is not a variable, as in X::person, addAll stays true.
        if (host && cls && host->isA("FVar") && cls->isA("FVar"))
          addAll = host->allVarsBounded(bound) || cls->allVarsBounded(bound);
        break;
      }
      case InhNone:
        // Without specifications and isa part, only the host remains, and a variable host has to
        // be bound already.
        addAll = !(leftPath && leftPath->isA("FVar") && !leftPath->allVarsBounded(bound));
        break;
      default: return 1;
    }
  }
  if (!addAll) return 0;
  addVariables(bound);
  return 1;
}

// Takes off one layer only: X[] gives X, while X[][] gives the inner molecule X[]. The host is
// returned without a new reference and may be null, so callers test it.
ParseTreeNode* FMolecule::stripEmptyBrackets() {
  if (properties && !properties->empty()) return this;
  if (!superclass) return leftPath;
  return this;
}

// A molecule adds no step of its own. CPath::setBase reads this length when a molecule is a left
// path, and so decides by the host's steps.
int FMolecule::giveLength() const { return leftPath ? leftPath->giveLength() : 0; }

void FMolecule::setResult(MethResult* r) {
  if (leftPath) leftPath->setResult(r);
}

MethResult* FMolecule::giveResult() const { return leftPath ? leftPath->giveResult() : nullptr; }

int FMolecule::subIdTerms(ParseTreeNode* first, ParseTreeNode* second, leda_dictionary<FSymbol, IdTerm*>& bindings) {
  // Two missing terms don't match either: both sides must be present and be id terms.
  if (!first || !second || !first->isA("IdTerm") || !second->isA("IdTerm")) return 0;
  return static_cast<IdTerm*>(first)->subsume(static_cast<IdTerm*>(second), bindings);
}

Path* FMolecule::giveSuperclass() const { return superclass; }

InheritanceType FMolecule::giveInheritance() const { return inheritance; }

leda_list<Spec*>* FMolecule::giveProperties() const { return properties; }

// This molecule is the subsuming side and other the one it has to cover. Superclass, inheritance
// and filter are not looked at. The cheap tests on counts and method type come first, before any
// binding is made.
int FMolecule::subsume(FMolecule* other) {
  if (!other || !properties || !other->properties) return 0;
  if (properties->size() != 1 || other->properties->size() != 1) return 0;
  Spec* s = properties->head();
  Spec* t = other->properties->head();
  if (!s || !t || s->giveTypeOfMethod() != t->giveTypeOfMethod()) return 0;
  leda_list<Path*>* sArgs = s->giveArguments();
  leda_list<Path*>* tArgs = t->giveArguments();
  // A missing argument list counts as zero arguments, so it matches an empty one.
  if ((sArgs ? sArgs->size() : 0) != (tArgs ? tArgs->size() : 0)) return 0;

  // Shared by host, method, arguments and value, so that each comparison works with what the
  // earlier ones have bound. It is dropped on return; the caller gets only the yes or no.
  leda_dictionary<FSymbol, IdTerm*> bindings;
  if (!subIdTerms(leftPath, other->leftPath, bindings)) return 0;
  if (!subIdTerms(s->giveMethod(), t->giveMethod(), bindings)) return 0;
  if (sArgs && tArgs) {
    auto a = sArgs->first_item();
    auto b = tArgs->first_item();
    for (; a && b; a = sArgs->next_item(a), b = tArgs->next_item(b))
      if (!subIdTerms(sArgs->inf(a), tArgs->inf(b), bindings)) return 0;
  }
  if (s->isA("SSpec")) {
    if (!t->isA("SSpec")) return 0;
    return subIdTerms(static_cast<SSpec*>(s)->giveValue(), static_cast<SSpec*>(t)->giveValue(), bindings);
  }
  if (!t->isA("MSpec")) return 0;
  leda_list<Path*>* sValues = static_cast<MSpec*>(s)->giveValues();
  leda_list<Path*>* tValues = static_cast<MSpec*>(t)->giveValues();
  int sSize = sValues ? sValues->size() : 0;
  int tSize = tValues ? tValues->size() : 0;
  if (sSize != tSize) return 0;
  // Only the first values are compared: a trigger molecule has one.
  if (sSize == 0) return 1;
  return subIdTerms(sValues->head(), tValues->head(), bindings);
}

FLiteralList* FMolecule::giveFilter() const { return filter; }

void FMolecule::setProperties(leda_list<Spec*>* specs) {
  // The entries are locked before the old list is released, so one that stands in both lists
  // survives. The list object itself is taken over, and releaseSpecs deletes it later.
  if (specs)
    for (Spec* s : *specs)
      if (s) MemoryManager::lock(s);
  releaseSpecs(properties);
  properties = specs;
}

void FMolecule::setFilter(FLiteralList* f) {
  // Locked first, so that setting the filter already held keeps it alive.
  if (f) MemoryManager::lock(f);
  MemoryManager::release(filter);
  filter = f;
}

}  // namespace tarno
