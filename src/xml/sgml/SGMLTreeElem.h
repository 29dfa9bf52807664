// One node of a parsed SGML, XML or HTML document: an element with its
// attributes and children, or (with an empty name) a text node. The ESIS
// reader builds the tree; it lives until the document has been stored.
#pragma once

#include <set>
#include <string>

#include "platform/Containers.h"
#include "runtime/ManagedObject.h"
#include "xml/sgml/SGMLTreeAttr.h"

namespace tarno {

// Name folding of document names: upper-case ASCII letters become lower case,
// lower-case letters and digits stay, every other byte becomes "_".
std::string st_make_lowercase(const std::string& name);
// A folded name that would make a built-in class (object, literal, string,
// numeric, tag, node, attribute, url) a document class gets "_" appended,
// with one warning per name not yet in `warned` (from `place`).
std::string unreservedName(const std::string& folded, std::set<std::string>& warned, const std::string& place);

class SGMLTreeElem : public ManagedObject {
 public:
  // Name and text are stored unchanged (no folding, no escaping).
  SGMLTreeElem(const std::string& name, const std::string& text);
  // Releases every child and attribute.
  ~SGMLTreeElem() override;

  // Appends `child` and takes over the caller's reference.
  virtual void add_child(SGMLTreeElem* child);
  // Appends a text node holding `check(text)`.
  virtual void add_string(const std::string& text);
  virtual void add_attribute(const std::string& name, const std::string& type, const std::string& value);
  virtual leda_list<SGMLTreeAttr*>& getAttributes();
  virtual leda_list<SGMLTreeElem*>& getChildren();
  virtual void set_name(const std::string& name);
  virtual std::string get_name() const;
  virtual std::string get_text() const;
  virtual void set_how(char how);
  virtual char get_how() const;
  // The text content: text children and the content of children flagged
  // "+" or "-", in document order.
  virtual std::string getText() const;

  // Every double quote becomes a backslash and a double quote.
  static std::string check(const std::string& text);
  // The characters a tree text stands for, as a string object holds them:
  // the quotes escaped by `check` and the backslashes escaped by the ESIS
  // stream undone. The stream's other escapes (record ends, control
  // characters) stay as they are.
  static std::string plainText(const std::string& text);
  // The flag every element created afterwards starts with (process-wide).
  static void set_others(char how);
  static char give_others();

 private:
  void appendText(std::string& into) const;

  std::string name;
  std::string text;
  leda_list<SGMLTreeAttr*> attributes;
  leda_list<SGMLTreeElem*> children;
  char how;
};

}  // namespace tarno
