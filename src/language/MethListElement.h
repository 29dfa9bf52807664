// Parser intermediate: one entry of a molecule's method brackets, a method
// application with its result, before the molecule turns it into a Spec.
#pragma once

#include "runtime/ManagedObject.h"

namespace tarno {

class MethAppl;
class MethResult;

class MethListElement : public ManagedObject {
 public:
  // References both parts.
  MethListElement(MethAppl* method, MethResult* result);
  ~MethListElement() override;

  MethAppl* giveMethod() const { return method; }
  MethResult* giveResult() const { return result; }

 private:
  MethAppl* method;
  MethResult* result;
};

}  // namespace tarno
