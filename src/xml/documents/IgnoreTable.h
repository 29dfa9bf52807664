// The tag table: which elements and attributes of a parsed document are kept
// ("+"), transparent ("-": an element's content takes its place, an
// attribute is not stored) or dropped (any other flag). It is read from a tag
// file before a document is stored and lives for that one document.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/Containers.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class IgnoreElement : public ManagedObject {
 public:
  IgnoreElement(const std::string& elem, char how) : elem(elem), how(how) {}
  const std::string& get_elem() const { return elem; }
  char get_how() const { return how; }

 private:
  std::string elem;
  char how;
};

class IgnoreAttr : public ManagedObject {
 public:
  IgnoreAttr(const std::string& elem, const std::string& attr, char how) : elem(elem), attr(attr), how(how) {}
  const std::string& get_elem() const { return elem; }
  const std::string& get_attr() const { return attr; }
  char get_how() const { return how; }

 private:
  std::string elem;
  std::string attr;
  char how;
};

class IgnoreTable : public ManagedObject {
 public:
  IgnoreTable() = default;
  // Releases every entry.
  ~IgnoreTable() override;

  // Both fold their names and append an entry.
  void add_elem(const std::string& name, char how);
  void add_attr(const std::string& elem, const std::string& attr, char how);

  leda_list<IgnoreElement*>& getElemList() { return elements; }
  leda_list<IgnoreAttr*>& getAttrList() { return attrs; }

  // The flag of the last entry for a folded element name, or 0 without one.
  char elementFlag(const std::string& elem) const;
  // The flag of the last entry for a folded element and attribute name, or 0.
  char attributeFlag(const std::string& elem, const std::string& attr) const;

  // Reads the lines of a tag file into the table: the first character of a
  // line is the flag, the rest the entry ("elem:attr", "<OTHERS>" or an
  // element name); lines starting with "#" and empty lines are skipped. An
  // "<OTHERS>" line sets the defaults of elements and attributes made later.
  void readTagFile(std::istream& in);

 private:
  leda_list<IgnoreElement*> elements;
  leda_list<IgnoreAttr*> attrs;
  // The last entry for each name, so a lookup need not walk the lists.
  std::unordered_map<std::string, char> elementIndex;
  std::unordered_map<std::string, char> attributeIndex;
};

}  // namespace tarno
