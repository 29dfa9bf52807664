// The base of the XML exports: every text goes through an XML formatter, and
// the document starts with the XML prolog and a document type declaration
// whose public or system identifier is looked up in the object base.
#pragma once

#include <string>
#include <vector>

#include "access/export/ExportHandler.h"

namespace tarno {

class XMLDumpFormatter;

// An identifier list in an attribute value: blank-separated, with a line
// feed and four blanks wherever the running length would pass 80 columns.
class WrappedList {
 public:
  // Appends to `text`; the running length starts at its length.
  explicit WrappedList(std::string& text) : text(text), running(text.size()) {}
  void add(const std::string& id);
  int size() const { return count; }

 private:
  std::string& text;
  std::size_t running;
  int count = 0;
};

class XMLExportHandler : public ExportHandler {
 public:
  explicit XMLExportHandler(OMAccess* access);

  // The prolog and DOCTYPE; without an identifier text from the caller the
  // document object's "public", else its "system" value gives it.
  void prepare(ExportDetails& details) override;

 protected:
  // The object that carries the identifiers of the document type: here the
  // string object of the root name.
  virtual InternalName documentObject(const std::string& rootName);
  XMLDumpFormatter* xml() const;
  // The members of a set value in the set's order, or the value itself.
  std::vector<InternalName> membersOf(const InternalName& values);
  // The escaped identifier form of x.
  std::string value(const InternalName& x);
  // What goes before one more attribute text of host behind attrs: a line
  // end and the indent; for an annotated literal, whose start tag stays on
  // one line, a blank, unless attrs is empty or ends with one.
  static std::string attributeSeparator(const InternalName& host, const std::string& attrs,
                                        const std::string& indent);
};

}  // namespace tarno
