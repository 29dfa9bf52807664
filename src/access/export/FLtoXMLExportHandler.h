// Exports an F-Logic object base as one nested XML document. Every object
// with a data method that a signature of its classes declares becomes an
// element named after its class; values become attributes (identifiers and
// identifier lists), nested elements (objects no other value refers to) or
// child elements (string sets, methods with arguments). The signatures are
// the schema: data methods without one are not exported.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "access/export/XMLExportHandler.h"
#include "platform/Containers.h"

namespace tarno {

class Iterator;

class FLtoXMLExportHandler : public XMLExportHandler {
 public:
  explicit FLtoXMLExportHandler(OMAccess* access);
  ~FLtoXMLExportHandler() override;

  // Decides which objects are nested, then writes the top-level elements.
  void exportDoIt(ExportDetails& details) override;
  // The element of one object and an empty line, when it has an exported method.
  void outputObject(const InternalName& o, OutputMode mode) override;
  void prepare(ExportDetails& details) override;
  void finish(ExportDetails& details) override;

  // Adds one method of o to the attribute or the content text; `signature`
  // is the caller's, on the signature row that declares the method.
  virtual void outputProperty(const InternalName& cls, const InternalName& o, const InternalName& method, int arity,
                              MethodType type, Iterator* signature, std::string& attrs, std::string& content,
                              std::string indent);
  // The attributes naming the arguments of one method application.
  virtual std::string makeParamsXML(int arity, Iterator* data, Iterator* signature);
  // The element that stands for a nested value inside its referrer.
  virtual std::string outputPropertyAsNested(const InternalName& method, const InternalName& value,
                                             std::string indent);
  // Child elements for one value of a method with a string-set result or
  // with arguments; may add to params.
  virtual std::string outputSlotAsElements(const InternalName& method, const InternalName& resultClass,
                                           InternalName& value, std::string& params);
  virtual std::string outputResultAsElement(const InternalName& method, std::string& params,
                                            const InternalName& resultClass, const InternalName& value);

  // How deep elements nest before a value is written by reference.
  static constexpr int maxNesting = 256;

 private:
  // The nested elements of the current export; null outside one.
  set<InternalName>* nestedObjects = nullptr;
  // Objects whose element has been written, and the elements open now.
  set<InternalName> written;
  std::vector<InternalName> openPath;
  set<InternalName> onPath;

  // v is written as a nested element here: nesting chosen for it, not yet
  // written, not open, and the nesting not too deep.
  bool nestsHere(const InternalName& v) const;
  void enter(const InternalName& o);
  void leave(const InternalName& o);
  // Calls `write` for every data method of o that a class of o declares,
  // in the order of o's method descriptions, with the declaring signature.
  void forEachDeclaredMethod(const InternalName& o,
                             const std::function<void(const InternalName&, int, MethodType, Iterator*)>& write);
  // The single class, or the least of the lowest of several.
  InternalName resultClassOf(set<InternalName>& classes);
  void countReferences(const InternalName& root, set<InternalName>& once, set<InternalName>& several);
  void chooseNested(const InternalName& root, set<InternalName>& several);
};

}  // namespace tarno
