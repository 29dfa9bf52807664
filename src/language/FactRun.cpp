// Runs of ground facts: which facts a run keeps, storing them as symbols, and
// turning them back into the terms and text the parser's facts give.
#include "language/FactRun.h"

#include <algorithm>
#include <typeinfo>

#include "language/FMolecule.h"
#include "language/FTermList.h"
#include "language/FunctionTerm.h"
#include "language/PTerm.h"
#include "language/SSpec.h"
#include "language/WexaMSpec.h"
#include "language/WexaMolecule.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Packs simple ground facts into arrays of symbols and builds terms from them again on demand. A
// statement must pass fits before add takes it, since add reads the symbols out without handling
// other shapes. Arguments go into chunks, while segments record what neighbouring facts share and
// where their arguments start. Printing walks the segments through forEach and makes a temporary
// term per fact with makeTerm; comparison turns the same walk into a flat sequence of symbols.
const std::string FactRun::FactRunString = "FactRun";

namespace {

// The symbols of one chunk: 64 KB. A chunk grows by doubling up to that, so
// that a short run stays small.
constexpr std::size_t ChunkSymbols = 8192;

// An argument a run can keep: a constant as the parser builds it from a
// name, a number or a string, not enclosed in brackets and not a path.
bool plainConstant(const Path* argument) {
  // Class names are compared by address, which also settles that the cast below is valid. A null
  // argument is refused here, so callers need no test of their own.
  if (!argument || argument->giveClassName() != &FunctionTerm::FunctionTermString) return false;
  auto* constant = static_cast<const FunctionTerm*>(argument);
  // An argument list that is present but empty also disqualifies the term, because the pointer is
  // tested and not the length. Whatever is refused here has no place in a single stored symbol and
  // would be lost.
  return !constant->giveArguments() && !constant->isEnclosed() && !constant->giveResult() &&
         constant->giveRelative() == RelNotRelative;
}

}  // namespace

// The rule is built without head or body and takes just the file name from firstFact; the fact
// itself still has to be passed to add.
FactRun::FactRun(const FRule& firstFact) : FRule(nullptr, nullptr, nullptr, firstFact.fileName(), 0, false) {
  className = &FactRunString;
}

// Segments refer to chunks by number and offset, not by pointer, so they hold for the copied
// chunks as they stand. The copied flag is set here whatever other has, so a copy of a copy keeps
// it.
FactRun::FactRun(const FactRun& other)
    : FRule(other), chunks(other.chunks), segments(other.segments), count(other.count), copied(true),
      predicates(other.predicates), predicateBits(other.predicateBits) {
  className = &FactRunString;
}

namespace {

// Whether a molecule has a plainly written constant host and nothing besides
// its one method specification.
bool plainHost(const FMolecule* molecule) {
  if (molecule->isEnclosed() || molecule->giveResult() || molecule->giveSuperclass() ||
      molecule->giveInheritance() != InhNone || molecule->giveFilter() || !plainConstant(molecule->giveLeftPath()))
    return false;
  leda_list<Spec*>* specs = molecule->giveProperties();
  // The head is tested for null too, so keptMethod and keptStep can dereference it at once.
  return specs && specs->length() == 1 && specs->head();
}

// The single method of an F-Logic molecule a run can keep, or null.
const SSpec* keptMethod(const FMolecule* molecule) {
  // typeid demands the exact class: makeTerm rebuilds a plain FMolecule, so a derived object would
  // come back as something else.
  if (typeid(*molecule) != typeid(FMolecule) || !plainHost(molecule)) return nullptr;
  const Spec* spec = molecule->giveProperties()->head();
  if (typeid(*spec) != typeid(SSpec)) return nullptr;
  auto* single = static_cast<const SSpec*>(spec);
  // The axis is not restricted here, since add stores it and makeTerm hands it back to the SSpec.
  if (single->giveTypeOfMethod() != ArFunc || single->giveArguments() || !plainConstant(single->giveMethod()) || !plainConstant(single->giveValue()))
    return nullptr;
  return single;
}

// The single step of a Wexa molecule a run can keep, or null: a child or
// attribute step giving a set of one value, as the rewriter makes of
// o[m -> v].
const WexaMSpec* keptStep(const FMolecule* molecule) {
  if (typeid(*molecule) != typeid(WexaMolecule) || !plainHost(molecule)) return nullptr;
  const Spec* spec = molecule->giveProperties()->head();
  if (typeid(*spec) != typeid(WexaMSpec)) return nullptr;
  auto* step = static_cast<const WexaMSpec*>(spec);
  const leda_list<Path*>* values = step->giveValues();
  if (step->giveTypeOfMethod() != ArSet || step->giveArguments() || !plainConstant(step->giveMethod()) ||
      (step->giveAxis() != ChildAxis && step->giveAxis() != AttributeAxis) || !values || values->length() != 1 ||
      !plainConstant(values->head()))
    return nullptr;
  return step;
}

// Valid just for a path that passed plainConstant, as the cast is unchecked.
FSymbol valueOf(const Path* constant) { return static_cast<const FunctionTerm*>(constant)->giveValue(); }

FunctionTerm* constantTerm(const FSymbol& symbol) { return new FunctionTerm(symbol, nullptr); }

}  // namespace

