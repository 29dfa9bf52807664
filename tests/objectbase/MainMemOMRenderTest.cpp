// Identifiers rendered as F-Logic text and texts mapped to identifiers.
#include "objectbase/ObjectBaseTestSupport.h"

namespace tarno {

using ObjectBaseRender = StoreTest;

TEST_F(ObjectBaseRender, NumbersAndFrameIdentifiers) {
  InternalName setName;
  om->addProperty(obj("o"), obj("m"), nullptr, 0, MtSet, obj("v"));
  om->getObjectFrame(obj("o"))->belongsTo(obj("m"), MtSet, 0, setName);
  struct Case {
    const char* what;
    InternalName x;
    int answer;
    const char* text;
  } cases[] = {
      {"negative integer", integer(-7), 1, "-7"},
      {"float with six digits", real(0.5f), 1, "#0.5"},
      {"float 2.5", real(2.5f), 1, "#2.5"},
      {"float that needs more than six digits to read back", real(1.0000001f), 1, "#1.0000001"},
      {"float whose six digits read back", real(0.1f), 1, "#0.1"},
      {"large float", real(3.0e10f), 1, "#3e+10"},
      {"set identifier", setName, 0, ""},
      {"parameter identifier", InternalName(1, InternalName::ParamFrameName, 2), 0, ""},
      {"unknown type", InternalName(1, static_cast<InternalName::InternalType>(11), 0), 0, ""},
      {"object without symbol", InternalName(999, InternalName::Object, 0), 1, ""},
      {"anonymous object", InternalName(998, InternalName::Object, -2), 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = "<";
    EXPECT_EQ(om->makeString(c.x, out, 1, 0), c.answer);
    EXPECT_EQ(out, std::string("<") + c.text);
  }
}

// With quoting a string becomes a literal that reads back to the same text;
// without it the stored text, quotes included, is written as it is.
TEST_F(ObjectBaseRender, StringsAndSymbols) {
  InternalName s = str("a\nb\"c\\d\te");
  EXPECT_EQ(text(s, 1), "\"a\\nb\\\"c\\\\d\\te\"");
  EXPECT_EQ(text(s, 0), "\"a\nb\"c\\d\te\"");
  EXPECT_EQ(text(str(""), 1), "\"\"");
  EXPECT_EQ(text(obj("paul")), "paul");
  EXPECT_EQ(text(pred("p", 2)), "p");
  EXPECT_EQ(text(sym("X", 0, InternalName::Variable)), "X");
}

TEST_F(ObjectBaseRender, ListsAndFunctionTerms) {
  InternalName a = obj("a"), b = obj("b"), c = obj("c"), t = obj("t");
  InternalName nil = InternalName::nilsym;
  auto cons = [&](InternalName head, InternalName tail) { return term("cons", {head, tail}); };
  // The list constructor must be the predefined cons symbol.
  ASSERT_EQ(sym("cons", 2), FSymbol::cons);
  struct Case {
    const char* what;
    InternalName x;
    const char* text;
  } cases[] = {
      {"empty list", nil, "[]"},
      {"proper list", cons(a, cons(b, cons(c, nil))), "[a,b,c]"},
      {"tail that is an object", cons(a, t), "[a|t]"},
      {"tail that is a number", cons(a, integer(1)), "[a|1]"},
      {"tail that is a string", cons(a, str("s")), "[a|\"s\"]"},
      {"tail that is a term", cons(a, term("f", {b})), "[a|f(b)]"},
      {"nested terms", term("f", {a, term("g", {b})}), "f(a,g(b))"},
      {"list inside a term", term("f", {cons(a, nil)}), "f([a])"},
      {"list of lists", cons(cons(a, nil), nil), "[[a]]"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(text(k.x), k.text);
  }
  // A method frame with arguments holding the same result is no term.
  InternalName fa = term("f", {a});
  om->addProperty(obj("o"), obj("m"), &b, 1, MtFunc, fa);
  EXPECT_EQ(text(fa), "f(a)");
  std::string out;
  EXPECT_EQ(om->printIdTerm(InternalName(997, InternalName::Object, 2), out, 1, 0), 0);
  EXPECT_EQ(out, "");
}

TEST_F(ObjectBaseRender, PathObjects) {
  InternalName paul = obj("paul"), father = obj("father"), salary = obj("salary"), y = integer(1999);
  InternalName dot, bang, withArgs, nested;
  om->addPath(paul, father, nullptr, 0, MtFunc, dot);
  om->addPath(paul, father, nullptr, 0, MtFuncInherit, bang);
  om->addPath(paul, salary, &y, 1, MtFunc, withArgs);
  om->addPath(dot, father, nullptr, 0, MtFunc, nested);
  struct Case {
    const char* what;
    InternalName x;
    int position;
    const char* text;
  } cases[] = {
      {"single step", dot, 0, "paul.father"},
      {"inheritable step", bang, 0, "paul!father"},
      {"step with an argument", withArgs, 0, "paul.salary@(1999)"},
      {"path on a path", nested, 0, "paul.father.father"},
      {"as the class of an isa fact", dot, 1, "(paul.father)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(text(c.x, 1, c.position), c.text);
  }
  // A path object its host no longer holds renders as its tag and key.
  om->getObjectFrame(paul)->clear();
  EXPECT_EQ(text(dot), dot.asString());
}

TEST_F(ObjectBaseRender, TextsToIdentifiers) {
  int names = om->giveNameTable().size();
  EXPECT_EQ(om->mapStrToObj("12", InternalName::FunctionSym), integer(12));
  EXPECT_EQ(om->mapStrToObj("#2.5", InternalName::FunctionSym), real(2.5f));
  EXPECT_EQ(om->giveNameTable().size(), names);
  InternalName abc = om->mapStrToObj("abc", InternalName::FunctionSym);
  EXPECT_EQ(abc.getType(), static_cast<unsigned>(InternalName::Object));
  EXPECT_EQ(om->mapStrToObj("abc", InternalName::FunctionSym), abc);
  EXPECT_EQ(om->giveNameTable().size(), names + 1);
  InternalName quoted = om->mapStrToObj("\"x y\"", InternalName::FunctionSym);
  EXPECT_EQ(quoted.getType(), static_cast<unsigned>(InternalName::StringValue));
  EXPECT_EQ(quoted, str("x y"));

  InternalName x = integer(5);
  EXPECT_EQ(om->getObjectOrPred("p", x, 2), 1);
  EXPECT_EQ(x, pred("p", 2));
  x = integer(5);
  EXPECT_EQ(om->getObjectOrPred("nobody", x, -1), 0);
  EXPECT_EQ(x, integer(5));
  EXPECT_EQ(om->getObjectOrPred("abc", x, -1), 1);
  EXPECT_EQ(x, abc);
}

// Names share their parts: a path that names the one before it twice doubles
// its text at every step. Such a name is written out in full up to the bound
// of one name's text, at the cost of its distinct parts and its length;
// beyond the bound the name is written as its identifier, at once, in any
// position, and so is a name that only contains such a name.
TEST_F(ObjectBaseRender, NamesWhoseTextDoublesAtEveryStep) {
  InternalName o = obj("o");
  std::vector<InternalName> paths = {o}, terms = {o};
  std::vector<std::string> expected = {"o"};
  for (int step = 1; step <= 130; ++step) {
    InternalName p;
    ASSERT_TRUE(om->addPath(paths.back(), paths.back(), nullptr, 0, MtFunc, p));
    paths.push_back(p);
    terms.push_back(term("f", {terms.back(), terms.back()}));
    // A method that is a path stands in parentheses.
    if (step <= 12) expected.push_back(step == 1 ? "o.o" : expected.back() + ".(" + expected.back() + ")");
  }
  EXPECT_TRUE(text(paths[12]) == expected[12]);
  EXPECT_TRUE(text(paths[12], 1, 1) == "(" + expected[12] + ")");
  EXPECT_TRUE(text(paths[12], 1, 2) == "|" + expected[12] + "]");
  EXPECT_EQ(text(terms[2]), "f(f(o,o),f(o,o))");

  InternalName paul = obj("paul"), wrapper;
  om->addPath(paul, paths[130], nullptr, 0, MtFunc, wrapper);
  InternalName list = term("cons", {terms[130], InternalName::nilsym});
  struct Case {
    const char* what;
    InternalName x;
    int position;
    std::string text;
  } cases[] = {
      {"path", paths[130], 0, paths[130].asString()},
      {"path as a class", paths[130], 1, paths[130].asString()},
      {"path as the tail of a list", paths[130], 2, "|" + paths[130].asString() + "]"},
      {"path with such a method", wrapper, 0, wrapper.asString()},
      {"function term", terms[130], 0, terms[130].asString()},
      {"list holding such a term", list, 0, list.asString()},
      {"one step beyond the bound", paths[19], 0, paths[19].asString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = "<";
    EXPECT_EQ(om->makeString(c.x, out, 1, c.position), 1);
    EXPECT_EQ(out, "<" + c.text);
  }
  // The bound belongs to one name: the next one starts afresh, and the
  // longest chain within the bound is written in full.
  EXPECT_EQ(text(paths[3]), expected[3]);
  EXPECT_EQ(text(paths[18]).size(), 3 * ((std::size_t{1} << 18) - 1));
}

// Constants count by their characters: one long string is written as it is,
// however long, but a name repeating it beyond the bound is written as its
// identifier.
TEST_F(ObjectBaseRender, NamesWithLongConstants) {
  const std::string content(MainMemOM::maxNameChars / 4, 'x');
  InternalName s = str(content), twice = term("f", {s, s}), fourTimes = term("f", {twice, twice});
  InternalName longer = str(content + content + content + content);
  EXPECT_EQ(text(longer, 0).size(), 4 * content.size() + 2);
  EXPECT_TRUE(text(twice, 0) == "f(\"" + content + "\",\"" + content + "\")");
  EXPECT_EQ(text(fourTimes, 0), fourTimes.asString());
}

}  // namespace tarno
