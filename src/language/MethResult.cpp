// The arrow shared by both kinds of method result.
#include "language/MethResult.h"

namespace tarno {

MethResult::MethResult(ArrowType arrow) : arrow(arrow) {}

MethResult::~MethResult() = default;

ArrowType MethResult::giveArrow() const { return arrow; }

Path* MethResult::giveResult() const { return nullptr; }

leda_list<Path*>* MethResult::giveResults() const { return nullptr; }

}  // namespace tarno
