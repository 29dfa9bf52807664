// Trigger records with their own argument arrays.
#include "access/Trigger.h"

#include <algorithm>

namespace tarno {

namespace {

// Gives each copied record its own argument array, so that its destructor can delete it without
// touching another record's. Copy construction and assignment go through copyArgs, while the
// constructor with values adopts the array it is given. A null array or a count of zero or less
// yields null, which delete[] accepts.
InternalName* copyArgs(const InternalName* args, int n) {
  if (!args || n <= 0) return nullptr;
  auto* copy = new InternalName[n];
  std::copy(args, args + n, copy);
  return copy;
}

}  // namespace

Trigger::Trigger() : args(nullptr), nargs(0), type(MtFunc) {}

Trigger::Trigger(InternalName host, InternalName method, InternalName* args, int nargs, MethodType type,
                 InternalName value)
    : host(host), method(method), args(args), nargs(nargs), type(type), value(value) {}

Trigger::Trigger(const Trigger& other)
    : host(other.host),
      method(other.method),
      args(copyArgs(other.args, other.nargs)),
      nargs(other.nargs),
      type(other.type),
      value(other.value) {}

Trigger& Trigger::operator=(const Trigger& other) {
  if (this == &other) return *this;
  // Copying comes before the delete, so a failed allocation leaves the old arguments in place.
  InternalName* copy = copyArgs(other.args, other.nargs);
  delete[] args;
  host = other.host;
  method = other.method;
  args = copy;
  nargs = other.nargs;
  type = other.type;
  value = other.value;
  return *this;
}

Trigger::~Trigger() { delete[] args; }

}  // namespace tarno
