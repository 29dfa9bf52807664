// Parser intermediate: a method application (the method path, the axis it is
// reached by and its arguments) before it becomes a specification or a step.
#pragma once

#include "language/vocabulary/LanguageEnums.h"
#include "platform/Containers.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class Path;

class MethAppl : public ManagedObject {
 public:
  // References the method; takes over the argument list object and
  // references each non-null element.
  MethAppl(Path* method, leda_list<Path*>* arguments, Axis axis);
  ~MethAppl() override;

  Path* giveMethod() const { return method; }
  Axis giveAxis() const { return axis; }
  leda_list<Path*>* giveArguments() const { return arguments; }

 private:
  Path* method;
  Axis axis;
  leda_list<Path*>* arguments;
};

}  // namespace tarno
