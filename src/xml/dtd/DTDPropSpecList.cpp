// The sub-element and attribute lists of the DTD model and their merges.
#include "xml/dtd/DTDPropSpecList.h"

#include <algorithm>
#include <climits>

#include "runtime/MemoryManager.h"
#include "xml/dtd/DTDPropSpec.h"

namespace tarno {

namespace {

// Sums of cardinalities have no cap, but a content model long enough to pass
// the range of int stays at its largest value instead of wrapping.
int addCardinalities(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

// Lists up to this length are searched from the front.
constexpr int indexFrom = 8;

}  // namespace

DTDPropSpecList::DTDPropSpecList() : list(new leda_list<DTDPropSpec*>()) {}

DTDPropSpecList::~DTDPropSpecList() {
  clear();
  delete list;
}

void DTDPropSpecList::clear() {
  for (DTDPropSpec* spec : *list) MemoryManager::release(spec);
  list->clear();
  delete firstByName;
  firstByName = nullptr;
}

void DTDPropSpecList::indexSpec(DTDPropSpec* spec, bool first) {
  if (firstByName) {
    if (first)
      firstByName->insert_or_assign(spec->giveName(), spec);
    else
      firstByName->try_emplace(spec->giveName(), spec);
    return;
  }
  if (list->size() <= indexFrom) return;
  firstByName = new Index();
  firstByName->reserve(2 * indexFrom);
  for (DTDPropSpec* entry : *list) firstByName->try_emplace(entry->giveName(), entry);
}

void DTDPropSpecList::append(DTDPropSpec* spec) {
  list->append(spec);
  indexSpec(spec, false);
}

void DTDPropSpecList::prepend(DTDPropSpec* spec) {
  list->push(spec);
  indexSpec(spec, true);
}

DTDPropSpec* DTDPropSpecList::find(const std::string& name) const {
  if (firstByName) {
    auto found = firstByName->find(name);
    return found == firstByName->end() ? nullptr : found->second;
  }
  for (DTDPropSpec* spec : *list)
    if (spec->giveName() == name) return spec;
  return nullptr;
}

void DTDPropSpecList::setMaxCard(int max) {
  for (DTDPropSpec* spec : *list) spec->setMaxCard(max);
}

void DTDPropSpecList::setMinCard(int min) {
  for (DTDPropSpec* spec : *list) spec->setMinCard(min);
}

template <class Combine>
void DTDPropSpecList::merge(DTDPropSpecList* other, Combine combine) {
  for (DTDPropSpec* spec : *other->list) {
    DTDPropSpec* entry = find(spec->giveName());
    if (!entry) {
      append(spec);
      continue;
    }
    combine(entry, spec);
    MemoryManager::release(spec);
  }
  // Every spec has moved or gone: the other list is emptied without releasing.
  other->list->clear();
  MemoryManager::release(other);
}

void DTDPropSpecList::mergeOR(DTDPropSpecList* other) {
  merge(other, [](DTDPropSpec* entry, DTDPropSpec* spec) {
    entry->setMinCard(std::min(entry->getMinCard(), spec->getMinCard()));
    entry->setMaxCard(std::max(entry->getMaxCard(), spec->getMaxCard()));
  });
}

void DTDPropSpecList::mergeAND(DTDPropSpecList* other) {
  merge(other, [](DTDPropSpec* entry, DTDPropSpec* spec) {
    entry->setMinCard(addCardinalities(entry->getMinCard(), spec->getMinCard()));
    entry->setMaxCard(addCardinalities(entry->getMaxCard(), spec->getMaxCard()));
  });
}

const leda_list<DTDPropSpec*>* DTDPropSpecList::getList() const { return list; }

}  // namespace tarno
