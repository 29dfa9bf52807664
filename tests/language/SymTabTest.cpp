// The symbol table: predefined symbols, lookups by name, type and arity,
// numbers, fresh symbols, the listing and copies.
#include <sstream>

#include "LanguageCoreFixture.h"

namespace tarno::langtest {
namespace {

using IT = InternalName;

// Checks the symbol table, which turns a name, type and arity into a numbered FSymbol and back
// into text. Most tests start from a table filled by initObjects, whose 38 predefined symbols make
// 39 the first free number; tests that need numbering from 1 make a bare SymTab. Numbers carry
// their value in the key and take no entry, while names and fresh symbols take the next one.
// Expected keys therefore depend on the order of calls within a test. Copies must give the same
// answers as their source and then go their own way.
class SymTabTest : public ::testing::Test {
 protected:
  SymTabTest() : table(new SymTab) { table->initObjects(); }
  ~SymTabTest() override { MemoryManager::release(table); }
  std::string listing(SymTab& t) {
    std::ostringstream out;
    t.display(out);
    return out.str();
  }
  // Released by the destructor, so a test that releases it early must store another live table
  // here.
  SymTab* table;
  // lastId reads "OK" as long as nothing was reported, which several tests use to show that a
  // lookup passed silently.
  ErrorWatch errors;
};

TEST_F(SymTabTest, PredefinedSymbolsAreTheFirst38EntriesInOrder) {
  struct Row {
    const FSymbol* symbol;
    const char* name;
  };
  // Position in this table is the expected number, so the order of the rows matters. "parse"
  // appears five times and is told apart by arity alone. The quotes around the arrows are part of
  // their names, since those are string values.
  const Row rows[] = {
      {&FSymbol::get, "get"},           {&FSymbol::url, "url"},
      {&FSymbol::nilsym, "nil"},        {&FSymbol::cons, "cons"},
      {&FSymbol::parse, "parse"},       {&FSymbol::parseUnary, "parse"},
      {&FSymbol::parseBinary, "parse"}, {&FSymbol::parseTernary, "parse"},
      {&FSymbol::parseQuaternary, "parse"}, {&FSymbol::references, "references"},
      {&FSymbol::ordering, "ordering"}, {&FSymbol::xml, "xml"},
      {&FSymbol::sgml, "sgml"},         {&FSymbol::prolog, "prolog"},
      {&FSymbol::dtd, "dtd"},           {&FSymbol::SGMLtag, "tag"},
      {&FSymbol::SGMLnode, "node"},     {&FSymbol::SGMLattr, "attribute"},
      {&FSymbol::SGMLsubelem, "subelement"}, {&FSymbol::SGMLelemcontents, "contents"},
      {&FSymbol::SGMLcard, "card"},     {&FSymbol::SGMLattrtype, "type"},
      {&FSymbol::StringType, "string"}, {&FSymbol::NumericType, "numeric"},
      {&FSymbol::LiteralType, "literal"}, {&FSymbol::ObjectType, "object"},
      {&FSymbol::funcDataSym, "\"->\""}, {&FSymbol::setDataSym, "\"->>\""},
      {&FSymbol::funcSignatureSym, "\"=>\""}, {&FSymbol::setSignatureSym, "\"=>>\""},
      {&FSymbol::funcInheritSym, "\"*->\""}, {&FSymbol::setInheritSym, "\"*->>\""},
      {&FSymbol::attrDataSym, "\"@->>\""}, {&FSymbol::attrInheritSym, "\"@*->>\""},
      {&FSymbol::attrSignatureSym, "\"@=>>\""}, {&FSymbol::selfSym, "self"},
      {&FSymbol::rootSym, "root"},      {&FSymbol::textMethod, "text()"},
  };
  // Checked before the loop, so that a missing or extra row is reported as such and not as a run
  // of wrong numbers.
  ASSERT_EQ(std::size(rows), 38u);
  int number = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.symbol->getKey(), number++);
    EXPECT_EQ(table->getName(*row.symbol), row.name);
    auto entry = table->findEntry(row.symbol->getKey());
    ASSERT_TRUE(entry);
    // Asking for a predefined name by its type and arity must find the existing entry and not add
    // one.
    EXPECT_EQ(table->getFSymbol(row.name, IT::InternalType(row.symbol->getType()), row.symbol->getArity()),
              *row.symbol);
  }
  // Takes five arguments; the entry is listed as "parse f 5".
  EXPECT_EQ(FSymbol::parseQuaternary.getArity(), 5);
  EXPECT_EQ(FSymbol::cons.getArity(), 2);
  EXPECT_EQ(FSymbol::funcDataSym.getType(), unsigned(IT::StringValue));
  // Getting 39 here also proves that none of the lookups in the loop entered anything.
  EXPECT_EQ(table->getFSymbol("first", IT::FunctionSym, 0).getKey(), 39);
  EXPECT_EQ(errors.lastId(), "OK");
}

