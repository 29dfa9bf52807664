// Writes the object base as an XML document: one element per object named
// after its class with an id attribute, one child element per method value
// (arguments as par1, par2, ... attributes), and one empty element per
// predicate tuple. The element-building operations also serve the XML export.
#pragma once

#include "objectbase/DumpFormatter.h"

namespace tarno {

class XMLDumpFormatter : public DumpFormatter {
 public:
  XMLDumpFormatter() = default;
  explicit XMLDumpFormatter(OM* base) : DumpFormatter(base) {}

  void printProlog(const std::string& root, const std::string& idKind, const std::string& idText) override;
  void startOutput(const std::string& root) override;
  void endOutput(const std::string& root) override;
  void printSubclass(const InternalName& x, const InternalName& c) override;
  void printIsa(const InternalName& x, const InternalName& c) override;
  void startObject(const InternalName& x, const InternalName& cls) override;
  void startObjectBody() override;
  void finishObject(const InternalName& x, const InternalName& cls) override;
  void printPropertySeparator() override;
  std::string startParams() override;
  std::string addParam(int i, const InternalName& a) override;
  std::string addParam(const InternalName& name, int i, const InternalName& a) override;
  std::string closeParam() override;
  std::string printArrow(MethodType k) override;
  void openSetSlot(const std::string& method, const std::string& rest, const std::string& open) override;
  void closeBracket(const std::string& close) override;
  void outputScalarSlot(const std::string& method, const std::string& rest, const InternalName& v) override;
  void startSFrame(const std::string& text) override;
  void printParams(const std::string& text) override;
  std::string outputElement(const InternalName& x, const std::string& attrs, const std::string& content) override;
  std::string outputElement(const InternalName& x, const std::string& attrs, const InternalName& y) override;
  std::string outputObject(const InternalName& x, const InternalName& cls, const std::string& attrs,
                           const std::string& content, int withId, const std::string& indent) override;
  void outputElementOfResultSet(const std::string& method, const std::string& rest, const InternalName& e,
                                int i) override;
  void outputElem(const std::string& text) override;
  void startPredFrame(const std::string& name) override;
  void theComma() override;
  void thePredFrame(const InternalName& a, const std::string& text, int i) override;
  void closePredFrame() override;
  void noArgPred(const std::string& name) override;

  const std::string& giveBody() const { return body; }

  // A text as an attribute value or element content: "&", "<", ">" and "'"
  // as entity references, so the document stays well-formed; carriage
  // returns as character references, which reading it back would otherwise
  // turn into line feeds; in an attribute value also tabs and line feeds,
  // which reading it back would otherwise turn into blanks.
  static std::string escape(const std::string& text, bool inAttribute = false);
  // The characters a stored document text stands for. The document store
  // keeps a text as the parser hands it over: a line end as "\n\012" (the
  // record end and the line feed; "\n\n\012" for a carriage return and
  // line feed in content that a DTD declares mixed) and any other control
  // character as "\0" and two octal digits ("\011" a tab). A backslash
  // that starts none of these stays itself: a lone "\n" is what the store
  // keeps both for a backslash and n written in the document and for a lone
  // carriage return, and the first is the text to keep.
  static std::string storedCharacters(const std::string& text);
  // The identifier form of x, escaped so.
  std::string XMLValue(const InternalName& x);
  // x as a document holds it: a string as the characters it stands for
  // (not the escapes of its printed form nor the store's), anything else in
  // its identifier form; escaped as above.
  std::string XMLText(const InternalName& x, bool inAttribute);

 private:
  // The child elements of the object being written: its start tag can only be
  // finished once the walk reaches the first slot.
  std::string body;
};

}  // namespace tarno
