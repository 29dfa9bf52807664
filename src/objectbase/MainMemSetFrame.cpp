// Elements of one set frame.
#include "objectbase/MainMemSetFrame.h"

#include <ostream>

#include "objectbase/SetIterator.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Keeps the elements in one ordered name set and turns its answers into 1 or 0 for the callers.
// Iterators read that set directly, and the member print hands it to the static print, which works
// on any name set.
MainMemSetFrame::MainMemSetFrame() = default;

MainMemSetFrame::~MainMemSetFrame() = default;

Iterator* MainMemSetFrame::getIterator(Iterator* previous) {
  return reuseIterator<SetIterator>(previous, &elements);
}

int MainMemSetFrame::size() { return elements.size(); }

void MainMemSetFrame::clear() { elements.clear(); }

int MainMemSetFrame::appears(const InternalName& element) { return elements.member(element) ? 1 : 0; }

int MainMemSetFrame::insert(const InternalName& element) {
  // The size tells whether the element was new, as inserting a duplicate leaves it unchanged.
  int before = elements.size();
  elements.insert(element);
  return elements.size() != before ? 1 : 0;
}

int MainMemSetFrame::replace(const InternalName& oldName, const InternalName& newName) {
  if (!elements.member(oldName)) return 0;
  // Deleting comes first so that replacing a name by itself keeps it; the other order would lose
  // it.
  elements.del(oldName);
  elements.insert(newName);
  return 1;
}

int MainMemSetFrame::remove(const InternalName& element) {
  if (!elements.member(element)) return 0;
  elements.del(element);
  return 1;
}

void MainMemSetFrame::print(OutputChannel& channel) { print(elements, channel); }

void MainMemSetFrame::print(const NameSet& elements, OutputChannel& channel) {
  channel << "{";
  const char* separator = "";
  for (const InternalName& element : elements) {
    channel << separator << element;
    separator = ",";
  }
  channel << "}" << std::endl;
}

}  // namespace tarno
