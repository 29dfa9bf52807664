// The table of counted keys: identifiers filed in the slot of their key and
// those filed beside it (a negative key, a key far beyond the slots, a second
// identifier with a key already taken) answer alike, also after reassigning.
#include "objectbase/CountedKeyTable.h"

#include <gtest/gtest.h>

#include <map>

#include "language/vocabulary/FSymbol.h"

namespace tarno {
namespace {

using IT = InternalName;

bool less(const InternalName& a, const InternalName& b) { return a.comp(b) < 0; }

TEST(CountedKeyTable, AnswersAsAMapWhereverAnIdentifierIsFiled) {
  CountedKeyTable<FSymbol, InternalName> table;
  std::map<InternalName, InternalName, decltype(&less)> model(&less);
  auto file = [&](const FSymbol& symbol, int value) {
    const InternalName object(value, IT::Object, 0);
    EXPECT_EQ(table.insert(symbol, object), model.emplace(symbol, object).second) << symbol.getKey();
  };
  // Counted keys, then identifiers sharing a key with a filed one, negative
  // keys and keys far out, each also filed twice.
  for (int key = 1; key <= 10000; ++key) file(FSymbol(key, IT::FunctionSym, 0), key);
  for (int key = 1; key <= 10000; key += 7) file(FSymbol(key, IT::IntegerValue, -1), -key);
  file(FSymbol(-5, IT::IntegerValue, -1), 5);
  file(FSymbol(2000000000, IT::IntegerValue, -1), 6);
  file(FSymbol(3, IT::FunctionSym, 0), 99);
  file(FSymbol(-5, IT::IntegerValue, -1), 99);
  FSymbol annotated(4, IT::FunctionSym, 0);
  annotated.makeAnnotatedLiteral();
  file(annotated, 7);

  // Reassigned in the slots and beside them.
  for (const FSymbol& symbol : {FSymbol(8, IT::FunctionSym, 0), FSymbol(8, IT::IntegerValue, -1),
                                FSymbol(2000000000, IT::IntegerValue, -1)}) {
    table.assign(symbol, InternalName(1234, IT::StringValue, 0));
    model[symbol] = InternalName(1234, IT::StringValue, 0);
  }
  table.assign(FSymbol(20001, IT::FunctionSym, 0), InternalName(1, IT::Object, 0));
  model[FSymbol(20001, IT::FunctionSym, 0)] = InternalName(1, IT::Object, 0);

  EXPECT_EQ(table.size(), static_cast<int>(model.size()));
  for (const auto& [symbol, object] : model) {
    const InternalName* filed = table.lookup(FSymbol(symbol.getKey(), IT::InternalType(symbol.getType()),
                                                     symbol.getArity()));
    if (symbol.isAnnotatedLiteral()) continue;
    ASSERT_NE(filed, nullptr) << symbol.getKey();
    EXPECT_EQ(*filed, object) << symbol.getKey();
  }
  EXPECT_EQ(*table.lookup(annotated), InternalName(7, IT::Object, 0));
  for (const FSymbol& absent : {FSymbol(10001, IT::FunctionSym, 0), FSymbol(2, IT::IntegerValue, -1),
                                FSymbol(1, IT::FunctionSym, 1), FSymbol(-6, IT::IntegerValue, -1),
                                FSymbol(5, IT::PredicateSym, 0)})
    EXPECT_FALSE(table.defined(absent)) << absent.getKey();

  table.clear();
  EXPECT_TRUE(table.empty());
  EXPECT_FALSE(table.defined(FSymbol(1, IT::FunctionSym, 0)));
  EXPECT_TRUE(table.insert(FSymbol(1, IT::FunctionSym, 0), InternalName(2, IT::Object, 0)));
  EXPECT_EQ(table.size(), 1);
}

}  // namespace
}  // namespace tarno
