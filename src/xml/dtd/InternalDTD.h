// One parsed DTD: its element declarations in DTD order and, while the parse
// runs, its attribute-list and subclass declarations, which the parser then
// merges into the elements they name. It owns every spec it holds.
#pragma once

#include "platform/Containers.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class DTDElemSpec;

class InternalDTD : public ManagedObject {
 public:
  using ElemSpecs = leda_list<DTDElemSpec*>;

  InternalDTD();
  InternalDTD(const InternalDTD&) = delete;
  InternalDTD& operator=(const InternalDTD&) = delete;
  // Releases every spec of the three lists.
  ~InternalDTD() override;

  virtual ElemSpecs* getElementSpecs() const;
  virtual ElemSpecs* getAttributeLists() const;
  virtual ElemSpecs* getSubclassSpecs() const;
  // Each takes over the caller's reference to `spec` and puts it last.
  virtual void appendElementSpec(DTDElemSpec* spec);
  virtual void appendAttributeList(DTDElemSpec* spec);
  virtual void appendSubclassSpec(DTDElemSpec* spec);

 private:
  ElemSpecs* elementSpecs;
  ElemSpecs* attributeLists;
  ElemSpecs* subclassSpecs;
};

}  // namespace tarno
