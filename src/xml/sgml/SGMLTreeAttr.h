// One attribute of a parsed document element, as the ESIS reader found it:
// folded name, declared type, quote-escaped value, and the keep/drop flag the
// tag table may change before the tree is stored.
#pragma once

#include <string>

#include "runtime/ManagedObject.h"

namespace tarno {

class SGMLTreeAttr : public ManagedObject {
 public:
  // Stores the three texts as given; `SGMLTreeElem::add_attribute` folds and escapes.
  SGMLTreeAttr(const std::string& name, const std::string& type, const std::string& value);
  ~SGMLTreeAttr() override;

  virtual std::string get_name() const;
  virtual std::string get_type() const;
  virtual std::string get_value() const;
  virtual void set_how(char how);
  virtual char get_how() const;

  // The flag every attribute created afterwards starts with (process-wide).
  static void set_others(char how);
  static char give_others();

 private:
  std::string name;
  std::string type;
  std::string value;
  char how;
};

}  // namespace tarno
