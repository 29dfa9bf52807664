// Writes a document stored in the object base back as XML, starting from one
// element object: its attributes from its attribute methods (@->>), its
// children from its set-valued methods (->>), each child named after the
// method through which its parent reaches it, and its text from the values
// of text(). Only methods without arguments that a signature of the
// element's classes declares are written (the DTD of the document, when it
// was read with one). The answer printer writes each answer value through
// outputObject(value, mode) without running an export.
//
// What is written reads back as the stored tree: texts as the characters
// the document had, numbers as the document wrote them, a reference to an
// element as the ID the element carries; the content of an element with
// text is written without any layout, which would become text of its own.
// The tree is walked with a stack of its open elements, so a document of any
// depth is written whole.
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

  // Indents grow by two blanks a level up to this width, so that the layout
  // of a deep tree stays linear in its size.
  static constexpr std::size_t maxIndent = 128;

 protected:
  // The object named by the root name carries the document type's identifiers.
  InternalName documentObject(const std::string& rootName) override;

 private:
  // What an element holds, in the order written: texts (already escaped)
  // and child elements with the method that names them.
  struct Piece {
    std::string text;
    InternalName child = InternalName::UndefinedObject;
    InternalName method = InternalName::UndefinedObject;
  };
  // An element whose start tag is written and whose content is not.
  struct OpenElement {
    InternalName node;
    std::string name;
    // The id its start tag wrote.
    std::string id;
    std::string indent;
    // Written inside content without layout: no indent, no line end after.
    bool inlined;
    // Its own content without layout: it holds text.
    bool inlineContent;
    std::vector<Piece> pieces;
    std::size_t next = 0;
  };

  // Writes the start tag of x and, when x has content, opens it on the
  // stack. inlined: x stands inside content without layout.
  void startElement(const InternalName& x, const InternalName& tag, const std::string& indent, bool inlined,
                    int noSignatureCheck);
  // The content of x: its texts and children, each text followed by a child
  // while there are children, as the document had them between its
  // elements.
  std::vector<Piece> contentOf(const InternalName& x, int noSignatureCheck);
  // The element name of a tag; "object" for a value that no parent names
  // (or a tag without a name).
  std::string elementName(const InternalName& tag);
  // The text of an attribute value or text child v of host[method ...]:
  // a literal as the document wrote it, an element as the ID it carries.
  std::string valueText(const InternalName& host, const InternalName& method, const InternalName& v,
                        bool inAttribute);
  // The ID a reference to x names: x's own ID, else its document attribute
  // named id, else its identifier, as its start tag writes it.
  std::string referenceTo(const InternalName& x);
  // The values of an attribute method of x, each with its written text,
  // separated by blanks.
  std::string attributeText(const InternalName& x, const InternalName& method);
  bool isTextMethod(const InternalName& method);
  // The arity-0 methods of kind `type` described for x that are written.
  std::vector<InternalName> writtenMethods(const InternalName& x, MethodType type, int noSignatureCheck);

  // The direct classes of x as a key.
  std::string classesOf(const InternalName& x);

  // Whether classes (by key) declare a method of a kind: the answers of
  // existsSignature for one export or one answer set.
  std::unordered_map<std::string, bool> declared;
  // The elements open on the current nesting path, innermost last.
  std::vector<OpenElement> openPath;
  set<InternalName> onPath;
};

}  // namespace tarno
