// Codes shared by the program representation and every later stage: method
// kinds and arrows, isa kinds, document axes and path starts. The numbers are
// stored in nodes, operator tables and the object base, so they are fixed.
#pragma once

#include <string>

namespace tarno {

// The kind of a method atom or algebra operator. Only 0 to 8 describe stored
// facts; 0 and 3 are the single-valued kinds.
enum MethodType : int {
  MtFunc = 0,          // "->"
  MtSet = 1,           // "->>"
  MtAttr = 2,          // "@->>"
  MtFuncInherit = 3,   // "*->"
  MtSetInherit = 4,    // "*->>"
  MtAttrInherit = 5,   // "@*->>"
  MtFuncSig = 6,       // "=>"
  MtSetSig = 7,        // "=>>"
  MtAttrSig = 8,       // "@=>>"
  MtPlus = 100,        // "+"
  MtMinus = 101,       // "-"
  MtTimes = 102,       // "*"
  MtIntDiv = 103,      // "div"
  MtDivide = 104,      // "/" and any other arithmetic operator
  MtAny = 1000,        // no arrow, or any arrow in a filter
  MtPredicate = 1001   // a predicate instead of a method
};

// The arrow of a parsed method step or specification: the codes 0 to 8 of
// MethodType, and ArNone when a name is no arrow.
enum ArrowType : int {
  ArFunc = 0,
  ArSet = 1,
  ArAttr = 2,
  ArFuncInherit = 3,
  ArSetInherit = 4,
  ArAttrInherit = 5,
  ArFuncSig = 6,
  ArSetSig = 7,
  ArAttrSig = 8,
  ArNone = 1000
};

// The step axis of a Wexa path; NoAxis is an ordinary method step.
enum Axis : int {
  NoAxis = 0,
  ChildAxis = 1,
  DescendantAxis = 2,
  ParentAxis = 3,
  AncestorAxis = 4,
  SiblingAxis = 5,
  AttributeAxis = 6,
  SelfAxis = 7,
  FuncApplAxis = 8
};

// The isa part of a molecule.
enum InheritanceType : int {
  InhNone = 0,      // no isa part
  InhMember = 1,    // ":"
  InhSubclass = 2,  // "::"
  InhParent = 3     // document parent link, inside the object base only
};

// Where a path starts: at the document root, at a context supplied later by
// setBase, or at its own first term.
enum Relative : int {
  RelRooted = 0,
  RelRelative = 1,
  RelNotRelative = 2
};

// The texts of the arrows of the stored method kinds 0 to 8, by kind.
struct ArrowText {
  const char* written;    // in a program: "@->>"
  const char* dumped;     // in an F-Logic dump, where the "@" of an attribute
                          // method stands before the method name: "->>"
  const char* tarnoFact;  // by the facts writer of the XML configuration
};

// The texts of arrow `code`; null for every code outside 0 to 8.
const ArrowText* arrowText(int code);

// The dumped arrow between blanks (" ->> "); empty outside 0 to 8.
std::string dumpedArrow(int code);

// The source text of a method kind or arrow ("->", "@=>>", "+", "div"...);
// empty for MtAny, MtPredicate and unknown codes.
std::string methodTypeText(int code);

// The word the Wexa syntax uses for an axis ("noaxis", "child", ...); empty
// for an unknown code.
std::string axisName(int axis);

}  // namespace tarno
