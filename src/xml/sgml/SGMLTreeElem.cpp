/*
 * Builds and reads the document tree. Text and element nodes share one type, told apart by an
 * empty name, and a node releases its children and attributes when destroyed. Text and attribute
 * values are escaped by check as they are added; getText joins them still escaped, and plainText
 * undoes that. A new node copies its flag from a process-wide default.
 */
#include "xml/sgml/SGMLTreeElem.h"

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {
char elementOthers = '+';
const char* const ReservedNames[] = {"object", "literal", "string", "numeric", "tag", "node", "attribute", "url"};
}  // namespace

std::string st_make_lowercase(const std::string& name) {
  std::string folded(name);
  for (char& c : folded) {
    // Explicit ASCII ranges keep the result independent of the locale. Folding works byte by byte,
    // so "xml:Lang" becomes "xml_lang" and a letter of two UTF-8 bytes becomes two underscores.
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
      c = '_';
  }
  return folded;
}

std::string unreservedName(const std::string& folded, std::set<std::string>& warned, const std::string& place) {
  for (const char* reserved : ReservedNames) {
    if (folded != reserved) continue;
    // insert reports true only for a name not yet in the set, which limits the warning to the
    // first use; the underscore is appended every time.
    if (warned.insert(folded).second)
      CentralErrorHandler.Report(Error(5, 1, Error::Warning, "ReservedName",
                                       "Reserved name " + folded + " used as " + folded + "_", place, ""));
    return folded + "_";
  }
  return folded;
}

SGMLTreeElem::SGMLTreeElem(const std::string& name, const std::string& text)
    : name(name), text(text), how(elementOthers) {}

SGMLTreeElem::~SGMLTreeElem() {
  for (SGMLTreeElem* child : children) MemoryManager::release(child);
  for (SGMLTreeAttr* attribute : attributes) MemoryManager::release(attribute);
}

void SGMLTreeElem::add_child(SGMLTreeElem* child) { children.append(child); }

void SGMLTreeElem::add_string(const std::string& data) { add_child(new SGMLTreeElem("", check(data))); }

void SGMLTreeElem::add_attribute(const std::string& attrName, const std::string& type, const std::string& value) {
  attributes.append(new SGMLTreeAttr(st_make_lowercase(attrName), type, check(value)));
}

leda_list<SGMLTreeAttr*>& SGMLTreeElem::getAttributes() { return attributes; }
leda_list<SGMLTreeElem*>& SGMLTreeElem::getChildren() { return children; }
void SGMLTreeElem::set_name(const std::string& newName) { name = st_make_lowercase(newName); }
std::string SGMLTreeElem::get_name() const { return name; }
std::string SGMLTreeElem::get_text() const { return text; }
void SGMLTreeElem::set_how(char newHow) { how = newHow; }
char SGMLTreeElem::get_how() const { return how; }

std::string SGMLTreeElem::getText() const {
  std::string content;
  appendText(content);
  return content;
}

// Appends into one string rather than concatenating per level, so the cost
// stays linear in the size of the subtree.
void SGMLTreeElem::appendText(std::string& into) const {
  // An element with any other flag drops its whole subtree from the text, even descendants flagged
  // "+". The flag of a text node is not looked at.
  for (const SGMLTreeElem* child : children) {
    if (child->name.empty())
      into += child->text;
    else if (child->how == '+' || child->how == '-')
      child->appendText(into);
  }
}

std::string SGMLTreeElem::check(const std::string& raw) {
  std::string::size_type quote = raw.find('"');
  if (quote == std::string::npos) return raw;
  std::string escaped(raw, 0, quote);
  escaped.reserve(raw.size() + 8);
  for (std::string::size_type i = quote; i < raw.size(); ++i) {
    if (raw[i] == '"') escaped += '\\';
    escaped += raw[i];
  }
  return escaped;
}

std::string SGMLTreeElem::plainText(const std::string& text) {
  std::string::size_type backslash = text.find('\\');
  if (backslash == std::string::npos) return text;
  std::string plain(text, 0, backslash);
  plain.reserve(text.size());
  for (std::string::size_type i = backslash; i < text.size(); ++i) {
    // Skipping the first backslash of a pair takes both characters in one step, so the second
    // cannot start another escape: \\\" becomes \". A backslash at the very end, or before another
    // character as in \n, is kept.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
    plain += text[i];
  }
  return plain;
}

void SGMLTreeElem::set_others(char newHow) { elementOthers = newHow; }
char SGMLTreeElem::give_others() { return elementOthers; }

}  // namespace tarno
