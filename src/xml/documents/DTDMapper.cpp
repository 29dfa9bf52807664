// The one walk over a DTD model that both configurations' DTD mappings run;
// what they store differently comes from their tables.
#include "xml/documents/DTDMapper.h"

#include "language/vocabulary/SymTab.h"
#include "runtime/ManagedRef.h"
#include "xml/dtd/DTDElemSpec.h"
#include "xml/dtd/DTDPropSpec.h"
#include "xml/dtd/DTDPropSpecList.h"
#include "xml/dtd/InternalDTD.h"
#include "xml/sgml/SGMLTreeElem.h"
#include "xml/web/WebOMAccess.h"

namespace tarno {

using M = DTDMapping;

// Signatures by cardinality; the default of a single-valued attribute is
// stored whole, that of a multi-valued one per part. A multi-valued
// enumeration is an attribute like any other.
const DTDMapping webDTDMapping = {
    {{MtFuncSig, M::ObjectClass, MtFuncInherit, M::WholeString, true},
     {MtFuncSig, M::EnumerationClass, MtFuncInherit, M::ValueObject, false},
     {MtFuncSig, M::LiteralClass, MtFuncInherit, M::WholeString, false}},
    {{MtSetSig, M::ObjectClass, MtSetInherit, M::StringPerPart, true},
     {MtSetSig, M::LiteralClass, MtSetInherit, M::StringPerPart, false},
     {MtSetSig, M::LiteralClass, MtSetInherit, M::StringPerPart, false}},
    MtFuncSig,
    MtSetSig,
    false,
    false,
    false,
    "WebOMAccess::DTDParsing"};

// Attributes are signed with the attribute arrows whatever their cardinality;
// every sub-element is set-valued; text lives under text().
const DTDMapping xmlDTDMapping = {
    {{MtAttrSig, M::ObjectClass, MtAttrInherit, M::StringPerPart, true},
     {MtAttrSig, M::EnumerationClass, MtFuncInherit, M::ValueObject, false},
     {MtAttrSig, M::LiteralClass, MtAttrInherit, M::StringPerPart, false}},
    {{MtAttrSig, M::ObjectClass, MtAttrInherit, M::StringPerPart, true},
     {MtAttrSig, M::EnumerationClass, MtFuncInherit, M::ValueObject, false},
     {MtAttrSig, M::LiteralClass, MtAttrInherit, M::StringPerPart, false}},
    MtSetSig,
    MtSetSig,
    true,
    true,
    true,
    "XMLOMAccess::DTDParsing"};

namespace {

// The parts of a default split at single blanks (an empty part included).
std::vector<std::string> defaultParts(const std::string& text) {
  // "a b" gives "a" and "b", while "a  b" gives "a", "" and "b". A text without blanks comes back
  // as one part, so the result is never empty.
  std::vector<std::string> parts;
  std::string::size_type start = 0, blank;
  while ((blank = text.find(' ', start)) != std::string::npos) {
    parts.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The result indexes the three rows of singleValued and multiValued, so the rows of both tables
// must stay in the order reference, enumeration, other. A type other than "ref" or "enum" takes
// the last row.
DTDMapping::AttributeKind kindOf(const DTDPropSpec& attribute) {
  const std::string type = attribute.getType();
  if (type == "ref") return DTDMapping::Reference;
  if (type == "enum") return DTDMapping::Enumeration;
  return DTDMapping::OtherType;
}

}  // namespace

DTDMapper::DTDMapper(WebOMAccess& layer, const DTDMapping& mapping, const InternalName& prefix)
    : layer(layer), mapping(mapping), prefix(prefix) {
  // The method under which PCDATA content is signed is fixed once per mapper, and mapSubElement
  // uses it for each PCDATA entry.
  textMethod = mapping.pcdataUnderTextMethod ? InternalName::textMethod
                                             : layer.mapStrToObj("pcdata", InternalName::FunctionSym);
  xmlIdref = layer.mapStrToObj("xml_idref", InternalName::FunctionSym);
}

void DTDMapper::mapFile(WebOMAccess& layer, std::string& file, const InternalName& prefix,
                        const DTDMapping& mapping) {
  // The parse result is adopted, so the reference is held by dtd and given back when this function
  // ends. If parsing yields null, nothing is mapped.
  ManagedRef<InternalDTD> dtd = ManagedRef<InternalDTD>::adopt(layer.doParseDTD(file));
  if (dtd) DTDMapper(layer, mapping, prefix).map(*dtd);
}

void DTDMapper::map(const InternalDTD& dtd) {
  for (DTDElemSpec* element : *dtd.getElementSpecs()) {
    // The element's object is made first because its sub-elements, attributes and subclass links
    // are all stored against it. Either specification list may be null, which means there is
    // nothing of that kind to store.
    const InternalName e = nameObject(element->getName(), false);
    if (DTDPropSpecList* subs = element->getSubElSpecs())
      for (DTDPropSpec* sub : *subs->getList()) mapSubElement(e, *sub);
    if (DTDPropSpecList* attributes = element->getAttrSpecs())
      for (DTDPropSpec* attribute : *attributes->getList()) mapAttribute(e, *attribute);
    if (!mapping.subclassLinks) continue;
    for (const std::string& name : element->getSubclasses()) {
      std::string folded = unreservedName(st_make_lowercase(name), reservedWarned, mapping.place);
      layer.insert(layer.mapStringToObj(folded, InternalName::FunctionSym), e, InhSubclass);
    }
  }
}

void DTDMapper::mapSubElement(const InternalName& element, const DTDPropSpec& sub) {
  // These starting values are the PCDATA case: text method and literal result. For any other
  // sub-element one object serves as both method and result class, so "Author" within a book signs
  // the method author with the class author.
  InternalName method = textMethod, result = InternalName::LiteralType;
  if (sub.getName() != "PCDATA") method = result = nameObject(sub.getName(), true);
  store(element, method, nullptr, 0, sub.getMaxCard() == 1 ? mapping.singleSubElement : mapping.multiSubElement,
        result);
}

void DTDMapper::mapAttribute(const InternalName& element, const DTDPropSpec& attribute) {
  // Cardinality picks the table and the attribute's type picks the row; everything below follows
  // that row. A maximum other than 1 counts as multi-valued.
  const M::AttributeRule& rule =
      (attribute.getMaxCard() == 1 ? mapping.singleValued : mapping.multiValued)[kindOf(attribute)];
  InternalName a = nameObject(attribute.getName(), false);
  InternalName resultClass = rule.result == M::ObjectClass ? InternalName::ObjectType : InternalName::LiteralType;
  if (rule.result == M::EnumerationClass) {
    // Every enumeration is a class of its own, even with the same values.
    layer.addObject(layer.getSymTab()->createNewSymbol(InternalName::FunctionSym, 0), resultClass);
  }
  // The signature is stored under the attribute's own name even for a reference; only its default
  // goes under xml_idref.
  store(element, a, nullptr, 0, rule.signature, resultClass);
  // Only rows with EnumerationClass record their values as members. In the web mapping a
  // multi-valued enumeration has a literal row, so its values are not stored.
  if (rule.result == M::EnumerationClass)
    if (const leda_list<std::string>* values = attribute.getValues())
      for (const std::string& v : *values) layer.insert(valueObject(v), resultClass, InhMember);

  const std::string def = attribute.getDefault();
  if (def.empty()) return;
  // The default of a reference is an id, resolved once a document holds it.
  const InternalName method = rule.defaultUnderIdref ? xmlIdref : a;
  // For a reference the attribute becomes the single argument of xml_idref. A multi-valued
  // reference "friend" with default "p1 p2" is thus stored as xml_idref@(friend) with the strings
  // "p1" and "p2". The pointer refers to the local a, which lives until the stores below are done.
  InternalName* args = rule.defaultUnderIdref ? &a : nullptr;
  const int n = rule.defaultUnderIdref ? 1 : 0;
  switch (rule.form) {
    case M::WholeString:
      // The blanks stay inside: a single-valued web default "p1 p2" is one string, where
      // StringPerPart would store two.
      store(element, method, args, n, rule.defaultArrow, quoted(def));
      break;
    case M::StringPerPart:
      for (const std::string& part : defaultParts(def)) store(element, method, args, n, rule.defaultArrow, quoted(part));
      break;
    case M::ValueObject:
      // The default passes through valueObject just as the members above do, so the same text is
      // turned into an object in the same way and not into a quoted string.
      store(element, method, args, n, rule.defaultArrow, valueObject(def));
      break;
  }
}

// Folding comes before the lookup, so "Author" and "AUTHOR" both reach it as "author". A
// sub-element's path goes through the WebOMAccess insertion even in a mapping with plain
// insertions.
InternalName DTDMapper::nameObject(const std::string& name, bool subElement) {
  // DTD names meet document names only when folded alike.
  std::string folded = unreservedName(st_make_lowercase(name), reservedWarned, mapping.place);
  const InternalName named = subElement ? layer.mapStrToObj(folded, InternalName::FunctionSym)
                                        : layer.mapStringToObj(folded, InternalName::FunctionSym);
  return prefixed(named, mapping.plainInsertions && !subElement);
}

// Unlike names, values are not folded: "Red" and "red" are handed on as different texts.
InternalName DTDMapper::valueObject(const std::string& value) {
  std::string text = value;
  return prefixed(layer.mapStringToObj(text, InternalName::FunctionSym), mapping.plainInsertions);
}

// Without a prefix the object is used as it is. Otherwise it becomes a method applied to the
// prefix, and the object that the path leads to takes its place, so names under different prefixes
// are kept as different paths.
InternalName DTDMapper::prefixed(const InternalName& named, bool plainPath) {
  if (prefix == InternalName::nilsym || prefix == InternalName()) return named;
  InternalName value;
  // The class is named in both calls, so virtual dispatch is bypassed and the mapping's table, not
  // the layer's dynamic type, decides which insertion runs.
  if (plainPath)
    layer.OMAccess::insertPath(prefix, named, nullptr, 0, MtFunc, value);
  else
    layer.WebOMAccess::insertPath(prefix, named, nullptr, 0, MtFunc, value);
  return value;
}

// The quotes become part of the stored text, so p1 is looked up with a quote on either side, and
// an empty part still yields a string of two quotes.
InternalName DTDMapper::quoted(const std::string& text) {
  std::string q = '"' + text + '"';
  return layer.mapStringToObj(q, InternalName::StringValue);
}

// Signatures and defaults all pass through here, so one flag of the mapping sends them to the same
// insertion. As in prefixed, the qualified calls leave no room for an override.
int DTDMapper::store(const InternalName& host, const InternalName& method, InternalName* args, int n,
                     MethodType type, const InternalName& value) {
  if (mapping.plainInsertions) return layer.OMAccess::insertProp(host, method, args, n, type, value);
  return layer.WebOMAccess::insertProp(host, method, args, n, type, value);
}

}  // namespace tarno
