// The predefined symbols and the order of symbols.
#include "language/vocabulary/FSymbol.h"

#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"

namespace tarno {

namespace {
constexpr InternalName::InternalType F = InternalName::FunctionSym;
constexpr InternalName::InternalType Z = InternalName::StringValue;
}  // namespace

// Each predefined symbol is a constant expression, and constinit makes the compiler enforce that.
// A type outside 0 to 7 would reach reportNoSymbolType, which is not constexpr, so such a mistake
// here stops the build instead of being reported at run time. The keys must stay in step with the
// table entries that SymTab::initObjects creates.
constinit const FSymbol FSymbol::get(1, F, 0);
constinit const FSymbol FSymbol::url(2, F, 0);
constinit const FSymbol FSymbol::nilsym(3, F, 0);
// The arity takes part in comparison and equality, so a symbol with key 4 and arity 0 would not
// equal this one.
constinit const FSymbol FSymbol::cons(4, F, 2);
constinit const FSymbol FSymbol::parse(5, F, 0);
constinit const FSymbol FSymbol::parseUnary(6, F, 1);
constinit const FSymbol FSymbol::parseBinary(7, F, 2);
constinit const FSymbol FSymbol::parseTernary(8, F, 3);
constinit const FSymbol FSymbol::parseQuaternary(9, F, 5);
constinit const FSymbol FSymbol::references(10, F, 0);
constinit const FSymbol FSymbol::ordering(11, F, 0);
constinit const FSymbol FSymbol::xml(12, F, 0);
constinit const FSymbol FSymbol::sgml(13, F, 0);
constinit const FSymbol FSymbol::prolog(14, F, 0);
constinit const FSymbol FSymbol::dtd(15, F, 0);
constinit const FSymbol FSymbol::SGMLtag(16, F, 0);
constinit const FSymbol FSymbol::SGMLnode(17, F, 0);
constinit const FSymbol FSymbol::SGMLattr(18, F, 0);
constinit const FSymbol FSymbol::SGMLsubelem(19, F, 0);
constinit const FSymbol FSymbol::SGMLelemcontents(20, F, 0);
constinit const FSymbol FSymbol::SGMLcard(21, F, 0);
constinit const FSymbol FSymbol::SGMLattrtype(22, F, 0);
constinit const FSymbol FSymbol::StringType(23, F, 0);
constinit const FSymbol FSymbol::NumericType(24, F, 0);
constinit const FSymbol FSymbol::LiteralType(25, F, 0);
constinit const FSymbol FSymbol::ObjectType(26, F, 0);
// From here to attrSignatureSym the type is StringValue, so representsObject() is true for these
// nine symbols, while it is false for the function symbols around them.
constinit const FSymbol FSymbol::funcDataSym(27, Z, 0);
constinit const FSymbol FSymbol::setDataSym(28, Z, 0);
constinit const FSymbol FSymbol::funcSignatureSym(29, Z, 0);
constinit const FSymbol FSymbol::setSignatureSym(30, Z, 0);
constinit const FSymbol FSymbol::funcInheritSym(31, Z, 0);
constinit const FSymbol FSymbol::setInheritSym(32, Z, 0);
constinit const FSymbol FSymbol::attrDataSym(33, Z, 0);
constinit const FSymbol FSymbol::attrInheritSym(34, Z, 0);
constinit const FSymbol FSymbol::attrSignatureSym(35, Z, 0);
constinit const FSymbol FSymbol::selfSym(36, F, 0);
constinit const FSymbol FSymbol::rootSym(37, F, 0);
constinit const FSymbol FSymbol::textMethod(38, F, 0);

// Kept out of the constexpr constructor's constant path: a valid type never calls it, and a bad
// type met at run time is reported while construction carries on.
void FSymbol::reportNoSymbolType() { CentralErrorHandler.Report(SymTab::NoSymbolType); }


}  // namespace tarno
