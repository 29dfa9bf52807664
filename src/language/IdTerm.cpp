// Identifier terms: one step long, printed as objects without parentheses.
#include "language/IdTerm.h"

namespace tarno {

// Supplies the behaviour shared by identifier terms: a constant length of 1, a stored relative
// value, and object printing that forwards to the virtual print, so a subclass's own print decides
// what appears.
const std::string IdTerm::IdTermString = "IdTerm";

IdTerm::IdTerm() = default;
IdTerm::IdTerm(const IdTerm& other) = default;
IdTerm::~IdTerm() = default;

int IdTerm::isA(const std::string& name) const { return name == IdTermString ? 1 : Path::isA(name); }

void IdTerm::printAsObject(OutputChannel& channel, SymTab* symbols, SymTab* variables) const {
  print(channel, symbols, variables);
}

int IdTerm::giveLength() const { return 1; }

Relative IdTerm::giveRelative() const { return relative; }

void IdTerm::setRelative(Relative value) { relative = value; }

}  // namespace tarno
