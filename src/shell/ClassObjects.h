// The class objects that sys registers at start-up, one per engine class,
// each answering "new" with a fresh component once that component exists.
#pragma once

#include <string>

#include "runtime/FLSysObject.h"

namespace tarno {

class FLSysInterpreter;

// A class object whose component cannot be created from the shell yet: it
// prints its class name and answers the generic commands only.
class PendingClassObject : public FLSysObject {
 public:
  PendingClassObject(std::string metaName, std::string className);

  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

 private:
  std::string metaName;
  std::string className;
};

// Creates the 21 class objects and registers them in sys, in their order.
void registerClassObjects(FLSysInterpreter* sys);

}  // namespace tarno
