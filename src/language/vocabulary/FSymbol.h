// A symbol-table name: the four fields of an InternalName read as (entry
// number or numeric value, symbol type, arity, flag). Symbols are values and
// order exactly as identifiers do; the 38 predefined ones have fixed numbers.
#pragma once

#include "language/vocabulary/InternalName.h"

namespace tarno {

class FSymbol : public InternalName {
 public:
  constexpr FSymbol() : InternalName() {}
  constexpr FSymbol(const FSymbol&) = default;
  constexpr FSymbol& operator=(const FSymbol&) = default;
  // Builds the value for every type; types other than 0 to 7 are reported
  // (SymTab::NoSymbolType) and the value is built all the same. Constant, so
  // the predefined symbols exist before any other static initialisation.
  constexpr FSymbol(int key, InternalName::InternalType type, int arity) : InternalName(key, type, arity) {
    if (type < PredicateSym || type > BuiltInSym) reportNoSymbolType();
  }

  // The predefined symbols, entries 1 to 38 of every table that ran
  // SymTab::initObjects, in this order.
  static const FSymbol get;
  static const FSymbol url;
  static const FSymbol nilsym;
  static const FSymbol cons;
  static const FSymbol parse;
  static const FSymbol parseUnary;
  static const FSymbol parseBinary;
  static const FSymbol parseTernary;
  static const FSymbol parseQuaternary;
  static const FSymbol references;
  static const FSymbol ordering;
  static const FSymbol xml;
  static const FSymbol sgml;
  static const FSymbol prolog;
  static const FSymbol dtd;
  static const FSymbol SGMLtag;
  static const FSymbol SGMLnode;
  static const FSymbol SGMLattr;
  static const FSymbol SGMLsubelem;
  static const FSymbol SGMLelemcontents;
  static const FSymbol SGMLcard;
  static const FSymbol SGMLattrtype;
  static const FSymbol StringType;
  static const FSymbol NumericType;
  static const FSymbol LiteralType;
  static const FSymbol ObjectType;
  static const FSymbol funcDataSym;
  static const FSymbol setDataSym;
  static const FSymbol funcSignatureSym;
  static const FSymbol setSignatureSym;
  static const FSymbol funcInheritSym;
  static const FSymbol setInheritSym;
  static const FSymbol attrDataSym;
  static const FSymbol attrInheritSym;
  static const FSymbol attrSignatureSym;
  static const FSymbol selfSym;
  static const FSymbol rootSym;
  static const FSymbol textMethod;

 private:
  static void reportNoSymbolType();
};

// The order of symbol dictionaries and sets: key, type, arity, flag.
inline int compare(const FSymbol& a, const FSymbol& b) { return a.comp(b); }

}  // namespace tarno
