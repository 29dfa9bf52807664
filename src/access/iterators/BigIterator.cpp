// Concatenated iterators.
#include "access/iterators/BigIterator.h"

#include "access/iterators/MatchIterator.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Chains several iterators so that a reader sees their rows as one sequence. append fills the list
// before reading begins; first and next then both end in settle, which leaves `current` on an
// iterator with a row, or null at the end.
BigIterator::BigIterator() : started(0), position(nullptr), current(nullptr) {}

BigIterator::~BigIterator() {
  for (Iterator* it : iterators) MemoryManager::release(it);
}

int BigIterator::append(Iterator* it) {
  // first() serves as the test for a row, so even a refused iterator has been moved to its start.
  if (started || !it || !it->first()) return 0;
  iterators.append(it);
  return 1;
}

int BigIterator::settle() {
  // Appended iterators all had rows, but one may have lost them since.
  for (; position; position = iterators.next_item(position)) {
    current = iterators.inf(position);
    if (current->first()) return 1;
  }
  current = nullptr;
  return 0;
}

int BigIterator::first() {
  started = 1;
  position = iterators.first_item();
  return settle();
}

int BigIterator::next() {
  // `current` is null once the list is used up, so further calls keep answering 0.
  if (!started || !current) return 0;
  if (current->next()) return 1;
  position = iterators.next_item(position);
  return settle();
}

InternalName BigIterator::atColumn(int i) {
  if (!current) {
    CentralErrorHandler.Report(MatchIterator::InvalidUse);
    return InternalName::UndefinedObject;
  }
  return current->atColumn(i);
}

int BigIterator::width() const {
  if (current) return current->width();
  return iterators.empty() ? 0 : iterators.head()->width();
}

}  // namespace tarno
