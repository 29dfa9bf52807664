// Rows of a name table of the frame manager.
#include "objectbase/NamesIterator.h"

namespace tarno {

// Walks the keys of a name table one at a time, copying each into name, which atColumn returns as
// the single column, numbered 1.
NamesIterator::NamesIterator(NameTable* names) : current(0), names(names), position(), name() {}

void NamesIterator::reinitialize(NameTable* newNames) {
  names = newNames;
  current = 0;
  position = nullptr;
}

int NamesIterator::first() {
  position = names ? names->first_item() : nullptr;
  current = position ? 1 : 0;
  if (current) name = names->key(position);
  return current;
}

int NamesIterator::next() {
  // Before first is called and after the walk has ended, position is null and there is nothing to
  // step from.
  if (!current) return 0;
  position = names->next_item(position);
  current = position ? 1 : 0;
  if (current) name = names->key(position);
  return current;
}

InternalName NamesIterator::atColumn(int i) {
  if (!current || i != 1) return InternalName::UndefinedObject;
  return name;
}

}  // namespace tarno
