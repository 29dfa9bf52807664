/*
 * Fills and queries the tag table. Each added entry goes into a list, which keeps the order and is
 * released with the table, and into an index, where a later entry for the same name overwrites the
 * earlier flag. readTagFile feeds both from text, but its <OTHERS> lines bypass the table and set
 * defaults held by the tree classes.
 */
#include "xml/documents/IgnoreTable.h"

#include <istream>

#include "runtime/MemoryManager.h"
#include "xml/sgml/SGMLTreeElem.h"

namespace tarno {

namespace {

// Element and attribute names joined by a byte that folding never leaves.
std::string attributeKey(const std::string& elem, const std::string& attr) { return elem + ':' + attr; }

}  // namespace

IgnoreTable::~IgnoreTable() {
  for (IgnoreElement* entry : elements) MemoryManager::release(entry);
  for (IgnoreAttr* entry : attrs) MemoryManager::release(entry);
}

void IgnoreTable::add_elem(const std::string& name, char how) {
  IgnoreElement* entry = new IgnoreElement(st_make_lowercase(name), how);
  elements.append(entry);
  elementIndex[entry->get_elem()] = how;
}

void IgnoreTable::add_attr(const std::string& elem, const std::string& attr, char how) {
  IgnoreAttr* entry = new IgnoreAttr(st_make_lowercase(elem), st_make_lowercase(attr), how);
  attrs.append(entry);
  attributeIndex[attributeKey(entry->get_elem(), entry->get_attr())] = how;
}

// The lookup does not fold: the name must arrive in lower case, as add_elem stored it, or its
// entry is missed.
char IgnoreTable::elementFlag(const std::string& elem) const {
  auto found = elementIndex.find(elem);
  return found == elementIndex.end() ? 0 : found->second;
}

char IgnoreTable::attributeFlag(const std::string& elem, const std::string& attr) const {
  auto found = attributeIndex.find(attributeKey(elem, attr));
  return found == attributeIndex.end() ? 0 : found->second;
}

void IgnoreTable::readTagFile(std::istream& in) {
  std::string line;
  while (std::getline(in, line, '\n')) {
    if (line.empty() || line[0] == '#') continue;
    const char how = line[0];
    const std::string entry = line.substr(1);
    // The first colon divides the entry: "+a:b:c" gives element "a", attribute "b:c" and the flag
    // '+'.
    const std::string::size_type colon = entry.find(':');
    if (colon != std::string::npos) {
      add_attr(entry.substr(0, colon), entry.substr(colon + 1), how);
    } else if (entry == "<OTHERS>") {
      SGMLTreeElem::set_others(how);
      SGMLTreeAttr::set_others(how);
    } else {
      add_elem(entry, how);
    }
  }
}

}  // namespace tarno
