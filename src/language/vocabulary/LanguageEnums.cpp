// Texts of the shared language codes.
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

std::string methodTypeText(int code) {
  static const char* const arrows[] = {"->", "->>", "@->>", "*->", "*->>", "@*->>", "=>", "=>>", "@=>>"};
  static const char* const operators[] = {"+", "-", "*", "div", "/"};
  if (code >= MtFunc && code <= MtAttrSig) return arrows[code];
  if (code >= MtPlus && code <= MtDivide) return operators[code - MtPlus];
  return "";
}

std::string axisName(int axis) {
  static const char* const names[] = {"noaxis", "child", "descendant", "parent", "ancestor",
                                      "sibling", "attribute", "self", "funcappl"};
  if (axis >= NoAxis && axis <= FuncApplAxis) return names[axis];
  return "";
}

}  // namespace tarno
