// The web configuration's DTD mapping: every element declaration of a DTD
// becomes a class with signatures for its sub-elements and attributes, its
// defaults inheritable values and its enumerations classes of their values.
#include <iostream>

#include "language/vocabulary/SymTab.h"
#include "shell/runtime/Error.h"
#include "shell/runtime/ErrorHandler.h"
#include "shell/runtime/MemoryManager.h"
#include "shell/runtime/OutputChannel.h"
#include "xml/dtd/DTDElemSpec.h"
#include "xml/dtd/DTDListing.h"
#include "xml/dtd/DTDParser.h"
#include "xml/dtd/DTDPropSpec.h"
#include "xml/dtd/DTDPropSpecList.h"
#include "xml/dtd/InternalDTD.h"
#include "xml/sgml/SGMLTreeElem.h"
#include "xml/web/WebOMAccess.h"

namespace tarno {

namespace {

const char* const ReservedNames[] = {"object", "literal", "string", "numeric", "tag", "node", "attribute", "url"};

// The parts of a default split at single blanks (an empty part included).
std::vector<std::string> defaultParts(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type start = 0, blank;
  while ((blank = text.find(' ', start)) != std::string::npos) {
    parts.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

InternalDTD* WebOMAccess::doParseDTD(std::string& file) {
  debugChannel << "\n parse DTD: " << file << "\n";
  int ok = dtdParser->open(file);
  if (ok)
    debugChannel << "successfully opened " << file << std::endl;
  else
    CentralErrorHandler.Report(Error(5, 50, Error::RealError, "NoDTDFile", "Cannot access DTD File " + file,
                                     "WebOMAccess::doParseDTD", ""));
  InternalDTD* dtd = dtdParser->parse(&ok);
  if (ok != 1) std::cerr << "Error parsing the DTD...\n";
  if (traceWeb && dtd) writeDTDListing(std::cout, *dtd);
  return dtd;
}

InternalName WebOMAccess::dtdClassObject(const std::string& name, const InternalName& prefix, bool subElement) {
  // DTD names meet document names only when folded alike.
  std::string folded = st_make_lowercase(name);
  for (const char* reserved : ReservedNames) {
    if (folded == reserved) {
      CentralErrorHandler.Report(Error(5, 1, Error::Warning, "ReservedName",
                                       "Reserved name " + folded + " used as " + folded + "_",
                                       "WebOMAccess::DTDParsing", ""));
      folded += "_";
      break;
    }
  }
  const InternalName named =
      subElement ? mapStrToObj(folded, InternalName::FunctionSym) : mapStringToObj(folded, InternalName::FunctionSym);
  if (prefix == InternalName::nilsym || prefix == InternalName()) return named;
  InternalName value;
  insertPath(prefix, named, nullptr, 0, MtFunc, value);
  return value;
}

void WebOMAccess::DTDParsing(const InternalName&, std::string& file, const InternalName& prefix) {
  InternalDTD* dtd = doParseDTD(file);
  if (!dtd) return;
  auto quoted = [this](const std::string& text) {
    std::string q = '"' + text + '"';
    return mapStringToObj(q, InternalName::StringValue);
  };
  std::string names[] = {"pcdata", "xml_idref"};
  const InternalName pcdata = mapStringToObj(names[0], InternalName::FunctionSym);
  InternalName xmlIdref = mapStringToObj(names[1], InternalName::FunctionSym);
  for (DTDElemSpec* element : *dtd->getElementSpecs()) {
    const InternalName e = dtdClassObject(element->getName(), prefix, false);
    if (DTDPropSpecList* subs = element->getSubElSpecs()) {
      for (DTDPropSpec* sub : *subs->getList()) {
        InternalName method = pcdata, result = InternalName::LiteralType;
        if (sub->getName() != "PCDATA") method = result = dtdClassObject(sub->getName(), prefix, true);
        insertProp(e, method, nullptr, 0, sub->getMaxCard() == 1 ? MtFuncSig : MtSetSig, result);
      }
    }
    if (DTDPropSpecList* attrs = element->getAttrSpecs()) {
      for (DTDPropSpec* attr : *attrs->getList()) {
        InternalName a = dtdClassObject(attr->getName(), prefix, false);
        const std::string type = attr->getType(), def = attr->getDefault();
        const bool single = attr->getMaxCard() == 1;
        if (single && type == "ref") {
          insertProp(e, a, nullptr, 0, MtFuncSig, InternalName::ObjectType);
          if (!def.empty()) insertProp(e, xmlIdref, &a, 1, MtFuncInherit, quoted(def));
        } else if (single && type == "enum") {
          InternalName c;
          addObject(getSymTab()->createNewSymbol(InternalName::FunctionSym, 0), c);
          insertProp(e, a, nullptr, 0, MtFuncSig, c);
          if (const leda_list<std::string>* values = attr->getValues())
            for (const std::string& v : *values) insert(dtdClassObject(v, prefix, false), c, InhMember);
          if (!def.empty()) insertProp(e, a, nullptr, 0, MtFuncInherit, dtdClassObject(def, prefix, false));
        } else if (single) {
          insertProp(e, a, nullptr, 0, MtFuncSig, InternalName::LiteralType);
          if (!def.empty()) insertProp(e, a, nullptr, 0, MtFuncInherit, quoted(def));
        } else if (type == "ref") {
          insertProp(e, a, nullptr, 0, MtSetSig, InternalName::ObjectType);
          if (!def.empty())
            for (const std::string& part : defaultParts(def)) insertProp(e, xmlIdref, &a, 1, MtSetInherit, quoted(part));
        } else {
          insertProp(e, a, nullptr, 0, MtSetSig, InternalName::LiteralType);
          if (!def.empty())
            for (const std::string& part : defaultParts(def)) insertProp(e, a, nullptr, 0, MtSetInherit, quoted(part));
        }
      }
    }
  }
  MemoryManager::release(dtd);
}

}  // namespace tarno
