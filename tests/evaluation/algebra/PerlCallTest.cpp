// The "perl" built-in as the predicate operator runs it: inputs into @in as
// data, the code evaluated once per call, @out read back in groups of the
// output count, each value becoming an integer, a float or a string by its
// text, bound outputs filtering, and the interpreter's state kept between
// calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/OMAccess.h"
#include "access/perl/wPerl.h"
#include "evaluation/algebra/AlgebraTestSupport.h"
#include "evaluation/algebra/Pred.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"

namespace tarno {
namespace {

using Lines = std::vector<std::string>;

class PerlCallTest : public ::testing::Test {
 protected:
  PerlCallTest() {
    auto* store = new MainMemOM();
    access = new OMAccess(store);
    MemoryManager::release(store);
  }
  ~PerlCallTest() override { MemoryManager::release(access); }

  InternalName str(const std::string& content) {
    return access->mapStrToObj("\"" + content + "\"", InternalName::StringValue);
  }
  InternalName object(const std::string& name) {
    InternalName x;
    access->addObject(access->getSymTab()->getFSymbol(name, InternalName::FunctionSym, 0), x);
    return x;
  }
  static InternalName floating(float value) { return InternalName(value, InternalName::FloatValue, 0); }
  std::string text(const InternalName& x) {
    std::string t;
    access->makeString(x, t, 0, 0);
    return t;
  }
  // perl(code, inputs, outputs): the output columns of every row, joined by
  // blanks; "null" when the call answers no iterator.
  Lines call(const InternalName& code, const Row& inputs, const Row& outputs) {
    Row arguments{code};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    arguments.insert(arguments.end(), outputs.begin(), outputs.end());
    int k = 1 + static_cast<int>(inputs.size());
    int arity = static_cast<int>(arguments.size());
    Iterator* rows = Pred::handlePerl(*access, arguments.data(), arity, k);
    if (!rows) return {"null"};
    Lines out;
    for (int more = rows->first(); more; more = rows->next()) {
      EXPECT_EQ(rows->width(), arity);
      for (int i = 1; i <= k; ++i) EXPECT_EQ(rows->atColumn(i), arguments[i - 1]);
      std::string line;
      for (int i = k + 1; i <= arity; ++i) {
        if (i > k + 1) line += ' ';
        line += text(rows->atColumn(i));
      }
      out.push_back(line);
    }
    MemoryManager::release(rows);
    return out;
  }
  Lines call(const std::string& code, const Row& inputs, const Row& outputs) { return call(str(code), inputs, outputs); }

