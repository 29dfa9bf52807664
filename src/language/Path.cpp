// Paths: parentheses, an attached method result and the path start.
#include "language/Path.h"

#include "language/MethResult.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Keeps the state that concrete paths build on: a parenthesis flag, the kind of relative start and
// one counted reference to a method result, taken in setResult or by copying and given back in the
// destructor.
const std::string Path::PathString = "Path";

Path::Path() : enclosed(0), result(nullptr), relative(RelNotRelative) {}

Path::Path(const Path& other)
    : FTerm(other), enclosed(other.enclosed), result(nullptr), relative(other.relative) {
  // Only results the grammar attaches to paths are copied.
  if (other.result && (other.result->isA("SMethResult") || other.result->isA("MMethResult")))
    result = other.result->deepCopy();
}

Path::~Path() { MemoryManager::release(result); }

int Path::isA(const std::string& name) const { return name == PathString ? 1 : FTerm::isA(name); }

void Path::printAsObject(OutputChannel& channel, SymTab* symbols, SymTab* variables) const {
  channel << "(";
  print(channel, symbols, variables);
  channel << ")";
}

void Path::setResult(MethResult* newResult) {
  // Locking comes before the release so that passing the result already held does not drop its
  // last reference and leave the member dangling.
  MemoryManager::lock(newResult);
  MemoryManager::release(result);
  result = newResult;
}

MethResult* Path::giveResult() const { return result; }

void Path::enclInParant() { enclosed = 1; }

void Path::setBase(Path*) {}

}  // namespace tarno
