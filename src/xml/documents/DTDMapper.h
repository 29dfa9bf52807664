// The DTD mapping: every element declaration of a DTD becomes a class with
// signatures for its sub-elements and attributes, its defaults inheritable
// values and its enumerations classes of their values. The web and the XML
// configuration store the same walk with different arrows; each is one
// `DTDMapping` table that `DTDMapper` reads.
#pragma once

#include <set>
#include <string>

#include "language/vocabulary/InternalName.h"
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

class DTDElemSpec;
class DTDPropSpec;
class InternalDTD;
class WebOMAccess;

struct DTDMapping {
  // The class a signature gives an attribute.
  enum ResultClass { ObjectClass, LiteralClass, EnumerationClass };
  // How a non-empty default is stored: the whole text as one string, one
  // string per blank-separated part, or the object of the enumerated value.
  enum DefaultForm { WholeString, StringPerPart, ValueObject };
  struct AttributeRule {
    MethodType signature;
    ResultClass result;
    MethodType defaultArrow;
    DefaultForm form;
    bool defaultUnderIdref;  // the default is the value of xml_idref@(A)
  };
  // The attribute kinds of the DTD model the mapping tells apart.
  enum AttributeKind { Reference, Enumeration, OtherType, AttributeKinds };

  AttributeRule singleValued[AttributeKinds];  // maximum cardinality 1
  AttributeRule multiValued[AttributeKinds];
  MethodType singleSubElement, multiSubElement;
  bool pcdataUnderTextMethod;  // #PCDATA signed under text() instead of pcdata
  bool subclassLinks;          // the element's subclass names become N :: E
  // Signatures, values and the paths of element, attribute and value names
  // go through the plain access layer, bypassing the active-method checks.
  bool plainInsertions;
  const char* place;  // where the mapping's warnings say they come from
};

// The mapping of the web configuration and that of the XML configuration.
extern const DTDMapping webDTDMapping;
extern const DTDMapping xmlDTDMapping;

class DTDMapper {
 public:
  // `prefix` is the prefix object of the parse request (nil for none).
  DTDMapper(WebOMAccess& layer, const DTDMapping& mapping, const InternalName& prefix);

  // Stores the signatures of every element declaration of `dtd`.
  void map(const InternalDTD& dtd);

  // Parses `file` with the layer's DTD parser and maps what it read; nothing
  // is stored for a file that cannot be read or parsed.
  static void mapFile(WebOMAccess& layer, std::string& file, const InternalName& prefix, const DTDMapping& mapping);

 private:
  void mapSubElement(const InternalName& element, const DTDPropSpec& sub);
  void mapAttribute(const InternalName& element, const DTDPropSpec& attribute);
  // The class object of a DTD name: folded, a reserved name with "_", and the
  // value of prefix.name when a prefix is given.
  InternalName nameObject(const std::string& name, bool subElement);
  // The object of an enumerated value or default, as written.
  InternalName valueObject(const std::string& value);
  InternalName prefixed(const InternalName& named, bool plainPath);
  InternalName quoted(const std::string& text);
  int store(const InternalName& host, const InternalName& method, InternalName* args, int n, MethodType type,
            const InternalName& value);

  WebOMAccess& layer;
  const DTDMapping& mapping;
  InternalName prefix;
  InternalName textMethod, xmlIdref;
  std::set<std::string> reservedWarned;
};

}  // namespace tarno
