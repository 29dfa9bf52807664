// Texts of the shared language codes.
#include "language/vocabulary/LanguageEnums.h"

namespace tarno {

namespace {

// The row is the method kind, so the order must match codes 0 to 8 of MethodType; the columns are
// written, dumped and tarnoFact.
const ArrowText arrows[] = {
    {"->", "->", "="},                    // MtFunc
    {"->>", "->>", "NOT IMPLEMENTED"},    // MtSet
    {"@->>", "->>", "->"},                // MtAttr
    {"*->", "*->", "NOT IMPLEMENTED"},    // MtFuncInherit
    {"*->>", "*->>", "*->"},              // MtSetInherit
    {"@*->>", "*->>", "*->"},             // MtAttrInherit
    {"=>", "=>", "NOT IMPLEMENTED"},      // MtFuncSig
    {"=>>", "=>>", "=>"},                 // MtSetSig
    {"@=>>", "=>>", "=>"},                // MtAttrSig
};

}  // namespace

// The result points into the static table, so callers must not free it.
const ArrowText* arrowText(int code) { return code >= MtFunc && code <= MtAttrSig ? &arrows[code] : nullptr; }

// Code 2 (MtAttr) gives " ->> " without the "@", while code 100 has no arrow and gives an empty
// string.
std::string dumpedArrow(int code) {
  const ArrowText* arrow = arrowText(code);
  return arrow ? std::string(" ") + arrow->dumped + " " : std::string();
}

// Arrows are tried first; the operators are then shifted to start at 0, so 103 (MtIntDiv) picks
// index 3, "div".
std::string methodTypeText(int code) {
  static const char* const operators[] = {"+", "-", "*", "div", "/"};
  if (const ArrowText* arrow = arrowText(code)) return arrow->written;
  if (code >= MtPlus && code <= MtDivide) return operators[code - MtPlus];
  return "";
}

// The words are indexed by the Axis value, so a new axis needs its word at the same position and a
// wider range test.
std::string axisName(int axis) {
  static const char* const names[] = {"noaxis", "child", "descendant", "parent", "ancestor",
                                      "sibling", "attribute", "self", "funcappl"};
  if (axis >= NoAxis && axis <= FuncApplAxis) return names[axis];
  return "";
}

}  // namespace tarno
