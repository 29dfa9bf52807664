// Command tables: the argument checks, passing on, refusals, the help
// entries drawn from the same rows, and the class-object template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/CommandTable.h"
#include "runtime/FLSysInteger.h"
#include "runtime/FLSysString.h"
#include "runtime/Meta.h"
#include "support/ShellTestSupport.h"

namespace tarno {
namespace {

using testing::Capture;
using testing::HandlerState;
using testing::shownError;

// Compared as exact text, after shownError() has given it the form in which the error channel
// shows it.
const std::string wrongNumber = "A method was called with a wrong number of arguments.";
const std::string wrongArgument = "A method was called with an invalid argument.";

struct Counter : FLSysObject {
  // Written only by the action of "typed", so it tells whether that action ran and with which
  // arguments.
  std::string seen;
  // Static, so that the callback in methodCall(), which captures nothing, can add to it. Tests
  // clear it before a call.
  static inline std::vector<std::string> refusals;

  static constexpr const char* shellClassName = "Counter";
  static std::span<const Command<FLSysObject>> classCommands() {
    // Static because the returned span only points to the rows and must not outlive them.
    static const Command<FLSysObject> table[] = {
        {"new", quietArgs(), [](FLSysObject&, CommandCall&) -> FLSysObject* { return new Counter(); }},
    };
    return table;
  }

  static const Command<Counter> commands[];

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
};

// A row holds a name, an argument check, the action and, optionally, help entries. One row may
// give several entries, as "typed" does, or none, as "either" does.
const Command<Counter> Counter::commands[] = {
    {"quiet", quietArgs(), [](Counter& self, CommandCall&) -> FLSysObject* { return &self; }, {{"quiet", {"q"}}}},
    {"typed", args("FLSysString", "FLSysInteger"),
     [](Counter& self, CommandCall& call) -> FLSysObject* {
       // The row's check has already established a string and an integer, so the action reads them
       // without asking again: "a" and 7 become "a/7".
       self.seen = call.string(0) + "/" + std::to_string(call.integer(1));
       return &self;
     },
     {{"typed@(string,int)", {"t1", "t2"}}, {"typed", {}}}},
    {"either", freeArgs(),
     [](Counter& self, CommandCall& call) -> FLSysObject* {
       // The two ways out differ: refuse() ends the call with a null answer and tells the callback
       // the name, while passOn() leaves the call to the base class.
       if (call.count() == 0) return call.refuse();
       if (!call.check(args("FLSysString"))) return call.passOn();
       return &self;
     }},
};

FLSysObject* Counter::methodCall(const std::string& name, ArgList* arguments) {
  // Tests whether there is an answer, not whether it is null: a refused command answers null and
  // must not go on to the base class.
  if (auto answer = runCommand<Counter>(commands, *this, name, arguments,
                                        [](const std::string& n) { refusals.push_back(n); }))
    return *answer;
  return FLSysObject::methodCall(name, arguments);
}

struct Outcome {
  FLSysObject* answer;
  std::string errors;
};

// Releases the argument objects after the call, so the caller hands over its references and must
// not use them again.
Outcome run(Counter& counter, const std::string& name, std::vector<FLSysObject*> objects) {
  Capture errors(errorChannel);
  ArgList list;
  for (FLSysObject* o : objects) list.append(o);
  FLSysObject* answer = counter.methodCall(name, &list);
  for (FLSysObject* o : objects) MemoryManager::release(o);
  return {answer, errors.text()};
}

TEST(CommandTable, ChecksPassOnAndRefusals) {
  HandlerState state;
  Counter counter;
  Counter::refusals.clear();
  struct Case {
    std::string name;
    std::vector<FLSysObject*> arguments;
    bool answersSelf;
    std::string errors;
    std::vector<std::string> refusals;
  };
  // The arguments are created with the table and released by run(), so a case can run only once. A
  // quiet row neither reports nor records a wrong count; a typed row does both.
  std::vector<Case> cases = {
      {"quiet", {}, true, "", {}},
      {"quiet", {new FLSysInteger(1)}, false, "", {}},  // refused without a word
      {"typed", {new FLSysString("a"), new FLSysInteger(7)}, true, "", {}},
      {"typed", {new FLSysString("a")}, false, shownError(wrongNumber), {"typed"}},
      {"typed", {new FLSysInteger(7), new FLSysInteger(7)}, false, shownError(wrongArgument), {"typed"}},
      {"typed", {new FLSysString("a"), new FLSysInteger(7), new FLSysInteger(7)}, false, shownError(wrongNumber),
       {"typed"}},
      {"either", {}, false, "", {"either"}},
      {"either", {new FLSysString("a")}, true, "", {}},
      // Passed on: the generic commands do not know it either.
      {"either", {new FLSysInteger(1)}, false, shownError(wrongArgument) + shownError("Unknown method : either"), {}},
      {"absent", {}, false, shownError("Unknown method : absent"), {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name + " with " + std::to_string(c.arguments.size()));
    Counter::refusals.clear();
    Outcome outcome = run(counter, c.name, c.arguments);
    EXPECT_EQ(outcome.answer, c.answersSelf ? &counter : nullptr);
    EXPECT_EQ(outcome.errors, c.errors);
    EXPECT_EQ(Counter::refusals, c.refusals);
  }
  // The counter is shared by all cases. The value stems from the one valid call of "typed"; the
  // three refused ones after it did not reach the action.
  EXPECT_EQ(counter.seen, "a/7");
}

TEST(CommandTable, HelpEntriesFollowTheRows) {
  std::vector<HelpEntry> entries = helpEntries<Counter>(Counter::commands);
  std::vector<std::string> commands;
  for (const HelpEntry& entry : entries) commands.push_back(entry.command);
  // "either" is missing because its row has no help entries.
  EXPECT_EQ(commands, (std::vector<std::string>{"quiet", "typed@(string,int)", "typed"}));
  EXPECT_EQ(entries[1].lines.size(), 2u);
}

TEST(CommandTable, MetaPrintsItsClassAndMakesInstances) {
  HandlerState state;
  Meta<Counter> meta;
  Capture out(answerChannel);
  meta.print(answerChannel);
  EXPECT_EQ(out.text(), "Counter");
  // The class object is known by the class name with "Meta" added, and is not itself a Counter.
  EXPECT_TRUE(meta.isA("CounterMeta"));
  EXPECT_TRUE(meta.isA("FLSysObject"));
  EXPECT_FALSE(meta.isA("Counter"));

  // A null argument list passes the check as a call without arguments.
  FLSysObject* made = meta.methodCall("new", nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<Counter*>(made), nullptr);
  MemoryManager::release(made);

  Capture errors(errorChannel);
  ArgList one;
  FLSysInteger argument(1);
  one.append(&argument);
  // With one argument too many "new" makes nothing and, being quiet, writes nothing.
  EXPECT_EQ(meta.methodCall("new", &one), nullptr);
  EXPECT_EQ(errors.text(), "");
}

}  // namespace
}  // namespace tarno
