// One element declaration of a DTD: its content kind, the sub-elements its
// content model admits, its attributes and the names of its declared
// subclasses. The parser also uses it for the raw product of an attribute-list
// or subclass declaration before merging that into its element.
#pragma once

#include <string>

#include "platform/Containers.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class DTDPropSpecList;

class DTDElemSpec : public ManagedObject {
 public:
  // Takes over the caller's references to both lists (either may be null).
  DTDElemSpec(std::string name, std::string content, DTDPropSpecList* attrSpecs, DTDPropSpecList* subElSpecs);
  DTDElemSpec(const DTDElemSpec&) = delete;
  DTDElemSpec& operator=(const DTDElemSpec&) = delete;
  // Releases both lists.
  ~DTDElemSpec() override;

  virtual void setName(std::string newName);
  // Takes over `specs` and releases the list it replaces.
  virtual void setAttrSpecs(DTDPropSpecList* specs);
  // Hands the attribute list (or null) to the caller and keeps none.
  virtual DTDPropSpecList* takeAttrSpecs();
  virtual void addSubclass(std::string subclass);
  virtual void addSubclasses(const leda_list<std::string>& names);
  virtual std::string getName() const;
  // "pcdata", "mixed", "elements", "empty", "any"; "" for the product of an
  // attribute-list or subclass declaration.
  virtual std::string getContent() const;
  // Null when no attributes were declared.
  virtual DTDPropSpecList* getAttrSpecs() const;
  // Null for CDATA, RCDATA, EMPTY and ANY content.
  virtual DTDPropSpecList* getSubElSpecs() const;
  // The subclass names in ascending order; a name declared twice is there twice.
  virtual const leda_list<std::string>& getSubclasses() const;

  const std::string& giveName() const { return name; }

 private:
  std::string name;
  std::string content;
  DTDPropSpecList* attrSpecs;
  DTDPropSpecList* subElSpecs;
  leda_list<std::string> subclasses;
};

}  // namespace tarno
