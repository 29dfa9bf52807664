// Records of ID and IDREF attribute values met while a document is stored;
// references are resolved against them once the whole document is stored.
#pragma once

#include <string>

#include "language/vocabulary/InternalName.h"
#include "language/vocabulary/LanguageEnums.h"
#include "runtime/ManagedObject.h"

namespace tarno {

// The object carrying an ID attribute and the attribute's value.
class XMLidEntry : public ManagedObject {
 public:
  XMLidEntry(const InternalName& object, const std::string& id) : object(object), id(id) {}
  const InternalName& get_object() const { return object; }
  const std::string& get_id() const { return id; }

 private:
  InternalName object;
  std::string id;
};

// One referenced id of an IDREF attribute: the resolved element is stored as
// host[method arrowType element].
class XMLidrefEntry : public ManagedObject {
 public:
  XMLidrefEntry(const InternalName& host, const InternalName& method, MethodType arrowType, const std::string& id)
      : host(host), method(method), arrowType(arrowType), id(id) {}
  const InternalName& get_host() const { return host; }
  const InternalName& get_method() const { return method; }
  MethodType get_arrowType() const { return arrowType; }
  const std::string& get_id() const { return id; }

 private:
  InternalName host;
  InternalName method;
  MethodType arrowType;
  std::string id;
};

}  // namespace tarno
