/*
 * Holds an attribute's three texts and its flag. The flag is copied from a process-wide default
 * when the object is built, so changing that default later leaves attributes that already exist as
 * they are.
 */
#include "xml/sgml/SGMLTreeAttr.h"

namespace tarno {

namespace {
char attributeOthers = '+';
}

SGMLTreeAttr::SGMLTreeAttr(const std::string& name, const std::string& type, const std::string& value)
    : name(name), type(type), value(value), how(attributeOthers) {}

SGMLTreeAttr::~SGMLTreeAttr() = default;

std::string SGMLTreeAttr::get_name() const { return name; }
std::string SGMLTreeAttr::get_type() const { return type; }
std::string SGMLTreeAttr::get_value() const { return value; }
void SGMLTreeAttr::set_how(char newHow) { how = newHow; }
char SGMLTreeAttr::get_how() const { return how; }

void SGMLTreeAttr::set_others(char newHow) { attributeOthers = newHow; }
char SGMLTreeAttr::give_others() { return attributeOthers; }

}  // namespace tarno
