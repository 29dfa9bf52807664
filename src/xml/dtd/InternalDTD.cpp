// The DTD model's root: three owning lists of element specs.
#include "xml/dtd/InternalDTD.h"

#include "runtime/MemoryManager.h"
#include "xml/dtd/DTDElemSpec.h"

namespace tarno {

namespace {

// Gives up the one reference the list holds to each spec before deleting the list itself. A spec
// placed in two lists would need a reference for each.
void releaseAll(InternalDTD::ElemSpecs* specs) {
  for (DTDElemSpec* spec : *specs) MemoryManager::release(spec);
  delete specs;
}

}  // namespace

InternalDTD::InternalDTD()
    : elementSpecs(new ElemSpecs()), attributeLists(new ElemSpecs()), subclassSpecs(new ElemSpecs()) {}

InternalDTD::~InternalDTD() {
  releaseAll(elementSpecs);
  releaseAll(attributeLists);
  releaseAll(subclassSpecs);
}

// The getters hand out the live list, not a copy. InternalDTDParser::mergeDeclarations relies on
// this to empty the other two lists.
InternalDTD::ElemSpecs* InternalDTD::getElementSpecs() const { return elementSpecs; }

InternalDTD::ElemSpecs* InternalDTD::getAttributeLists() const { return attributeLists; }

InternalDTD::ElemSpecs* InternalDTD::getSubclassSpecs() const { return subclassSpecs; }

// Names are not checked for duplicates; a later declaration of the same element stays in the list
// beside the first.
void InternalDTD::appendElementSpec(DTDElemSpec* spec) { elementSpecs->append(spec); }

void InternalDTD::appendAttributeList(DTDElemSpec* spec) { attributeLists->append(spec); }

void InternalDTD::appendSubclassSpec(DTDElemSpec* spec) { subclassSpecs->append(spec); }

}  // namespace tarno
