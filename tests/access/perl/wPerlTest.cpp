// The embedded interpreter: construction, eval and its failure line, use,
// variable lookups, and the hardening around user code (a die in a glue sub,
// exit, signal handlers, output order).
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "access/perl/wPerl.h"
#include "access/perl/wPerlArray.h"
#include "access/perl/wPerlHash.h"
#include "access/perl/wPerlScalar.h"

namespace tarno {
namespace {

// Runs small pieces of Perl in the interpreter embedded in the process and checks the values, the
// error lines and what is left of the process state. wPerl::run() hands out the one running
// interpreter, which the tests share, so variables and loaded modules outlive a test and the names
// used here should stay distinct. Code goes in through eval, and results come back as wPerlScalar
// values. A failure shows as an empty value and a line on standard error, which evalErrors
// captures. Some tests build further interpreters beside the running one.
class PerlTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(wPerl::run(), nullptr); }
  wPerl& perl() { return *wPerl::run(); }
  // Runs code and returns what it wrote to standard error.
  std::string evalErrors(const char* code, wPerlScalar* result = nullptr) {
    ::testing::internal::CaptureStderr();
    wPerlScalar value = perl().eval(code);
    std::string errors = ::testing::internal::GetCapturedStderr();
    if (result) *result = value;
    return errors;
  }
};

TEST_F(PerlTest, OneRunningInterpreterBuiltOnce) {
  wPerl* first = wPerl::run();
  EXPECT_EQ(wPerl::run(), first);
  EXPECT_EQ(wPerl::running_interpreter, first);
  EXPECT_TRUE(first->ready());
  {
    wPerl second;
    EXPECT_TRUE(second.ready());
    // Building another interpreter does not replace the running one, so run() goes on answering
    // the first.
    EXPECT_EQ(wPerl::running_interpreter, first);
  }
  // Destroying the second left the running one working.
  EXPECT_EQ(perl().eval("1+1").as_integer(), 2);
}

TEST_F(PerlTest, ValuesOfASecondInterpreterBelongToTheRunningOne) {
  wPerl second;
  ASSERT_TRUE(second.ready());
  // Set in the second interpreter alone. The checks below find it there and not in the running
  // one, so globals are separate although result values are carried over.
  second.eval("$only_here = 'second';");
  wPerlScalar text = second.eval("'ab' x 2");
  wPerlScalar number = second.eval("6 * 7");
  wPerlScalar nothing = second.eval("undef");
  wPerlScalar code = second.eval("sub { 1 }");
  EXPECT_STREQ(text.as_string(), "abab");
  EXPECT_EQ(number.as_integer(), 42);
  EXPECT_FALSE(nothing.defined());
  // A reference cannot cross: it arrives as its text.
  EXPECT_FALSE(code.isa_subroutine());
  // Changing the value is the real test of ownership: the text must grow in the interpreter that
  // now holds it.
  text.append("c", 1);
  EXPECT_STREQ(text.as_string(), "ababc");
  EXPECT_FALSE(perl().eval("defined $only_here").is_true());
  EXPECT_STREQ(second.eval("$only_here").as_string(), "second");
  wPerlScalar copy = text;
  EXPECT_STREQ(copy.as_string(), "ababc");
  EXPECT_EQ(perl().eval("2+2").as_integer(), 4);
}

TEST_F(PerlTest, GlueThatDoesNotParseLeavesTheWrapperEmpty) {
  ::testing::internal::CaptureStderr();
  // The argument is Perl source for the glue, and an unclosed sub does not parse. The object still
  // exists but is not ready, and its eval answers an empty scalar, which reads as -1.
  wPerl broken("sub {");
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(broken.ready());
  wPerlScalar value = broken.eval("1+1");
  EXPECT_EQ(value.as_integer(), -1);
  EXPECT_FALSE(value.defined());
  EXPECT_EQ(wPerl::running_interpreter, wPerl::run());
}

