// One sub-element of a content model or one attribute of an element, as the
// DTD reader found it: how often it may occur and, for an attribute, its
// type, its enumerated values and its default.
#pragma once

#include <string>

#include "platform/Containers.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class DTDPropSpec : public ManagedObject {
 public:
  // Cardinality that stands for "any number of times".
  static constexpr int unbounded = 1000;

  DTDPropSpec();
  DTDPropSpec(std::string name, int min, int max);
  DTDPropSpec(int min, int max, std::string type);
  DTDPropSpec(const DTDPropSpec&) = delete;
  DTDPropSpec& operator=(const DTDPropSpec&) = delete;
  ~DTDPropSpec() override;

  virtual void setName(std::string newName);
  virtual void setMaxCard(int max);
  virtual void setMinCard(int min);
  // The value list is made on the first append.
  virtual void appendValue(std::string value);
  virtual void setDefault(std::string value);
  virtual void setInhType(std::string kind);
  virtual std::string getName() const;
  virtual int getMaxCard() const;
  virtual int getMinCard() const;
  // "cdata", "id", "ref", "token" or "enum" for an attribute; "" for a sub-element.
  virtual std::string getType() const;
  // The enumerated values in DTD order, or null before the first append.
  virtual const leda_list<std::string>* getValues() const;
  // "default", "fixed" or "".
  virtual std::string getInhType() const;
  // The default value without the quotes of a literal; "" when there is none.
  virtual std::string getDefault() const;

  // The name without a copy, for lookups.
  const std::string& giveName() const { return name; }

 private:
  std::string name;
  int minCard = 0;
  int maxCard = 0;
  std::string type;
  leda_list<std::string>* values = nullptr;
  std::string inhType;
  std::string defaultValue;
};

}  // namespace tarno