bool FactRun::fits(const FRule* rule) {
  // A FactRun answers Facts and not Fact to analyze, so a run is never taken into another run.
  if (!rule || rule->giveBody() || rule->analyze() != FRule::Fact) return false;
  FTermList* head = rule->giveHead();
  if (!head || head->length() != 1) return false;
  FTerm* term = head->contents(head->first());
  if (term && term->giveClassName() == &FMolecule::FMoleculeString) {
    auto* molecule = static_cast<FMolecule*>(term);
    return keptMethod(molecule) || keptStep(molecule);
  }
  if (!term || term->giveClassName() != &PTerm::PTermString) return false;
  auto* atom = static_cast<PTerm*>(term);
  const FSymbol predicate = atom->givePredicate();
  if (predicate.getType() != InternalName::PredicateSym || predicate.isAnnotatedLiteral()) return false;
  // makeTerm passes 0 for both separators, so an atom with other values could not be rebuilt.
  if (atom->getSeparator1() != 0 || atom->getSeparator2() != 0) return false;
  leda_list<Path*>* arguments = atom->giveArguments();
  // The arity says how many symbols follow the predicate.
  if (!arguments || arguments->empty() || arguments->length() != predicate.getArity()) return false;
  return std::all_of(arguments->begin(), arguments->end(), plainConstant);
}

void FactRun::add(const FRule* fact) {
  FTerm* term = fact->giveHead()->contents(fact->giveHead()->first());
  FSymbol symbol;
  const bool molecule = term->giveClassName() == &FMolecule::FMoleculeString;
  Axis axis = NoAxis;
  bool wexa = false;
  FSymbol symbols[2];
  leda_list<Path*>* arguments = nullptr;
  // A molecule takes two symbols, host then value, matching the count of 2 that forEach uses for
  // molecules.
  std::size_t need = 2;
  if (molecule) {
    auto* host = static_cast<FMolecule*>(term);
    // A null result means the Wexa form, given that fits accepted the fact; keptStep is then
    // dereferenced untested.
    const Spec* spec = keptMethod(host);
    if (spec) {
      symbols[1] = valueOf(static_cast<const SSpec*>(spec)->giveValue());
    } else {
      spec = keptStep(host);
      wexa = true;
      symbols[1] = valueOf(static_cast<const WexaMSpec*>(spec)->giveValues()->head());
    }
    symbol = valueOf(spec->giveMethod());
    axis = spec->giveAxis();
    symbols[0] = valueOf(host->giveLeftPath());
  } else {
    symbol = static_cast<PTerm*>(term)->givePredicate();
    arguments = static_cast<PTerm*>(term)->giveArguments();
    need = static_cast<std::size_t>(arguments->length());
  }
  // A fact is not split between chunks. With three arguments, 2730 facts fill 8190 symbols; the
  // next would need 8193, so it opens a new chunk and two places stay unused.
  if (chunks.empty() || chunks.back().size() + need > ChunkSymbols) chunks.emplace_back();
  std::vector<FSymbol>& chunk = chunks.back();
  const auto chunkNumber = static_cast<std::uint32_t>(chunks.size() - 1);
  // A change of chunk also starts a new segment, which keeps a segment's arguments contiguous. The
  // facts p(a), p(b), q(c), p(d) in one chunk give three segments, of 2, 1 and 1 facts.
  if (segments.empty() || segments.back().symbol != symbol || segments.back().molecule != molecule ||
      segments.back().axis != axis || segments.back().wexa != wexa || segments.back().chunk != chunkNumber)
    segments.push_back({symbol, molecule, axis, wexa, chunkNumber, static_cast<std::uint32_t>(chunk.size()), 0});
  // Capacity goes 16, 32, 64 and so on up to 8192 for short facts. A single fact with more
  // arguments than that still fits, as push_back grows the vector further.
  if (chunk.size() + need > chunk.capacity())
    chunk.reserve(std::min(ChunkSymbols, std::max<std::size_t>({16, 2 * chunk.capacity(), chunk.size() + need})));
  if (arguments)
    for (Path* argument : *arguments) chunk.push_back(valueOf(argument));
  else
    chunk.insert(chunk.end(), symbols, symbols + 2);
  ++segments.back().facts;
  ++count;
  // Comparing with the last predicate first spares a set lookup in long stretches of one
  // predicate; the set catches those that return later, so p, q, p is recorded as p, q. Methods of
  // molecules are not recorded.
  if (!molecule && (predicates.empty() || predicates.back() != symbol) &&
      predicateBits.insert(symbol.bits()).second)
    predicates.push_back(symbol);
}