TEST_F(PerlTest, EvalValues) {
  wPerlScalar value;
  EXPECT_EQ(evalErrors("1+1", &value), "");
  EXPECT_EQ(value.as_integer(), 2);
  EXPECT_EQ(evalErrors("'a' . 'b'", &value), "");
  EXPECT_STREQ(value.as_string(), "ab");
  EXPECT_EQ(evalErrors("2.5 * 2", &value), "");
  EXPECT_DOUBLE_EQ(value.as_real(), 5.0);
  // An undefined last value is a value, not an empty result.
  EXPECT_EQ(evalErrors("undef", &value), "");
  EXPECT_FALSE(value.defined());
  EXPECT_EQ(value.length(), 0u);
  // Tells a Perl undef from an empty wrapper: both are not defined, but the undef has a Perl value
  // behind it. Null code on the next line gives the empty wrapper, read as -1.
  EXPECT_NE(value.get_ref(), nullptr);
  EXPECT_EQ(perl().eval(nullptr).as_integer(), -1);
}

TEST_F(PerlTest, EvalFailureLineTakesTheCodeAsData) {
  // starts is the beginning of the error line, since Perl adds its own details behind it. The case
  // with %s%n%d would go wrong if the code were used as a format string; it has to appear
  // unchanged.
  struct Case {
    const char* code;
    const char* starts;
  } cases[] = {
      {"1+", "eval '1+' failed: syntax error"},
      {"die \"boom\\n\"", "eval 'die \"boom\\n\"' failed: boom\n"},
      {"\"%s%n%d\" +", "eval '\"%s%n%d\" +' failed: syntax error"},
  };
  for (const Case& c : cases) {
    // Begins with 7, so the checks below show that the failed eval has replaced it with an empty
    // value.
    wPerlScalar value(7);
    std::string errors = evalErrors(c.code, &value);
    EXPECT_EQ(errors.rfind(c.starts, 0), 0u) << c.code << " wrote " << errors;
    EXPECT_EQ(errors.back(), '\n');
    EXPECT_FALSE(value.defined()) << c.code;
    EXPECT_EQ(value.as_integer(), -1) << c.code;
  }
  // The error of one eval does not stick to the next.
  wPerlScalar value;
  EXPECT_EQ(evalErrors("3", &value), "");
  EXPECT_EQ(value.as_integer(), 3);
}

TEST_F(PerlTest, VariablesPersistBetweenCalls) {
  EXPECT_EQ(perl().eval("$persist_n++; $persist_n").as_integer(), 1);
  EXPECT_EQ(perl().eval("$persist_n++; $persist_n").as_integer(), 2);
  perl().eval("@persist_out = (1, 2, 3); %persist_h = (a => 1)");
  EXPECT_EQ(perl().array("persist_out").length(), 3);
  // A name without a package means the one in main, so both spellings reach the same array.
  EXPECT_EQ(perl().array("main::persist_out").get_iv(2), 3);
  EXPECT_EQ(perl().hash("persist_h").get_iv("a", 1), 1);
  EXPECT_EQ(perl().scalar("persist_n").as_integer(), 2);
  // Changes through a shadow are seen by Perl.
  perl().scalar("persist_n").set_as_integer(10);
  EXPECT_EQ(perl().eval("$persist_n").as_integer(), 10);
}

TEST_F(PerlTest, LookupsOfMissingNames) {
  EXPECT_FALSE(perl().array("no_such_array_here").defined());
  // Without Lookup_Create a missing name gives an undefined wrapper. With it the array comes into
  // being, defined and empty.
  wPerlArrayShadow created = perl().array("created_array_here", wPerl::Lookup_Create);
  EXPECT_TRUE(created.defined());
  EXPECT_EQ(created.length(), 0);
  EXPECT_FALSE(perl().hash("no_such_hash_here").defined());
  EXPECT_FALSE(perl().scalar("no_such_scalar_here").defined());
  EXPECT_FALSE(perl().subroutine("no_such_sub_here").defined());
  EXPECT_FALSE(perl().subroutine("no_such_sub_here").defined());  // a lookup creates nothing

  wPerlScalarShadow glueEval = perl().subroutine("ExtUtils::Embed::Glue::t_eval");
  EXPECT_TRUE(glueEval.isa_subroutine());
  // Calls the glue package's own eval sub as an ordinary Perl sub, with the code as its argument.
  EXPECT_EQ(glueEval(wPerlScalar("40 + 2")).as_integer(), 42);
}

