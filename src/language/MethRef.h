// Parser intermediate: one path step, a method application and the arrow of
// the step ("." single-valued, ".." set-valued, "!" and "!!" inheritable). A
// Reference keeps it for its whole life.
#pragma once

#include "language/vocabulary/LanguageEnums.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class MethAppl;

class MethRef : public ManagedObject {
 public:
  // References the application.
  MethRef(MethAppl* method, ArrowType arrow);
  ~MethRef() override;

  MethAppl* giveMethod() const { return method; }
  ArrowType giveArrow() const { return arrow; }

 private:
  MethAppl* method;
  ArrowType arrow;
};

}  // namespace tarno
