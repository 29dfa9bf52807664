// A sub-element or attribute of the DTD model: plain fields and their value list.
#include "xml/dtd/DTDPropSpec.h"

#include <utility>

namespace tarno {

DTDPropSpec::DTDPropSpec() = default;

// Leaves the type empty, which is how a sub-element reads; the constructor below sets the type
// instead and leaves the name empty until setName.
DTDPropSpec::DTDPropSpec(std::string name, int min, int max) : name(std::move(name)), minCard(min), maxCard(max) {}

DTDPropSpec::DTDPropSpec(int min, int max, std::string type) : minCard(min), maxCard(max), type(std::move(type)) {}

DTDPropSpec::~DTDPropSpec() { delete values; }

void DTDPropSpec::setName(std::string newName) { name = std::move(newName); }

// Minimum and maximum are set independently and not compared, so keeping the minimum no larger
// than the maximum is up to the caller.
void DTDPropSpec::setMaxCard(int max) { maxCard = max; }

void DTDPropSpec::setMinCard(int min) { minCard = min; }

void DTDPropSpec::appendValue(std::string value) {
  // Creating the list only here means that a non-null getValues() holds at least one value;
  // writeDTDListing uses that to decide on its parentheses.
  if (!values) values = new leda_list<std::string>();
  values->append(std::move(value));
}

void DTDPropSpec::setDefault(std::string value) { defaultValue = std::move(value); }

void DTDPropSpec::setInhType(std::string kind) { inhType = std::move(kind); }

std::string DTDPropSpec::getName() const { return name; }

int DTDPropSpec::getMaxCard() const { return maxCard; }

int DTDPropSpec::getMinCard() const { return minCard; }

std::string DTDPropSpec::getType() const { return type; }

const leda_list<std::string>* DTDPropSpec::getValues() const { return values; }

std::string DTDPropSpec::getInhType() const { return inhType; }

std::string DTDPropSpec::getDefault() const { return defaultValue; }

}  // namespace tarno
