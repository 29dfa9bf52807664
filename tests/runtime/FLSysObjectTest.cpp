// The generic shell commands, the typed argument checks and the value
// objects of the shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/ShellTestSupport.h"
#include "runtime/FLSysBoolean.h"
#include "runtime/FLSysEsc.h"
#include "runtime/FLSysInteger.h"
#include "runtime/FLSysObject.h"
#include "runtime/FLSysString.h"
#include "runtime/FLSysSymbol.h"

namespace tarno {
namespace {

using testing::Capture;
using testing::HandlerState;
using testing::shownError;

// Sends commands by name through methodCall and compares the answer with the text that lands on
// the error, system and answer channels. call() gathers both into a CallResult, while Arguments
// keeps the argument objects alive during the call and releases them afterwards. Objects made with
// new start with one reference, which the test or Arguments must give back. A command that
// succeeds hands the caller one more reference to its answer, and the test releases that too. The
// later tests call checkParams, the error records and the value classes directly.
const std::string wrongNumber = "A method was called with a wrong number of arguments.";
const std::string wrongArgument = "A method was called with an invalid argument.";

// A string object that says it is broken.
struct Broken : FLSysString {
  Broken() : FLSysString("b") {}
  // The 0 makes checkParams refuse the object although a FLSysString was asked for. The class name
  // is not overridden, so the error text still says FLSysString.
  int isOk() override { return 0; }
};

// Owns the arguments of one call and releases them at the end of the test.
struct Arguments {
  explicit Arguments(std::vector<FLSysObject*> objects) : objects(objects) {
    for (FLSysObject* o : objects) list.append(o);
  }
  ~Arguments() {
    // Only heap objects have a block. A channel such as answerChannel has none and is skipped, so
    // it may even be passed twice in one call. A heap object must stand in the vector only once
    // for each reference it may lose here.
    for (FLSysObject* o : objects)
      if (o && o->giveBlock()) MemoryManager::release(o);
  }
  std::vector<FLSysObject*> objects;
  ArgList list;
};

// answer is null when the command failed; otherwise the caller owns one reference to it and must
// release it. The three texts are copies, so they outlast the captures.
struct CallResult {
  FLSysObject* answer;
  std::string errors;
  std::string system;
  std::string answers;
};

CallResult call(FLSysObject& receiver, const std::string& name, std::vector<FLSysObject*> arguments) {
  // The captures must be open before methodCall runs. The result is built before the locals are
  // destroyed, so the texts are read while the captures still exist.
  Capture errors(errorChannel);
  Capture system(systemChannel);
  Capture answers(answerChannel);
  Arguments args(arguments);
  FLSysObject* answer = receiver.methodCall(name, &args.list);
  return {answer, errors.text(), system.text(), answers.text()};
}

// A command that works answers the receiver itself and leaves the error channel empty. One that
// fails answers null and writes to the error channel alone.
TEST(FLSysObject, GenericCommandsAnswerAndReport) {
  HandlerState state;
  FLSysObject object;
  struct Case {
    std::string name;
    std::vector<FLSysObject*> arguments;
    std::string errors;
    std::string system;
    std::string answers;
    bool answersSelf;
  };
  // Without an argument the text goes to the system channel, with one to the channel given.
  // display adds a line break to what print writes. A surplus argument to isOk is reported twice,
  // first as a wrong number and then as an unknown method, while help with an argument gives only
  // the second report.
  std::vector<Case> cases = {
      {"print", {}, "", "aFLSysObject", "", true},
      {"print", {&answerChannel}, "", "", "aFLSysObject", true},
      {"print", {new FLSysString("x")}, shownError(wrongArgument), "", "", false},
      {"display", {}, "", "aFLSysObject\n", "", true},
      {"display", {&answerChannel}, "", "", "aFLSysObject\n", true},
      {"display", {&answerChannel, &answerChannel}, shownError(wrongNumber), "", "", false},
      {"isOk", {new FLSysInteger(1)}, shownError(wrongNumber) + shownError("Unknown method : isOk"), "", "", false},
      {"isA", {}, shownError(wrongNumber) + shownError("Unknown method : isA"), "", "", false},
      {"help", {new FLSysInteger(1)}, shownError("Unknown method : help"), "", "", false},
      {"frobnicate", {}, shownError("Unknown method : frobnicate"), "", "", false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The call releases the heap arguments of the case, so a case can run only once.
    CallResult r = call(object, c.name, c.arguments);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(r.system, c.system);
    EXPECT_EQ(r.answers, c.answers);
    EXPECT_EQ(r.answer, c.answersSelf ? &object : nullptr);
    if (r.answer) {
      EXPECT_EQ(object.giveUseCount(), 2);  // one reference for the caller
      // Takes the count from 2 back to 1. Without this the next successful case would find 3.
      MemoryManager::release(r.answer);
    }
  }
}

TEST(FLSysObject, IsOkIsAAndHelpAnswerValues) {
  HandlerState state;
  FLSysObject object;
  CallResult ok = call(object, "isOk", {});
  // The answer is one of the two shared booleans, so comparing addresses is enough.
  EXPECT_EQ(ok.answer, &FLSysBoolean::fLSysTrue);
  MemoryManager::release(ok.answer);

  struct Case {
    std::string className;
    FLSysBoolean* answer;
  };
  // The class name must match exactly, including upper and lower case: FLSysObject answers true,
  // flsysobject false. A plain object does not belong to the derived class FLSysString either.
  for (const Case& c : std::vector<Case>{{"FLSysObject", &FLSysBoolean::fLSysTrue},
                                         {"FLSysString", &FLSysBoolean::fLSysFalse},
                                         {"flsysobject", &FLSysBoolean::fLSysFalse}}) {
    CallResult r = call(object, "isA", {new FLSysString(c.className)});
    EXPECT_EQ(r.answer, c.answer) << c.className;
    EXPECT_EQ(r.errors, "");
    MemoryManager::release(r.answer);
  }

  // The help text goes to a channel that call() does not capture, so its capture has to be opened
  // here, before the command runs.
  Capture help(helpChannel);
  CallResult r = call(object, "help", {});
  EXPECT_EQ(r.answer, &object);
  MemoryManager::release(r.answer);
  EXPECT_EQ(help.text(),
            "\n                    Online help for class FLSysObject\n\n\n"
            "This object has only the standard methods : \n"
            "    - help\n    - isOk\n          returns  0 (object is corrupted)  or  1\n"
            "    - isA@(string)\n          string : classname\n"
            "          returns  1 (object belongs to class)  or  0\n"
            "    - print@(OutputChannel)\n          OutputChannel : e.g. answerChannel\n"
            "    - display@(OutputChannel)\n          OutputChannel : e.g. answerChannel\n\n\n");
}

// checkParams takes pairs of a class name and a pointer to fill, and last the list position after
// which checking starts, null for the beginning. It answers 1 when the arguments match the pairs
// in number and class, and 0 after reporting an error.
TEST(FLSysObject, ArgumentChecksTakeExactlyTheNamedClasses) {
  HandlerState state;
  FLSysObject checker;
  auto* text = new FLSysString("t");
  auto* number = new FLSysInteger(3);
  auto* broken = new Broken;
  const std::string corrupted = "A user interface object (class FLSysString ) was found inconsistent.";
  struct Case {
    std::string label;
    std::vector<FLSysObject*> arguments;
    int pairs;
    int result;
    std::string errors;
    std::vector<FLSysObject*> out;  // objects handed back, in pair order
  };
  // The last column shows how far a check came. With three arguments for two pairs both pointers
  // are filled before the surplus is noticed. A missing or refused argument sets its own pointer
  // to null. After a wrong class in the first pair the second pointer is never reached and keeps
  // &checker.
  std::vector<Case> cases = {
      {"two of two", {text, number}, 2, 1, "", {text, number}},
      {"one of one", {text}, 1, 1, "", {text}},
      {"none for none", {}, 0, 1, "", {}},
      {"three for two", {text, number, text}, 2, 0, shownError(wrongNumber), {text, number}},
      {"one for two", {text}, 2, 0, shownError(wrongNumber), {text, nullptr}},
      {"one for none", {text}, 0, 0, shownError(wrongNumber), {}},
      {"wrong class", {number, number}, 2, 0, shownError(wrongArgument), {nullptr, &checker}},
      {"null argument", {text, nullptr}, 2, 0,
       shownError("An undefined user interface object was used. \n "), {text, nullptr}},
      {"inconsistent", {broken}, 1, 0, shownError(corrupted), {nullptr}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    ArgList list;
    // The same objects serve several cases, so they go straight into the list. Arguments would
    // release them after the first case.
    for (FLSysObject* a : c.arguments) list.append(a);
    // No case passes the checker as an argument, so a pointer that still holds its address was not
    // written.
    FLSysObject* first = &checker;
    FLSysObject* second = &checker;
    Capture errors(errorChannel);
    // The pairs are written out in the call itself, so each number of pairs needs a call of its
    // own.
    int result = c.pairs == 0   ? checker.checkParams(&list, nullptr)
                 : c.pairs == 1 ? checker.checkParams(&list, "FLSysString", first, nullptr)
                                : checker.checkParams(&list, "FLSysString", first, "FLSysInteger", second, nullptr);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(errors.text(), c.errors);
    if (c.out.size() > 0) {
      EXPECT_EQ(first, c.out[0]);
    }
    if (c.out.size() > 1) {
      EXPECT_EQ(second, c.out[1]);
    }
  }
  EXPECT_EQ(text->giveUseCount(), 1);  // checks neither lock nor release

  // Five pairs, starting after a given position.
  ArgList five;
  // The integer would fail the first string check. Passing five.first() as the start position
  // skips it, and the five strings behind it meet the five pairs.
  five.append(number);
  for (int i = 0; i < 5; ++i) five.append(text);
  FLSysObject* o[5] = {};
  EXPECT_EQ(checker.checkParams(&five, "FLSysString", o[0], "FLSysString", o[1], "FLSysString", o[2], "FLSysString",
                                o[3], "FLSysString", o[4], five.first()),
            1);
  for (FLSysObject* x : o) EXPECT_EQ(x, text);
  // A null list is no arguments.
  EXPECT_EQ(checker.checkParams(nullptr, nullptr), 1);
  // Each object still has its single reference, so these releases destroy it. They must come after
  // the last check that reads the lists.
  MemoryManager::release(text);
  MemoryManager::release(number);
  MemoryManager::release(broken);
}

TEST(FLSysObject, AssignmentAndErrorRecordsNameTheFailingThing) {
  HandlerState state;
  FLSysObject object;
  auto* value = new FLSysInteger(1);
  Capture errors(errorChannel);
  // A plain object refuses every assignment tried here with an error that names the attribute. It
  // takes no reference to the value, so the test still has to release it.
  object.setAttribute("x", value);
  EXPECT_EQ(errors.text(), shownError("Unknown method : assignment to x"));
  EXPECT_EQ(value->giveUseCount(), 1);
  MemoryManager::release(value);

  // These records are made for each call and carry the name passed in: the method in the message,
  // or the class in the place, where OM becomes OM::... in the text.
  Error unknown = object.UnknownMethod("m");
  EXPECT_EQ(unknown.giveNumber(), 2012);
  EXPECT_EQ(unknown.giveOrigin(), 11);
  Error pure = object.PureVirtualCalled("f");
  EXPECT_EQ(pure.giveMessage(), "The pure virtual method \"f\" was called.");
  EXPECT_EQ(pure.giveNumber(), 2003);
  Error corrupted = object.FLSysObjectCorrupted("OM");
  EXPECT_EQ(corrupted.givePlace(), "OM::...");
  EXPECT_EQ(corrupted.giveNumber(), 2016);
  // Holds a reference, so the checks read the shared records themselves and not copies.
  struct Standard {
    const Error& record;
    int number;
    std::string id;
  };
  for (const Standard& s : std::vector<Standard>{{FLSysObject::NullObject, 2005, "NullObject"},
                                                 {FLSysObject::OutOfMemory, 2009, "OutOfMemory"},
                                                 {FLSysObject::WrongArgument, 2010, "WrongArgument"},
                                                 {FLSysObject::WrongNumberOfArguments, 2011, "WrongNumberOfArguments"},
                                                 {FLSysObject::CannotOpenFile, 2015, "CannotOpenFile"},
                                                 {FLSysObject::NoInterpreterFound, 2018, "NoInterpreterFound"}}) {
    EXPECT_EQ(s.record.giveNumber(), s.number);
    EXPECT_EQ(s.record.giveId(), s.id);
    EXPECT_EQ(s.record.giveOrigin(), 11);
    EXPECT_EQ(s.record.Seriousness(), Error::RealError);
  }
}

// Each value is checked for its two printed forms, its string conversion and the classes it says
// it belongs to.
TEST(ValueObjects, PrintDisplayConversionAndClass) {
  struct Case {
    FLSysObject* object;
    std::string print;
    std::string display;
    std::string asString;
    std::vector<std::string> classes;
  };
  // The integer constructor reads the leading digits, so 12abc gives 12 and abc gives 0. A boolean
  // takes a nonzero number as true, so 5 prints true. Strings, integers and booleans convert to
  // one generic text, while symbols and escapes convert to their own. display puts a quote mark
  // before these two and adds no line break.
  std::vector<Case> cases = {
      {new FLSysString("a b"), "\"a b\"", "a b\n", "anFLSysObject", {"FLSysString", "FLSysObject"}},
      {new FLSysInteger(-12), "-12", "-12\n", "anFLSysObject", {"FLSysInteger", "FLSysObject"}},
      {new FLSysInteger(std::string("12abc")), "12", "12\n", "anFLSysObject", {"FLSysInteger"}},
      {new FLSysInteger(std::string("abc")), "0", "0\n", "anFLSysObject", {"FLSysInteger"}},
      {new FLSysBoolean(5), "true", "true\n", "anFLSysObject", {"FLSysBoolean", "FLSysObject"}},
      {new FLSysBoolean(0), "false", "false\n", "anFLSysObject", {"FLSysBoolean"}},
      {new FLSysSymbol("sym"), "FLSysSymbol(sym)", "'sym", "sym", {"FLSysSymbol", "FLSysObject"}},
      {new FLSysEsc("end"), "FLSysEsc(aFLSysObject\n)", "'end", "end", {"FLSysEsc", "FLSysSymbol", "FLSysObject"}},
  };
  const std::vector<std::string> allClasses = {"FLSysString", "FLSysInteger", "FLSysBoolean", "FLSysSymbol",
                                               "FLSysEsc", "FLSysObject"};
  for (Case& c : cases) {
    SCOPED_TRACE(c.print);
    Capture out(systemChannel);
    c.object->print(systemChannel);
    EXPECT_EQ(out.text(), c.print);
    // Drops the print text, so that the display text is compared alone.
    out.clear();
    c.object->display(systemChannel);
    EXPECT_EQ(out.text(), c.display);
    EXPECT_EQ(static_cast<std::string>(*c.object), c.asString);
    // Some rows leave out FLSysObject, and it is added here for all. A second entry does no harm,
    // because the list is only searched.
    c.classes.push_back("FLSysObject");
    // Every object is asked about every class, so a wrong yes is caught as well as a missing one.
    for (const std::string& name : allClasses) {
      bool expected = std::find(c.classes.begin(), c.classes.end(), name) != c.classes.end();
      EXPECT_EQ(c.object->isA(name), expected) << name;
    }
    MemoryManager::release(c.object);
  }
}

TEST(ValueObjects, LiteralsTurnIntoValues) {
  struct IntegerCase {
    std::string text;
    bool integer;
    int value;
  };
  // Unlike the constructor, which reads 12 from 12abc, make refuses text with anything but digits
  // after an optional minus, and answers null. A plus sign, a blank or a trailing letter is
  // refused, while leading zeros are accepted: 007 gives 7.
  for (const IntegerCase& c : std::vector<IntegerCase>{{"", false, 0},
                                                       {"+5", false, 0},
                                                       {"1a", false, 0},
                                                       {"- 1", false, 0},
                                                       {"-12", true, -12},
                                                       {"007", true, 7},
                                                       {"-", true, 0}}) {
    EXPECT_EQ(FLSysInteger::isInteger(c.text), c.integer) << c.text;
    // make must accept exactly the texts that isInteger accepts, and it hands over one reference.
    FLSysInteger* made = FLSysInteger::make(c.text);
    EXPECT_EQ(made != nullptr, c.integer) << c.text;
    if (made) {
      EXPECT_EQ(static_cast<int>(*made), c.value);
      EXPECT_EQ(made->giveUseCount(), 1);
      MemoryManager::release(made);
    }
  }
  struct StringCase {
    std::string text;
    bool quoted;
    std::string value;
  };
  // The opening and the closing quote must be two separate characters. A single quote mark is
  // therefore refused, while two of them give an empty string. In the refused rows the value is
  // not looked at.
  for (const StringCase& c : std::vector<StringCase>{{"\"", false, ""},
                                                     {"\"\"", true, ""},
                                                     {"\"ab\"", true, "ab"},
                                                     {"ab", false, ""},
                                                     {"\"ab", false, ""}}) {
    EXPECT_EQ(FLSysString::isString(c.text), c.quoted) << c.text;
    FLSysString* made = FLSysString::makeWithQuotes(c.text);
    EXPECT_EQ(made != nullptr, c.quoted) << c.text;
    if (made) {
      EXPECT_EQ(made->giveString(), c.value);
      MemoryManager::release(made);
    }
  }
  // make keeps the text as it is, quotes included, where makeWithQuotes takes them off.
  FLSysString* plain = FLSysString::make("\"q\"");
  EXPECT_EQ(plain->giveString(), "\"q\"");
  MemoryManager::release(plain);
}

TEST(ValueObjects, BooleansAreSharedAndSurviveTheirCallersReleases) {
  // The shared object lives on between tests, so its count is compared with the one found here and
  // not with a fixed number.
  int before = FLSysBoolean::fLSysTrue.giveUseCount();
  FLSysBoolean* five = FLSysBoolean::make(5);
  FLSysBoolean* one = FLSysBoolean::make(1);
  FLSysBoolean* zero = FLSysBoolean::make(0);
  EXPECT_EQ(five, one);
  EXPECT_EQ(five, &FLSysBoolean::fLSysTrue);
  EXPECT_EQ(zero, &FLSysBoolean::fLSysFalse);
  // Both 5 and 1 led to the shared true object, and each call added one reference.
  EXPECT_EQ(FLSysBoolean::fLSysTrue.giveUseCount(), before + 2);
  MemoryManager::release(five);
  MemoryManager::release(one);
  MemoryManager::release(zero);
  EXPECT_EQ(FLSysBoolean::fLSysTrue.giveUseCount(), before);
  // One reference must remain after the callers have released theirs; at zero the shared object
  // would be destroyed.
  EXPECT_GE(FLSysBoolean::fLSysTrue.giveUseCount(), 1);
  EXPECT_EQ(FLSysBoolean::fLSysTrue.giveValue(), 1);
}

// Class and text must both fit: an escape with another text does not end the run, nor does a
// symbol or string that says end. Null is accepted and answers false.
TEST(ValueObjects, OnlyAnEscapeWithTheTextEndEndsTheRun) {
  struct Case {
    FLSysObject* object;
    bool ends;
  };
  for (const Case& c : std::vector<Case>{{new FLSysEsc("end"), true},
                                         {new FLSysEsc("return"), false},
                                         {new FLSysSymbol("end"), false},
                                         {new FLSysString("end"), false}}) {
    EXPECT_EQ(isEndEscape(c.object), c.ends);
    MemoryManager::release(c.object);
  }
  EXPECT_FALSE(isEndEscape(nullptr));
}

}  // namespace
}  // namespace tarno