TEST_F(PerlTest, Use) {
  EXPECT_TRUE(perl().use("strict"));
  // A compiled extension loads through the dynamic loader.
  EXPECT_TRUE(perl().use("POSIX", "floor"));
  EXPECT_EQ(perl().eval("floor(2.7)").as_integer(), 2);

  // The second module name carries a statement. It has to be refused as a name before Perl sees
  // it, and the empty standard output below shows that the print did not run.
  struct Case {
    const char* module;
    const char* line;
  } cases[] = {
      {"No::Such::Module", "error in use No::Such::Module: Can't locate No/Such/Module.pm"},
      {"strict; print 'ran'", "error in use strict; print 'ran': not a module name\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(perl().use(c.module));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    std::string errors = ::testing::internal::GetCapturedStderr();
    // Compared by its beginning, because Perl goes on with the directories it searched.
    EXPECT_EQ(errors.rfind(c.line, 0), 0u) << errors;
  }
  EXPECT_FALSE(perl().use(nullptr));
}

TEST_F(PerlTest, DieInsideAGlueSubIsNoMatch) {
  wPerlScalar subject("abc");
  wPerlArray groups;
  // The open parenthesis makes Perl die while it compiles the pattern inside the glue sub. The die
  // has to be caught there; callers see false, or a count of 0.
  EXPECT_FALSE(subject.find("a(b"));
  EXPECT_FALSE(subject.find("a(b", &groups));
  EXPECT_EQ(subject.find_all("a(b"), 0u);
  EXPECT_FALSE(subject.replace("a(b", "x"));
  // The process and the interpreter go on.
  EXPECT_TRUE(subject.find("(b)(c)", &groups));
  ASSERT_EQ(groups.length(), 2);
  EXPECT_STREQ(groups.get_pv(0), "b");
  EXPECT_EQ(perl().eval("1+1").as_integer(), 2);
}

TEST_F(PerlTest, ExitInUserCodeIsAnError) {
  for (const char* code : {"exit 3", "exit", "exit(0) if 1; 5"}) {
    std::string errors = evalErrors(code);
    // exit is turned into an error that ends the eval, with a failure line naming the exit. An
    // exit that took effect would end the whole test program.
    EXPECT_NE(errors.find("failed: exit("), std::string::npos) << code << ": " << errors;
  }
  EXPECT_EQ(perl().eval("2+2").as_integer(), 4);
}

// The type and the volatile are what C++ asks of a variable that a signal handler writes and the
// interrupted code reads.
volatile sig_atomic_t interrupts = 0;
void countInterrupt(int) { interrupts = interrupts + 1; }

TEST_F(PerlTest, SignalHandlersSurviveUserCode) {
  struct sigaction ours = {}, before = {}, now = {};
  ours.sa_handler = countInterrupt;
  sigemptyset(&ours.sa_mask);
  // Our handler has to be in place before the Perl code assigns to %SIG, as the test asks whether
  // that assignment displaces it. The former handler is kept in before and put back below.
  sigaction(SIGINT, &ours, &before);
  perl().eval("$SIG{INT} = sub { print \"perl's\\n\" }; $SIG{QUIT} = 'IGNORE'; 1");
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, countInterrupt);
  interrupts = 0;
  // raise returns after the handler has run in this thread, so the counter can be read at once.
  raise(SIGINT);
  EXPECT_EQ(interrupts, 1);
  sigaction(SIGQUIT, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_IGN);
  sigaction(SIGINT, &before, nullptr);

  // Building an interpreter leaves SIGFPE as it was.
  struct sigaction fpe = {};
  sigaction(SIGFPE, nullptr, &fpe);
  { wPerl another; }
  sigaction(SIGFPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, fpe.sa_handler);
}

TEST_F(PerlTest, PerlOutputKeepsItsPlaceBetweenOurLines) {
  ::testing::internal::CaptureStdout();
  // Three writers take turns: C++ streams, C stdio and Perl, which buffers on its own. The order
  // holds only if pending output goes out before Perl runs and Perl's goes out before eval
  // returns.
  std::cout << "one\n";
  std::printf("two\n");
  perl().eval("print \"three\\n\"; 1");
  std::cout << "four\n";
  std::cout.flush();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "one\ntwo\nthree\nfour\n");
}

}  // namespace
}  // namespace tarno
