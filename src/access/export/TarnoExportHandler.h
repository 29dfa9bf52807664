// Writes a document stored in the object base back as XML, starting from one
// element object: its attributes from its attribute methods (@->>), its
// children from its set-valued methods (->>), each child named after the
// method through which its parent reaches it, and its text from the values
// of text(). Only methods without arguments that a signature of the
// element's classes declares are written (the DTD of the document, when it
// was read with one). The answer printer writes each answer value through
// outputObject(value, mode) without running an export.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "access/export/XMLExportHandler.h"
#include "platform/Containers.h"

namespace tarno {

class TarnoExportHandler : public XMLExportHandler {
 public:
  explicit TarnoExportHandler(OMAccess* access);

  // The element tree of details.object, named details.rootName.
  void exportDoIt(ExportDetails& details) override;
  // One answer value: a string or number as its text (no line feed), any
  // other object as the element its parent names, indented by two blanks.
  // Which methods signatures declare is kept from one call to the next:
  // a handler serves one answer set, during which the object base stays.
  void outputObject(const InternalName& x, OutputMode mode) override;
  void finish(ExportDetails& details) override;

  // The element x named tag, each of its lines indented by indent. A nonzero
  // noSignatureCheck writes every attribute and child method without
  // asking for a signature.
  virtual void outputObject(const InternalName& x, const InternalName& tag, std::string indent,
                            int noSignatureCheck);
  // Appends the attribute `method` of x to attrs (nothing for an empty value).
  virtual void outputAttribute(const InternalName& x, const InternalName& method, std::string& attrs,
                               std::string indent);
  // Writes the children of x reached through `method`: text lines for
  // text(), elements named after the method otherwise.
  virtual void outputSubelements(const InternalName& x, const InternalName& method, std::string indent);

  // How deep elements nest before a child is written as its start tag only.
  static constexpr int maxNesting = 256;

 protected:
  // The object named by the root name carries the document type's identifiers.
  InternalName documentObject(const std::string& rootName) override;

 private:
  // The element name of a tag; "object" for a value that no parent names
  // (or a tag without a name).
  std::string elementName(const InternalName& tag);
  // The values of an attribute method of x, annotated literals resolved.
  std::vector<InternalName> attributeValues(const InternalName& x, const InternalName& method);
  // Those values as the text of one attribute value, separated by blanks.
  std::string attributeText(const InternalName& x, const InternalName& method);
  bool isTextMethod(const InternalName& method);
  // The arity-0 methods of kind `type` described for x that are written.
  std::vector<InternalName> writtenMethods(const InternalName& x, MethodType type, int noSignatureCheck);

  // The direct classes of x as a key.
  std::string classesOf(const InternalName& x);

  // Whether classes (by key) declare a method of a kind: the answers of
  // existsSignature for one export or one answer set.
  std::unordered_map<std::string, bool> declared;
  // The elements open on the current nesting path.
  std::vector<InternalName> openPath;
  set<InternalName> onPath;
};

}  // namespace tarno