TEST_F(SymTabTest, SymbolsOfNamesNumbersAndVariables) {
  struct Case {
    std::string name;
    IT::InternalType type;
    int arity;
    int key;  // 0: an entry number, not checked
    IT::InternalType wantType;
    int wantArity;
    std::string printed;
  };
  // An integer's key is its value: leading blanks and zeros and trailing text are dropped, and
  // values out of range stop at the limits of int. A float's key is the bit pattern of the 32-bit
  // value, 1069547520 or hex 3FC00000 for 1.5, and "#" may be missing in the input but is printed.
  // Numbers get arity -1. A leading underscore makes a don't-care variable whatever type was asked
  // for, as "_Y" shows.
  const Case cases[] = {
      {"007", IT::IntegerValue, 0, 7, IT::IntegerValue, -1, "7"},
      {"  -12abc", IT::IntegerValue, 0, -12, IT::IntegerValue, -1, "-12"},
      {"99999999999", IT::IntegerValue, 0, 2147483647, IT::IntegerValue, -1, "2147483647"},
      {"-99999999999", IT::IntegerValue, 0, -2147483647 - 1, IT::IntegerValue, -1, "-2147483648"},
      {"#1.5", IT::FloatValue, 0, 1069547520, IT::FloatValue, -1, "#1.5"},
      {"1.5", IT::FloatValue, 0, 1069547520, IT::FloatValue, -1, "#1.5"},
      // A float's name is the shortest text that reads back to the same value.
      {"#0.3333333333", IT::FloatValue, 0, 0, IT::FloatValue, -1, "#0.33333334"},
      {"#0.25", IT::FloatValue, 0, 0, IT::FloatValue, -1, "#0.25"},
      {"#2147483648", IT::FloatValue, 0, 0, IT::FloatValue, -1, "#2.1474836e+09"},
      {"1e10", IT::FloatValue, 0, 0, IT::FloatValue, -1, "#1e+10"},
      {"_X", IT::Variable, 0, 0, IT::DontCareVariable, 0, "_X"},
      {"_Y", IT::FunctionSym, 0, 0, IT::DontCareVariable, 0, "_Y"},
      {"\"text\"", IT::StringValue, 0, 0, IT::StringValue, 0, "\"text\""},
      {"Var", IT::Variable, 0, 0, IT::Variable, 0, "Var"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FSymbol s = table->getFSymbol(c.name, c.type, c.arity);
    if (c.key) {
      EXPECT_EQ(s.getKey(), c.key);
    }
    EXPECT_EQ(s.getType(), unsigned(c.wantType));
    EXPECT_EQ(s.getArity(), c.wantArity);
    EXPECT_EQ(table->getName(s), c.printed);
    EXPECT_EQ(table->getFSymbol(c.name, c.type, c.arity), s) << "asked twice, the same symbol";
  }
  // Numbers are never entered.
  EXPECT_EQ(table->giveNextEntry(), 39 + 4);
}

TEST_F(SymTabTest, LoneUnderscoreIsAFreshAnonymousVariableEachTime) {
  FSymbol a = table->getFSymbol("_", IT::Variable, 0);
  FSymbol b = table->getFSymbol("_", IT::Variable, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.getType(), unsigned(IT::DontCareVariable));
  // The name is made from the entry's number, so each underscore gets a name no other one has.
  EXPECT_EQ(table->getName(a), "_#39");
  EXPECT_EQ(table->getName(b), "_#40");
  EXPECT_TRUE(table->isDontCare(a));
}

TEST_F(SymTabTest, SameNameWithTwoAritiesIsTwoSymbols) {
  FSymbol p1 = table->getFSymbol("p", IT::PredicateSym, 1);
  FSymbol p2 = table->getFSymbol("p", IT::PredicateSym, 2);
  EXPECT_NE(p1.getKey(), p2.getKey());
  EXPECT_EQ(table->getName(p1), "p");
  // The number alone does not identify a symbol: entry 39 has arity 1, so asking for it with arity
  // 2 finds nothing and gives the text "NULL".
  EXPECT_EQ(table->getName(FSymbol(p1.getKey(), IT::PredicateSym, 2)), "NULL");
  EXPECT_EQ(errors.lastId(), "OK") << "the symbol form of getName reports nothing";
  EXPECT_EQ(table->getName(InternalName(p1.getKey(), IT::PredicateSym, 2)), "NULL");
  // The same question through an InternalName gives the same text but does report an error.
  EXPECT_EQ(errors.lastId(), "SymbolNotFound");
}

TEST_F(SymTabTest, ArityProblemsAreReported) {
  FSymbol s = table->getFSymbol("\"s\"", IT::StringValue, 3);
  EXPECT_EQ(errors.lastId(), "ArityNotZero");
  // The wrong arity 3 is reported and replaced by 0, so the next lookup with 0 finds this very
  // entry.
  EXPECT_EQ(s.getArity(), 0);
  EXPECT_EQ(table->getFSymbol("\"s\"", IT::StringValue, 0), s);
  errors.reset();
  table->getFSymbol("q", IT::PredicateSym, -1);
  EXPECT_EQ(errors.lastId(), "NegativeArity");
  errors.reset();
  // The constructor itself checks the type and reports that Object is not a symbol type; no table
  // is involved.
  FSymbol object(5, IT::Object, 0);
  EXPECT_EQ(errors.lastId(), "NoSymbolType");
  EXPECT_EQ(object.getKey(), 5) << "built all the same";
}

TEST_F(SymTabTest, FreshSymbolsAreNumberedLikeTheirEntries) {
  struct Case {
    std::string suffix;
    IT::InternalType type;
    int arity;
    std::string name;
  };
  // Variables are named "X" or "_#" plus their number. Functions and predicates get a letter, the
  // arity, an underscore and the number, so the third entry made here, a predicate of arity 2, is
  // "p2_41"; a suffix follows after another underscore.
  const Case cases[] = {
      {"", IT::Variable, 0, "X39"},     {"", IT::DontCareVariable, 0, "_#40"},
      {"", IT::PredicateSym, 2, "p2_41"}, {"", IT::FunctionSym, 0, "f0_42"},
      {"delta", IT::PredicateSym, 1, "p1_43_delta"},
  };
  for (const Case& c : cases) {
    FSymbol s = table->createNewSymbol(c.suffix, c.type, c.arity);
    EXPECT_EQ(table->getName(s), c.name);
    EXPECT_EQ(s.getKey(), table->giveNextEntry() - 1);
  }
  errors.reset();
  // A string cannot be a fresh symbol, so the error is reported and a function symbol is made
  // instead. It is number 44 because the five cases took 39 to 43.
  FSymbol wrong = table->createNewSymbol(IT::StringValue, 0);
  EXPECT_EQ(errors.lastId(), "WrongSymbolType");
  EXPECT_EQ(table->getName(wrong), "f0_44");
  EXPECT_EQ(wrong.getType(), unsigned(IT::FunctionSym));
}

TEST_F(SymTabTest, FreshNameSkipsAWrittenNameThatClashes) {
  Held<SymTab> fresh(new SymTab);
  fresh->getFSymbol("X2", IT::Variable, 0);  // entry 1, named like entry 2 would be
  FSymbol s = fresh->createNewSymbol(IT::Variable, 0);
  // Entry 2 would be called X2, but that name is taken, so the number in the name moves on to 3
  // while the key stays 2. The two numbers need not agree.
  EXPECT_EQ(fresh->getName(s), "X3");
  EXPECT_EQ(s.getKey(), 2);
}

// Fresh function and predicate symbols are named after their numbers: their
// names find them, list and copy as written names do, and no other name does.
TEST_F(SymTabTest, FreshSymbolsAreFoundByTheirNamesAndNoOtherName) {
  const FSymbol f = table->createNewSymbol(IT::FunctionSym, 0);
  const FSymbol p = table->createNewSymbol(IT::PredicateSym, 2);
  ASSERT_EQ(table->getName(f), "f0_39");
  ASSERT_EQ(table->getName(p), "p2_40");
  struct Case {
    const char* name;
    IT::InternalType type;
    int arity;
    int key;  // 0: a new entry
  };
  // The first two names match in every part. Each of the others misses by one detail and must
  // become a new entry: an arity that entry 39 does not have, a leading zero, a number or type
  // belonging to the other symbol, trailing text, no digits, or a number too large for int.
  const Case cases[] = {
      {"f0_39", IT::FunctionSym, 0, 39}, {"p2_40", IT::PredicateSym, 2, 40}, {"f1_39", IT::FunctionSym, 1, 0},
      {"f0_039", IT::FunctionSym, 0, 0}, {"f0_40", IT::FunctionSym, 0, 0},  {"p2_40", IT::FunctionSym, 2, 0},
      {"f0_39x", IT::FunctionSym, 0, 0}, {"f0_", IT::FunctionSym, 0, 0},    {"f0_99999999999", IT::FunctionSym, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copied before this pass changes the table, so both start with the same next number and must
    // give the same results.
    Held<SymTab> copy(new SymTab(*table));
    for (SymTab* t : {table, copy.get()}) {
      // Read anew for each table and case, since every case with key 0 adds two entries.
      const int next = t->giveNextEntry();
      const FSymbol found = t->getFSymbol(c.name, c.type, c.arity);
      EXPECT_EQ(found.getKey(), c.key ? c.key : next);
      EXPECT_EQ(t->getName(found), c.name);
      if (!c.key) {
        // A written name is a name like any other from now on.
        EXPECT_EQ(t->getFSymbol(c.name, c.type, c.arity).getKey(), next);
        // The written name takes one number and the fresh symbol the one after it, even when the
        // written name looks generated.
        EXPECT_EQ(t->createNewSymbol(c.type, c.arity).getKey(), next + 1);
      }
    }
  }
  const std::string text = listing(*table);
  EXPECT_NE(text.find("\n39 : f0_39 f 0\n"), std::string::npos);
  // This is the only predicate entered, and predicates are listed first, so the line opens the
  // text and has no line break before it.
  EXPECT_NE(text.find("40 : p2_40 pr 2\n"), std::string::npos);

  // A written name that a fresh symbol would take moves it on to the next
  // number, whose name it then keeps.
  Held<SymTab> fresh(new SymTab);
  fresh->getFSymbol("f0_2", IT::FunctionSym, 0);
  const FSymbol moved = fresh->createNewSymbol(IT::FunctionSym, 0);
  EXPECT_EQ(moved.getKey(), 2);
  EXPECT_EQ(fresh->getName(moved), "f0_3");
  // The name says 3 but the entry is 2, so a lookup cannot simply read the number out of the name.
  EXPECT_EQ(fresh->getFSymbol("f0_3", IT::FunctionSym, 0).getKey(), 2);
  EXPECT_EQ(fresh->getFSymbol("f0_2", IT::FunctionSym, 0).getKey(), 1);
}

TEST_F(SymTabTest, ListingIsInEntryOrderAndCopiesAreIndependent) {
  table->getFSymbol("p", IT::PredicateSym, 2);
  std::string text = listing(*table);
  EXPECT_EQ(text.rfind("39 : p pr 2\n", 0), 0u) << "predicates (type 0) come first";
  EXPECT_NE(text.find("\n5 : parse f 0\n14 : prolog f 0\n"), std::string::npos);
  // Within one type the arity sorts before the name, and the name before the number: cons, entry
  // 4, stands after the unary parse but before the binary one.
  EXPECT_NE(text.find("\n6 : parse f 1\n4 : cons f 2\n7 : parse f 2\n8 : parse f 3\n9 : parse f 5\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n27 : \"->\" z 0\n"), std::string::npos);
  // The closing line "NextEntry : 40" with its line break is 15 characters long.
  EXPECT_EQ(text.substr(text.size() - 15), "NextEntry : 40\n");

  auto* copy = new SymTab(*table);
  // The source is released first, so what follows shows that the copy holds everything it needs.
  // The copy then becomes the fixture's table and is released by the destructor.
  MemoryManager::release(table);
  table = copy;
  EXPECT_EQ(listing(*copy), text);
  EXPECT_EQ(copy->getName(FSymbol(39, IT::PredicateSym, 2)), "p");
  // Numbering goes on where the source stood after its one added entry.
  EXPECT_EQ(copy->createNewSymbol(IT::Variable, 0).getKey(), 40);

  Held<SymTab> assigned(new SymTab);
  *assigned.get() = *copy;
  EXPECT_EQ(assigned->getName(FSymbol(39, IT::PredicateSym, 2)), "p");
  assigned->clear();
  // Clearing drops the added names but numbering resumes at 39, not at 1, so the numbers of the
  // predefined symbols stay reserved.
  EXPECT_EQ(assigned->giveNextEntry(), 39);
  EXPECT_EQ(assigned->getName(FSymbol(39, IT::PredicateSym, 2)), "NULL");
}

TEST(SymTabEntryTest, OrderIsTypeThenArityThenName) {
  struct Case {
    SymTabEntry a, b;
    int want;
  };
  // Type outweighs arity and arity outweighs name: predicate p with arity 2 comes before function
  // a with arity 0, and function b with arity 0 before function a with arity 1.
  const Case cases[] = {
      {{"p", IT::PredicateSym, 2}, {"a", IT::FunctionSym, 0}, -1},
      {{"b", IT::FunctionSym, 0}, {"a", IT::FunctionSym, 1}, -1},
      {{"b", IT::FunctionSym, 1}, {"a", IT::FunctionSym, 1}, 1},
      {{"a", IT::FunctionSym, 1}, {"a", IT::FunctionSym, 1}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.comp(c.b), c.want);
    EXPECT_EQ(c.b.comp(c.a), -c.want);
    // The operators must agree with comp; each case checks them against the same expected sign.
    EXPECT_EQ(c.a < c.b, c.want == -1);
    EXPECT_EQ(c.a >= c.b, c.want >= 0);
    EXPECT_EQ(c.a == c.b, c.want == 0);
  }
  std::ostringstream out;
  out << SymTabEntry("\"->\"", IT::StringValue, 0);
  // The entry prints its name, a short type code and its arity; the listing puts the number in
  // front of this.
  EXPECT_EQ(out.str(), "\"->\" z 0");
}

// Enough names to make the name index grow several times: every name keeps
// its number, is found again, and a copy and a cleared table agree.
TEST_F(SymTabTest, ManyNamesKeepTheirNumbersThroughGrowthCopyAndClear) {
  std::vector<FSymbol> entered;
  for (int i = 0; i < 3000; ++i) {
    // Arities run through 0, 1 and 2, so names are indexed together with varying arities while the
    // keys still rise by one from 39.
    entered.push_back(table->getFSymbol("n" + std::to_string(i), IT::FunctionSym, i % 3));
    EXPECT_EQ(entered.back().getKey(), 39 + i);
  }
  Held<SymTab> copy(new SymTab(*table));
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "n" + std::to_string(i);
    EXPECT_EQ(table->getFSymbol(name, IT::FunctionSym, i % 3), entered[i]);
    EXPECT_EQ(copy->getFSymbol(name, IT::FunctionSym, i % 3), entered[i]);
    EXPECT_EQ(copy->getName(entered[i]), name);
    // An arity one too high must fail for each entry, also after the index has grown.
    EXPECT_EQ(table->getName(FSymbol(entered[i].getKey(), IT::FunctionSym, i % 3 + 1)), "NULL");
  }
  EXPECT_EQ(listing(*copy.get()), listing(*table));
  table->clear();
  EXPECT_EQ(table->getName(entered[0]), "NULL");
  EXPECT_FALSE(table->findEntry(entered[0].getKey()));
  // After clear the name is entered anew and takes the first free number, where it had 3038
  // before. Its arity is 2, as 2999 divided by 3 leaves 2.
  EXPECT_EQ(table->getFSymbol("n2999", IT::FunctionSym, 2).getKey(), 39);
  // Clearing the source must not reach the copy, which still has its 3000 names and continues at
  // 3039.
  EXPECT_EQ(copy->getFSymbol("fresh", IT::FunctionSym, 0).getKey(), 39 + 3000);
  EXPECT_EQ(errors.lastId(), "OK");
}

// Names are kept as their bytes with their length: empty, with a zero byte,
// at the lengths where the stored length needs another byte, and longer than
// a block of the name store. Past ten thousand entries the entries fill
// blocks of fixed size; every name still reads back, in the table and in a
// copy, and the listing orders names by their bytes.
TEST_F(SymTabTest, NamesOfAnyLengthReadBackThroughGrowthAndCopy) {
  // The length 3 is given explicitly because a plain literal would end at the zero byte. 127 and
  // 16383 are the largest lengths that fit in 7 and 14 bits, so each is paired with the next
  // length above it.
  std::vector<std::string> names = {"", std::string("a\0b", 3), std::string(127, 'x'), std::string(128, 'x'),
                                    std::string(16383, 'y'), std::string(16384, 'y'), std::string(70000, 'z')};
  for (int i = 0; names.size() < 10000; ++i) names.push_back("m" + std::to_string(i));
  std::vector<FSymbol> entered;
  for (const std::string& name : names) entered.push_back(table->getFSymbol(name, IT::FunctionSym, 1));
  Held<SymTab> copy(new SymTab(*table));
  for (std::size_t i = 0; i < names.size(); ++i) {
    // All names differ, so key and position in the list run in step from 39.
    EXPECT_EQ(entered[i].getKey(), 39 + static_cast<int>(i));
    EXPECT_EQ(table->getName(entered[i]), names[i]);
    EXPECT_EQ(copy->getName(entered[i]), names[i]);
    EXPECT_EQ(copy->getFSymbol(names[i], IT::FunctionSym, 1), entered[i]);
  }
  EXPECT_FALSE(table->findEntry(std::string("a"), IT::FunctionSym, 1)) << "a prefix of a name is another name";
  EXPECT_TRUE(table->findEntry(std::string("a\0b", 3), IT::FunctionSym, 1));
  // The 10000 names took 39 to 10038, which makes this the first number not in use.
  EXPECT_FALSE(table->findEntry(39 + 10000));
  const std::string text = listing(*copy.get());
  EXPECT_EQ(text, listing(*table));
  // The two blanks after the colon enclose the empty name. The entry with the zero byte starts
  // with "a" and therefore comes next, well before the run of x.
  EXPECT_LT(text.find("\n39 :  f 1\n40 : a"), text.find("\n41 : xxx")) << "the empty name first, then by bytes";
  EXPECT_EQ(errors.lastId(), "OK");
}

TEST(SymTabObjectTest, ShellFace) {
  Held<SymTab> table(new SymTab);
  Printout printout;
  printout.out() << *table.get();
  // Streaming the table gives its shell name, not the listing, which has to be asked for through
  // display.
  EXPECT_EQ(printout.text(), "aSymTab");
  EXPECT_TRUE(table->isA("SymTab"));
  EXPECT_TRUE(table->isA("FLSysObject"));
  EXPECT_FALSE(table->isA("FProgram"));
}

}  // namespace
}  // namespace tarno::langtest
