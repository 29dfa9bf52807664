// The head inserter of the XML configuration: method specifications and path
// steps carry a navigation axis and go through the axis-aware insertions of
// the XML access layer, so rule heads such as X/child::m -> V build document
// nodes. Everything else is inserted as by Creator1.
#pragma once

#include <span>
#include <string>

#include "evaluation/insertion/Creator1.h"

namespace tarno {

class XMLCreator1 : public Creator1 {
 public:
  // Reports "WrongOMAccess" when the layer is not an XML access layer; such a
  // creator inserts as Creator1 does, the axes ignored.
  explicit XMLCreator1(OMAccess* access);
  ~XMLCreator1() override;

  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  void transpose(Spec*, int numArgs, int numValues) override;
  void transpose(Reference*, int numArgs) override;
  using Creator1::transpose;

  static constexpr const char* shellClassName = "XMLCreator1";
  // "new"@(OMAccess).
  static std::span<const Command<FLSysObject>> classCommands();

  static const Error WrongOMAccess;
};

using XMLCreator1Meta = Meta<XMLCreator1>;

}  // namespace tarno
