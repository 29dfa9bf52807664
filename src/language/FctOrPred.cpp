// The grammar's carrier of a name and its arguments.
#include "language/FctOrPred.h"

#include "language/Path.h"
#include "runtime/MemoryManager.h"

namespace tarno {

FctOrPred::FctOrPred(const char* identifier, leda_list<Path*>* arguments)
    : FctOrPred(std::string(identifier ? identifier : ""), arguments) {}

FctOrPred::FctOrPred(const std::string& identifier, leda_list<Path*>* arguments)
    : identifier(identifier), arguments(arguments) {
  if (arguments)
    for (Path* argument : *arguments) MemoryManager::lock(argument);
}

// The list object itself belongs to the term that took it over.
FctOrPred::~FctOrPred() {
  if (arguments)
    for (Path* argument : *arguments) MemoryManager::release(argument);
}

}  // namespace tarno
