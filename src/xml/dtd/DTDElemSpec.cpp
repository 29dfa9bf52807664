// An element declaration of the DTD model, owning its two lists.
#include "xml/dtd/DTDElemSpec.h"

#include <utility>

#include "runtime/MemoryManager.h"
#include "xml/dtd/DTDPropSpecList.h"

namespace tarno {

DTDElemSpec::DTDElemSpec(std::string name, std::string content, DTDPropSpecList* attrSpecs,
                         DTDPropSpecList* subElSpecs)
    : name(std::move(name)), content(std::move(content)), attrSpecs(attrSpecs), subElSpecs(subElSpecs) {}

DTDElemSpec::~DTDElemSpec() {
  MemoryManager::release(attrSpecs);
  MemoryManager::release(subElSpecs);
}

void DTDElemSpec::setName(std::string newName) { name = std::move(newName); }

void DTDElemSpec::setAttrSpecs(DTDPropSpecList* specs) {
  if (specs == attrSpecs) return;
  MemoryManager::release(attrSpecs);
  attrSpecs = specs;
}

DTDPropSpecList* DTDElemSpec::takeAttrSpecs() { return std::exchange(attrSpecs, nullptr); }

void DTDElemSpec::addSubclass(std::string subclass) {
  // After the last name not greater than the new one: ascending, and equal
  // names keep the order in which they were declared.
  auto at = subclasses.last_item();
  while (at && subclasses.inf(at) > subclass) at = subclasses.pred(at);
  if (at)
    subclasses.insert(std::move(subclass), at, true);
  else
    subclasses.push(std::move(subclass));
}

void DTDElemSpec::addSubclasses(const leda_list<std::string>& names) {
  for (const std::string& subclass : names) addSubclass(subclass);
}

std::string DTDElemSpec::getName() const { return name; }

std::string DTDElemSpec::getContent() const { return content; }

DTDPropSpecList* DTDElemSpec::getAttrSpecs() const { return attrSpecs; }

DTDPropSpecList* DTDElemSpec::getSubElSpecs() const { return subElSpecs; }

const leda_list<std::string>& DTDElemSpec::getSubclasses() const { return subclasses; }

}  // namespace tarno