  const InternalName nil = InternalName::nilsym;
  const InternalName X = InternalName::UndefinedObject;
  OMAccess* access;
};

TEST_F(PerlCallTest, RowsFromGroupsOfOut) {
  EXPECT_EQ(call("push @out, $in[0] + 1;", {num(41)}, {X}), Lines{"42"});
  EXPECT_EQ(call("push @out, 1, 2, 3, 4;", {nil}, {X, X}), (Lines{"1 2", "3 4"}));
  EXPECT_EQ(call("push @out, 1, 2, 3;", {nil}, {X, X}), Lines{"1 2"});
  EXPECT_EQ(call("push @out, 1, 2, 1, 2;", {nil}, {X, X}), Lines{"1 2"});
  EXPECT_EQ(call("push @out, 1, 2, 3, 2;", {nil}, {X, num(2)}), (Lines{"1 2", "3 2"}));
  EXPECT_EQ(call("push @out, 1, 2, 3, 4;", {nil}, {num(3), X}), Lines{"3 4"});
  EXPECT_EQ(call("push @out, 'a';", {nil}, {str("a")}), Lines{"\"a\""});
  EXPECT_EQ(call("push @out, 'a';", {nil}, {str("b")}), Lines{});
  EXPECT_EQ(call("1;", {nil}, {X}), Lines{});
}

TEST_F(PerlCallTest, ValuesBecomeIdentifiersByTheirText) {
  struct Case {
    const char* value;  // a Perl expression
    const char* identifier;
  } cases[] = {
      {"42", "42"},
      {"-7", "-7"},
      {"3.0", "3"},
      {"-2**31", "-2147483648"},
      {"2**31", "\"2147483648\""},
      {"1e10", "\"10000000000\""},
      {"2.5", "#2.5"},
      {"0.1 + 0.2", "#0.3"},
      {"1/3", "\"0.333333333333333\""},
      {"'007'", "\"007\""},
      {"'+1'", "\"+1\""},
      {"'3.0'", "\"3.0\""},
      {"' 4'", "\" 4\""},
      {"''", "\"\""},
      {"undef", "\"\""},
      {"9**9**9", "\"Inf\""},
      {"'nan'", "\"nan\""},
      {"q{he said \"hi\"}", "\"he said \"hi\"\""},
      {"'\"'", "\"\"\""},
      {"q{\"a\"}", "\"\"a\"\""},
  };
  for (const Case& c : cases) {
    std::string code = "push @out, " + std::string(c.value) + ";";
    EXPECT_EQ(call(code, {nil}, {X}), Lines{c.identifier}) << c.value;
  }
}

TEST_F(PerlCallTest, InputsArriveAsData) {
  std::string code = "push @out, join('|', @in), scalar(@in), $in[1] + $in[2];";
  EXPECT_EQ(call(code, {num(7), floating(2.5f), floating(0.1f), str("a\"$b@c{}"), object("paul"), nil}, {X, X, X}),
            (Lines{"\"7|2.5|0.1|a\"$b@c{}|paul\" 5 #2.6"}));
  // @in is emptied before each call; nil inputs are skipped.
  EXPECT_EQ(call("push @out, scalar(@in);", {nil}, {X}), Lines{"0"});
  EXPECT_EQ(call("push @out, '@in';", {num(1), num(2)}, {X}), Lines{"\"@in\""});
}

TEST_F(PerlCallTest, EmptyOutputListsAndOddCalls) {
  // The empty output list: the code runs once and the call holds once.
  EXPECT_EQ(call("$ran_once++; push @out, 1;", {nil}, {nil}), Lines{"[]"});
  EXPECT_EQ(call("push @out, $ran_once;", {nil}, {X}), Lines{"1"});
  // No output argument at all acts the same.
  Row codeOnly{str("$ran_once++;"), nil};
  Iterator* rows = Pred::handlePerl(*access, codeOnly.data(), 2, 2);
  ASSERT_NE(rows, nullptr);
  EXPECT_TRUE(rows->first());
  EXPECT_FALSE(rows->next());
  MemoryManager::release(rows);
  EXPECT_EQ(call("push @out, $ran_once;", {nil}, {X}), Lines{"2"});
  // Code that is not a string runs nothing and yields nothing; @out is
  // still emptied.
  EXPECT_EQ(call(object("code"), {nil}, {nil}), Lines{});
  EXPECT_EQ(call(num(3), {nil}, {X}), Lines{});
  EXPECT_EQ(call("push @out, $ran_once;", {nil}, {X}), Lines{"2"});
}

TEST_F(PerlCallTest, StatePersistsAcrossCalls) {
  EXPECT_EQ(call("$n++; push @out, $n;", {nil}, {X}), Lines{"1"});
  EXPECT_EQ(call("$n++; push @out, $n;", {nil}, {X}), Lines{"2"});
  EXPECT_EQ(call("push @out, $n * 10;", {nil}, {X}), Lines{"20"});
}

TEST_F(PerlCallTest, ErrorsAreReportedAndTheCallGoesOn) {
  ::testing::internal::CaptureStderr();
  Lines failed = call("1+", {nil}, {X});
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(failed, Lines{});
  EXPECT_EQ(errors.rfind("eval '1+' failed: syntax error", 0), 0u) << errors;

  ::testing::internal::CaptureStderr();
  Lines partial = call("push @out, 5; die qq{stop\\n}; push @out, 6;", {nil}, {X});
  errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(partial, Lines{"5"});
  EXPECT_NE(errors.find("failed: stop"), std::string::npos) << errors;

  // Objects come back as their text; one whose text dies comes back empty.
  EXPECT_EQ(call("package Named; use overload q{\"\"} => sub { 'named' }; package main;"
                 "push @out, bless({}, 'Named');", {nil}, {X}),
            Lines{"\"named\""});
  EXPECT_EQ(call("package Mute; use overload q{\"\"} => sub { die qq{no text\\n} }; package main;"
                 "push @out, bless({}, 'Mute'), 7;", {nil}, {X, X}),
            Lines{"\"\" 7"});
  Lines reference = call("push @out, [1];", {nil}, {X});
  ASSERT_EQ(reference.size(), 1u);
  EXPECT_EQ(reference[0].rfind("\"ARRAY(0x", 0), 0u) << reference[0];

  ::testing::internal::CaptureStderr();
  Lines exited = call("push @out, 1; exit 3;", {nil}, {X});
  errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(exited, Lines{"1"});
  EXPECT_NE(errors.find("exit(3) is not allowed in embedded code"), std::string::npos) << errors;
}

TEST_F(PerlCallTest, TiedInAndOutAreFilledAndReadUnderTheTrap) {
  // Two array classes: one that reads as two values, one whose every
  // array method dies.
  wPerl* perl = Pred::perl();
  ASSERT_NE(perl, nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(perl->eval("package Two; sub TIEARRAY { bless [] } sub FETCHSIZE { 2 } sub FETCH { qq{v$_[1]} }"
                         " sub CLEAR {} sub EXTEND {} package Dying; sub TIEARRAY { bless [] }"
                         " *{'Dying::' . $_} = sub { die qq{dead\\n} }"
                         " for qw(FETCHSIZE FETCH STORE STORESIZE CLEAR EXTEND PUSH);"
                         " package DyingScalar; sub TIESCALAR { bless [] } sub FETCH { die qq{dead\\n} } sub STORE {}"
                         " package main; 1;")
                  .is_true());
  EXPECT_EQ(call("tie @out, 'Two';", {nil}, {X}), (Lines{"\"v0\"", "\"v1\""}));
  perl->eval("untie @out;");
  // Reading, emptying or filling through the dying class gives no rows, and
  // the process goes on.
  EXPECT_EQ(call("tie @out, 'Dying'; push @out, 1;", {nil}, {X}), Lines{});
  EXPECT_EQ(call("1;", {nil}, {X}), Lines{});
  perl->eval("untie @out;");
  EXPECT_EQ(call("push @out, 1, 2; tie $out[0], 'DyingScalar';", {nil}, {X}), Lines{});
  EXPECT_EQ(call("tie @in, 'Dying'; push @out, 1;", {nil}, {X}), Lines{"1"});
  EXPECT_EQ(call("push @out, 2;", {num(1)}, {X}), Lines{});
  perl->eval("untie @in;");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(call("push @out, $in[0] + 1;", {num(1)}, {X}), Lines{"2"});
}

}  // namespace
}  // namespace tarno
