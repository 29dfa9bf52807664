// How one active method of a url object wants its document handled: chosen
// from the fact's pattern when the fact is inserted or found, handed to the
// fetch and from there to the parser handler, the document store and the DTD
// mapping. A plain value, made fresh for every call.
#pragma once

#include "language/vocabulary/InternalName.h"

namespace tarno {

struct ParseModeSpec {
  // 0 get, 1 prolog, 2 DTD, 3 plain parse (older mapping), 4 SGML, 5 XML,
  // 6 XML of the document configuration.
  int mode = 0;
  // ID and IDREF attributes are recorded and resolved after storing.
  int references = 0;
  // Every child element is linked to its parent under its element name.
  int named = 0;
  // Every child element is linked to its parent as child@(name, N).
  int ordering = 0;
  // dtd: fetch the document's DTD first; anything but nil: look up
  // signatures while storing.
  InternalName signatureSource = InternalName::nilsym;
  // The prefix object of the stored methods; nil for none.
  InternalName prefix = InternalName::nilsym;
  // Document parent links are stored.
  int parentLink = 0;
};

}  // namespace tarno
