// The table of counted keys: identifiers filed in the slot of their key and
// those filed beside it (a negative key, a key far beyond the slots, a second
// identifier with a key already taken) answer alike, also after reassigning.
#include "objectbase/CountedKeyTable.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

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

// Entries removed from the slots and from beside them are gone, the others
// stay, and a walk visits each entry left once with its own identifier.
TEST(CountedKeyTable, RemovesAndVisitsWhereverAnIdentifierIsFiled) {
  CountedKeyTable<InternalName, int> table;
  std::map<InternalName, int, decltype(&less)> model(&less);
  std::vector<InternalName> names;
  for (int key = 101; key <= 5200; key += 3) names.emplace_back(key, IT::Object, 0);
  for (int key = 101; key <= 5200; key += 9) names.emplace_back(key, IT::IntegerValue, 0);
  for (InternalName name : {InternalName(-7, IT::Object, 0), InternalName(2000000000, IT::IntegerValue, 0),
                            InternalName(104, IT::Object, 2), InternalName(107, IT::Object, 0)}) {
    name.makeAnnotatedLiteral();
    names.push_back(name);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_TRUE(table.insert(names[i], static_cast<int>(i)));
    model[names[i]] = static_cast<int>(i);
  }
  for (std::size_t i = 0; i < names.size(); i += 2) {
    EXPECT_TRUE(table.del(names[i]));
    EXPECT_FALSE(table.del(names[i]));
    EXPECT_FALSE(table.defined(names[i]));
    model.erase(names[i]);
  }
  EXPECT_FALSE(table.del(InternalName(5201, IT::Object, 0)));
  EXPECT_EQ(table.size(), static_cast<int>(model.size()));

  std::map<InternalName, int, decltype(&less)> visited(&less);
  table.forEach([&](const InternalName& name, int& value) {
    EXPECT_TRUE(visited.emplace(name, value).second) << name.getKey();
    value = -value;
  });
  EXPECT_EQ(visited, model);
  for (const auto& [name, value] : model) EXPECT_EQ(*table.lookup(name), -value) << name.getKey();
  // A slot freed by a removal takes an identifier again.
  EXPECT_TRUE(table.insert(names[0], 1));
  EXPECT_EQ(*table.lookup(names[0]), 1);
}

}  // namespace
}  // namespace tarno
