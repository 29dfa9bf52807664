// The listing of a DTD model, element by element in DTD order.
#include "xml/dtd/DTDListing.h"

#include "xml/dtd/DTDElemSpec.h"
#include "xml/dtd/DTDPropSpec.h"
#include "xml/dtd/DTDPropSpecList.h"
#include "xml/dtd/InternalDTD.h"

namespace tarno {

namespace {

// Leaves the line open, because writeAttributes goes on with values and default while
// writeSubElements ends it. An unbounded maximum appears as its number, so a sub-element b with 0
// to unbounded prints as "  b  0  1000  " with an empty type at the end.
void writeCardinalities(std::ostream& out, const DTDPropSpec& spec) {
  out << "  " << spec.giveName() << "  " << spec.getMinCard() << "  " << spec.getMaxCard() << "  "
      << spec.getType();
}

void writeSubElements(std::ostream& out, const DTDPropSpecList& specs) {
  out << "Subelements: \n";
  for (const DTDPropSpec* spec : *specs.getList()) {
    writeCardinalities(out, *spec);
    out << "\n";
  }
}

void writeAttributes(std::ostream& out, const DTDPropSpecList& specs) {
  out << "Attributes: \n";
  for (const DTDPropSpec* spec : *specs.getList()) {
    writeCardinalities(out, *spec);
    out << " ";
    // The list is null until a first value is appended, so attributes without enumerated values
    // get no parentheses. Values x and y print as "(x y )".
    if (const leda_list<std::string>* values = spec->getValues()) {
      out << "(";
      for (const std::string& value : *values) out << value << " ";
      out << ")";
    }
    out << spec->getInhType() << "  " << spec->getDefault() << "\n";
  }
}

}  // namespace

void writeDTDListing(std::ostream& out, const InternalDTD& dtd) {
  for (const DTDElemSpec* element : *dtd.getElementSpecs()) {
    out << "Element Type " << element->giveName() << " is " << element->getContent() << "\n";
    // A null list drops its heading too, whereas the "Subclasses:" heading below is written even
    // when no names follow.
    if (const DTDPropSpecList* subElements = element->getSubElSpecs()) writeSubElements(out, *subElements);
    if (const DTDPropSpecList* attributes = element->getAttrSpecs()) writeAttributes(out, *attributes);
    out << "Subclasses: \n";
    for (const std::string& subclass : element->getSubclasses()) out << "  " << subclass << "  ";
    out << "\n";
  }
}

}  // namespace tarno
