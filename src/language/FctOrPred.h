// The grammar's carrier of an identifier text and an argument list before it
// knows whether they form a function term or a predicate term. It references
// the elements but leaves the list object to the term that takes it over.
#pragma once

#include <string>

#include "platform/Containers.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class Path;

class FctOrPred : public ManagedObject {
 public:
  FctOrPred(const char* identifier, leda_list<Path*>* arguments);
  FctOrPred(const std::string& identifier, leda_list<Path*>* arguments);
  ~FctOrPred() override;

  std::string giveIdentifier() const { return identifier; }
  leda_list<Path*>* giveArguments() const { return arguments; }

 private:
  std::string identifier;
  leda_list<Path*>* arguments;
};

}  // namespace tarno