FTerm* FactRun::makeTerm(const Fact& fact) {
  if (fact.isMolecule()) {
    FunctionTerm* host = constantTerm(fact.arguments[0]);
    FunctionTerm* method = constantTerm(fact.symbol);
    FunctionTerm* value = constantTerm(fact.arguments[1]);
    Spec* spec = nullptr;
    if (fact.wexa) {
      leda_list<Path*> values;
      values.append(value);
      spec = new WexaMSpec(method, fact.axis, nullptr, ArSet, &values);
    } else {
      spec = new SSpec(method, fact.axis, nullptr, ArFunc, value);
    }
    leda_list<Spec*> specs;
    specs.append(spec);
    FMolecule* molecule = fact.wexa ? new WexaMolecule(host, nullptr, &specs, InhNone, nullptr)
                                    : new FMolecule(host, nullptr, &specs, InhNone);
    // The molecule references its parts now.
    for (ManagedObject* part : std::initializer_list<ManagedObject*>{spec, host, method, value})
      MemoryManager::release(part);
    // deepCopy turns the Wexa molecule into the plain classes; the intermediate one is released,
    // so the caller again gets one reference.
    if (!fact.wexa || !fact.copied) return molecule;
    FMolecule* copy = molecule->deepCopy();
    MemoryManager::release(molecule);
    return copy;
  }
  auto* list = new leda_list<Path*>();
  for (int i = 0; i < fact.count; ++i) list->append(constantTerm(fact.arguments[i]));
  auto* term = new PTerm(fact.symbol, list, 0, 0);
  // Each constant was created with a reference of its own and the term holds another; dropping the
  // first leaves the term as sole owner.
  for (Path* argument : *term->giveArguments()) MemoryManager::release(argument);
  return term;
}

void FactRun::printFact(OutputChannel& channel, SymTab* symbols, const Fact& fact) const {
  FTerm* term = makeTerm(fact);
  term->print(channel, symbols, namingVariables());
  MemoryManager::release(term);
  channel << "." << std::endl;
}

void FactRun::print(OutputChannel& channel, SymTab* symbols, SymTab*) const {
  forEach([&](const Fact& fact) { printFact(channel, symbols, fact); });
}

FactRun* FactRun::deepCopy() const { return new FactRun(*this); }

namespace {
// A run's facts in order, each its predicate and then its arguments.
std::vector<FSymbol> flattened(const FactRun& run) {
  std::vector<FSymbol> symbols;
  run.forEach([&](const FactRun::Fact& fact) {
    // The leading tag keeps a predicate fact apart from a molecule with the same symbols: 0 for a
    // predicate, 1 plus the axis for a molecule, and 100 more in the Wexa form. The copied flag is
    // left out, so it does not affect comparison.
    symbols.emplace_back(fact.molecule ? 1 + fact.axis + (fact.wexa ? 100 : 0) : 0, InternalName::IntegerValue, 0);
    symbols.push_back(fact.symbol);
    symbols.insert(symbols.end(), fact.arguments, fact.arguments + fact.count);
  });
  return symbols;
}
}  // namespace

int FactRun::comp(const ParseTreeNode& node) const {
  const std::vector<FSymbol> mine = flattened(*this);
  const std::vector<FSymbol> theirs = flattened(static_cast<const FactRun&>(node));
  // The shorter sequence sorts first, which is not the same as fewer facts: two facts p(a) and
  // p(b) make 6 symbols, tags included, and sort after a single q(a,b,c) with 5.
  if (mine.size() != theirs.size()) return mine.size() < theirs.size() ? -1 : 1;
  for (std::size_t i = 0; i < mine.size(); ++i)
    if (int r = mine[i].comp(theirs[i])) return r;
  return 0;
}

int FactRun::isA(const std::string& name) const { return name == FactRunString ? 1 : FRule::isA(name); }

}  // namespace tarno
