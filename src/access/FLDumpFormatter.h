// Writes the object base as F-Logic facts that consulting reads back: isa and
// subclass lines, one molecule per object with its method slots, and one
// line per predicate tuple.
#pragma once

#include "objectbase/DumpFormatter.h"

namespace tarno {

class FLDumpFormatter : public DumpFormatter {
 public:
  FLDumpFormatter() = default;
  explicit FLDumpFormatter(OM* base) : DumpFormatter(base) {}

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
  // Named arguments belong to the XML writers; here they give nothing.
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

  // The end of an object molecule, for writers that build objects themselves.
  std::string closeObject();

 protected:
  // A method text that holds "." or "!" would not read back as one method.
  static std::string methodText(const std::string& method);
};

}  // namespace tarno
