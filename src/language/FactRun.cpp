// Runs of ground facts: which facts a run keeps, storing them as symbols, and
// turning them back into the terms and text the parser's facts give.
#include "language/FactRun.h"

#include <algorithm>

#include "language/FTermList.h"
#include "language/FunctionTerm.h"
#include "language/PTerm.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const std::string FactRun::FactRunString = "FactRun";

namespace {

// The symbols of one chunk: 64 KB. A chunk grows by doubling up to that, so
// that a short run stays small.
constexpr std::size_t ChunkSymbols = 8192;

// An argument a run can keep: a constant as the parser builds it from a
// name, a number or a string, not enclosed in brackets and not a path.
bool plainConstant(const Path* argument) {
  if (!argument || argument->giveClassName() != &FunctionTerm::FunctionTermString) return false;
  auto* constant = static_cast<const FunctionTerm*>(argument);
  return !constant->giveArguments() && !constant->isEnclosed() && !constant->giveResult() &&
         constant->giveRelative() == RelNotRelative;
}

}  // namespace

FactRun::FactRun(const FRule& firstFact) : FRule(nullptr, nullptr, nullptr, firstFact.fileName(), 0, false) {
  className = &FactRunString;
}

FactRun::FactRun(const FactRun& other)
    : FRule(other), chunks(other.chunks), segments(other.segments), count(other.count),
      predicates(other.predicates), predicateBits(other.predicateBits) {
  className = &FactRunString;
}

bool FactRun::fits(const FRule* rule) {
  if (!rule || rule->giveBody() || rule->analyze() != Fact) return false;
  FTermList* head = rule->giveHead();
  if (!head || head->length() != 1) return false;
  FTerm* term = head->contents(head->first());
  if (!term || term->giveClassName() != &PTerm::PTermString) return false;
  auto* atom = static_cast<PTerm*>(term);
  const FSymbol predicate = atom->givePredicate();
  if (predicate.getType() != InternalName::PredicateSym || predicate.isAnnotatedLiteral()) return false;
  if (atom->getSeparator1() != 0 || atom->getSeparator2() != 0) return false;
  leda_list<Path*>* arguments = atom->giveArguments();
  // The arity says how many symbols follow the predicate.
  if (!arguments || arguments->empty() || arguments->length() != predicate.getArity()) return false;
  return std::all_of(arguments->begin(), arguments->end(), plainConstant);
}

void FactRun::add(const FRule* fact) {
  auto* atom = static_cast<PTerm*>(fact->giveHead()->contents(fact->giveHead()->first()));
  const FSymbol predicate = atom->givePredicate();
  leda_list<Path*>* arguments = atom->giveArguments();
  const std::size_t need = static_cast<std::size_t>(arguments->length());
  if (chunks.empty() || chunks.back().size() + need > ChunkSymbols) chunks.emplace_back();
  std::vector<FSymbol>& chunk = chunks.back();
  const auto chunkNumber = static_cast<std::uint32_t>(chunks.size() - 1);
  if (segments.empty() || segments.back().predicate != predicate || segments.back().chunk != chunkNumber)
    segments.push_back({predicate, chunkNumber, static_cast<std::uint32_t>(chunk.size()), 0});
  if (chunk.size() + need > chunk.capacity())
    chunk.reserve(std::min(ChunkSymbols, std::max<std::size_t>({16, 2 * chunk.capacity(), chunk.size() + need})));
  for (Path* argument : *arguments) chunk.push_back(static_cast<FunctionTerm*>(argument)->giveValue());
  ++segments.back().facts;
  ++count;
  if ((predicates.empty() || predicates.back() != predicate) && predicateBits.insert(predicate.bits()).second)
    predicates.push_back(predicate);
}

PTerm* FactRun::makeTerm(const FSymbol& predicate, const FSymbol* arguments, int count) {
  auto* list = new leda_list<Path*>();
  for (int i = 0; i < count; ++i) list->append(new FunctionTerm(arguments[i], nullptr));
  auto* term = new PTerm(predicate, list, 0, 0);
  // The term references its arguments now.
  for (Path* argument : *term->giveArguments()) MemoryManager::release(argument);
  return term;
}

void FactRun::printFact(OutputChannel& channel, SymTab* symbols, const FSymbol& predicate,
                        const FSymbol* arguments, int count) const {
  PTerm* term = makeTerm(predicate, arguments, count);
  term->print(channel, symbols, namingVariables());
  MemoryManager::release(term);
  channel << "." << std::endl;
}

void FactRun::print(OutputChannel& channel, SymTab* symbols, SymTab*) const {
  forEach([&](const FSymbol& predicate, const FSymbol* arguments, int n) {
    printFact(channel, symbols, predicate, arguments, n);
  });
}

FactRun* FactRun::deepCopy() const { return new FactRun(*this); }

namespace {
// A run's facts in order, each its predicate and then its arguments.
std::vector<FSymbol> flattened(const FactRun& run) {
  std::vector<FSymbol> symbols;
  run.forEach([&](const FSymbol& predicate, const FSymbol* arguments, int n) {
    symbols.push_back(predicate);
    symbols.insert(symbols.end(), arguments, arguments + n);
  });
  return symbols;
}
}  // namespace

int FactRun::comp(const ParseTreeNode& node) const {
  const std::vector<FSymbol> mine = flattened(*this);
  const std::vector<FSymbol> theirs = flattened(static_cast<const FactRun&>(node));
  if (mine.size() != theirs.size()) return mine.size() < theirs.size() ? -1 : 1;
  for (std::size_t i = 0; i < mine.size(); ++i)
    if (int r = mine[i].comp(theirs[i])) return r;
  return 0;
}

int FactRun::isA(const std::string& name) const { return name == FactRunString ? 1 : FRule::isA(name); }

}  // namespace tarno
