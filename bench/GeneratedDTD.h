// Shared by the benchmarks of the DTD side: a generated DTD of 20,000 element
// declarations, each with an attribute list of every kind (about 5 MB).
#pragma once

#include <fstream>
#include <string>

namespace tarno::bench {

inline constexpr int elementCount = 20000;

// The element declarations, each with its attribute list; with subclasses,
// every tenth element is also declared a subclass of the first one.
inline void writeDeclarations(const std::string& fileName, bool subclasses) {
  std::ofstream out(fileName);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- generated: " << elementCount
      << " element declarations with attribute lists -->\n";
  for (int i = 0; i < elementCount; ++i) {
    int next = (i + 1) % elementCount;
    int after = (i + 2) % elementCount;
    out << "<!-- element " << i << " -->\n"
        << "<!ELEMENT e" << i << " (title, (e" << next << " | e" << after << " | note)*, part+, trailer?)>\n"
        << "<!ATTLIST e" << i << "\n  id ID #REQUIRED\n  ref IDREF #IMPLIED\n  refs IDREFS #IMPLIED\n"
        << "  kind (alpha | beta | gamma) \"alpha\"\n  label CDATA \"label " << i << "\"\n"
        << "  version CDATA #FIXED \"1.0\">\n";
    if (subclasses && i % 10 == 0) out << "<!SUBCLASS e" << i << " e0>\n";
  }
  out << "<!ELEMENT title (#PCDATA)>\n<!ELEMENT note (#PCDATA)>\n<!ELEMENT part (#PCDATA | note)*>\n"
      << "<!ELEMENT trailer EMPTY>\n";
}

}  // namespace tarno::bench
