// The system object sys: prompt lines and comments, reading statements
// through the line editor, the registry's references and listing, and blocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <readline/history.h>
#include <readline/readline.h>

#include "support/ShellTestSupport.h"
#include "language/FProgram.h"
#include "shell/Block.h"
#include "runtime/FLSysEsc.h"
#include "shell/FLSysInterpreter.h"
#include "shell/LineReader.h"
#include "runtime/FLSysString.h"
#include "runtime/Flags.h"
#include "runtime/OutputChannel.h"
#include "shell/FLogicInterpreter.h"

namespace tarno {
namespace {

using testing::Capture;
using testing::HandlerState;
using testing::shownError;

TEST(StripOff, CutsBlanksAndComments) {
  struct Case {
    const char* line;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"  p(X)  ", "p(X)"},
      {"", ""},
      {"     ", ""},
      {"   % only a comment", ""},
      {"p(X). % remark", "p(X)."},
      {"p(X).%remark", "p(X)."},
      {"a.\t", "a.\t"},                                   // a tab is no blank
      {"\tq.", "\tq."},
      {"sys.echo@(\"100% sure\").", "sys.echo@(\"100% sure\")."},  // no comment inside a string
      {"a(\"50%\") % b", "a(\"50%\")"},
      {"a(\"x\\\"%\") % b", "a(\"x\\\"%\")"},          // an escaped quote does not end the string
      {"a(\"open % b", "a(\"open % b"},                 // an unclosed string runs to the end
  };
  for (const Case& c : cases) EXPECT_EQ(FLSysInterpreter::stripOff(c.line), c.expected) << "line: " << c.line;
}

// Feeds typed lines to the line editor through a pipe (as a terminal would
// give them) and collects what it echoes, so that prompts and the history
// can be checked.
class LineInput : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TERM", "dumb", 1);
    setenv("COLUMNS", "250", 1);
    clear_history();
    sys = new FLSysInterpreter();
    sys->useLineReader(std::make_unique<EditorLineReader>());
    echo = std::tmpfile();
  }
  void TearDown() override {
    rl_instream = nullptr;
    rl_outstream = nullptr;
    if (input) std::fclose(input);
    std::fclose(echo);
    MemoryManager::release(sys);
    clear_history();
  }
  void type(const std::string& text) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fds[1]);
    input = fdopen(fds[0], "r");
    rl_instream = input;
    rl_outstream = echo;
  }
  std::string echoed() {
    std::fflush(echo);
    std::rewind(echo);
    std::string text;
    for (int c; (c = std::fgetc(echo)) != EOF;) text += static_cast<char>(c);
    return text;
  }
  std::vector<std::string> history() {
    std::vector<std::string> entries;
    if (HIST_ENTRY** list = history_list())
      for (int i = 0; list[i]; ++i) entries.push_back(list[i]->line);
    return entries;
  }

  FLSysInterpreter* sys = nullptr;
  FILE* input = nullptr;
  FILE* echo = nullptr;
};

TEST_F(LineInput, JoinsLinesUntilAFullStop) {
  struct Case {
    const char* typed;
    std::vector<std::string> statements;
    std::vector<std::string> history;
  };
  const std::vector<Case> cases = {
      {"p(X)\n   % remark\n.\n", {"?- p(X) .\n"}, {"p(X) ."}},
      {"% remark\n   \nq.\n", {"?- q.\n"}, {"q."}},
      {"a. % remark\n", {"?- a.\n"}, {"a."}},
      {"e(\"x.\n\").\n", {"?- e(\"x.\n"}, {"e(\"x."}},        // a full stop in a string ends it too
      {"a.\na.\n", {"?- a.\n", "?- a.\n"}, {"a."}},             // repeated right away: one entry
      {"a.\nb.\na.\n", {"?- a.\n", "?- b.\n", "?- a.\n"}, {"a.", "b.", "a."}},
      {"p(X\n", {""}, {}},                                      // end of input drops the statement
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    type(c.typed);
    for (const std::string& statement : c.statements) EXPECT_EQ(sys->getInputLine(), statement) << c.typed;
    EXPECT_EQ(history(), c.history) << c.typed;
  }
}

TEST_F(LineInput, ContinuationPromptOnlyAfterText) {
  type("% remark\np(X)\n   \n.\n");
  EXPECT_EQ(sys->getInputLine(), "?- p(X) .\n");
  EXPECT_EQ(echoed(), "?- % remark\n?- p(X)\n  >   \n  >.\n");
}

// Statements piped in by the thousand: the history keeps the last 1,000.
TEST_F(LineInput, HistoryKeepsTheLatestStatements) {
  std::string typed;
  for (int i = 1; i <= 1500; ++i) typed += "p(" + std::to_string(i) + ").\n";
  type(typed);
  for (int i = 1; i <= 1500; ++i) ASSERT_EQ(sys->getInputLine(), "?- p(" + std::to_string(i) + ").\n");
  std::vector<std::string> entries = history();
  ASSERT_EQ(entries.size(), static_cast<size_t>(EditorLineReader::MaxHistory));
  EXPECT_EQ(entries.front(), "p(501).");
  EXPECT_EQ(entries.back(), "p(1500).");
}

TEST_F(LineInput, EndOfInputKeepsTheLastStatement) {
  type("a.\nb(\n");
  EXPECT_EQ(sys->getInputLine(), "?- a.\n");
  EXPECT_EQ(sys->getInputLine(), "");
  EXPECT_EQ(history(), std::vector<std::string>{"a."});
}

// Input that is no terminal is read as it stands, without the line editor:
// a long line whole, the end-of-transmission and tab bytes as characters of
// the statement, an echo of exactly the prompt and the line, no history; a
// last line without its line end still counts. The leave request ends the
// reading.
TEST_F(LineInput, PipedLinesAreReadAsTheyStand) {
  const std::string longLine = "p(\"" + std::string(1000, 'x') + "\").";
  type(longLine + "\nq(\"a\x04" "b\").\n\tr.\ns(X\n).");
  std::ostringstream shown;
  sys->useLineReader(std::make_unique<PlainLineReader>(fileno(input), shown));
  EXPECT_EQ(sys->getInputLine(), "?- " + longLine + "\n");
  EXPECT_EQ(sys->getInputLine(), "?- q(\"a\x04" "b\").\n");
  EXPECT_EQ(sys->getInputLine(), "?- \tr.\n");
  EXPECT_EQ(sys->getInputLine(), "?- s(X ).\n");
  EXPECT_EQ(sys->getInputLine(), "");
  EXPECT_EQ(shown.str(), "?- " + longLine + "\n?- q(\"a\x04" "b\").\n?- \tr.\n?- s(X\n  >).\n?- ");
  EXPECT_TRUE(history().empty());

  TearDown();
  SetUp();
  type("a.\n");
  sys->useLineReader(std::make_unique<PlainLineReader>(fileno(input), shown));
  LeaveFlag = 1;
  EXPECT_EQ(sys->getInputLine(), "");
  LeaveFlag = 0;
  EXPECT_EQ(sys->getInputLine(), "?- a.\n");
}

// The registry of a fresh sys, without the objects start-up adds.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { sys = new FLSysInterpreter(); }
  void TearDown() override { MemoryManager::release(sys); }
  FLSysInterpreter* sys = nullptr;
  HandlerState state;
};

TEST_F(Registry, FreshSysListsOnlyItself) {
  Capture out(systemChannel);
  sys->display(systemChannel);
  EXPECT_EQ(out.text(), "FLSysInterpreter{\n  sys : aFLSysInterpreter\n}\n");
}

TEST_F(Registry, ListsInByteOrderButKeepsInsertionOrder) {
  FLSysString* value = new FLSysString("v");
  for (const char* name : {"b", "a", "B"}) sys->setAttribute(name, value);
  sys->setAttribute("nothing", nullptr);
  MemoryManager::release(value);
  Capture out(systemChannel);
  sys->display(systemChannel);
  EXPECT_EQ(out.text(),
            "FLSysInterpreter{\n  B : \"v\"\n  a : \"v\"\n  b : \"v\"\n  nothing : NULL\n  sys : aFLSysInterpreter\n}\n");
  std::vector<std::string> order;
  for (auto it : sys->giveRegistry().items()) order.push_back(*sys->giveRegistry().key(it));
  EXPECT_EQ(order, (std::vector<std::string>{"sys", "b", "a", "B", "nothing"}));
}

TEST_F(Registry, HoldsOneReferencePerEntry) {
  FLSysString* first = new FLSysString("1");
  FLSysString* second = new FLSysString("2");
  MemoryManager::lock(first);  // the test's own reference, kept to watch the count
  sys->setAttribute("x", first);
  EXPECT_EQ(first->giveUseCount(), 3);
  sys->setAttribute("x", first);  // stored again under its own name
  EXPECT_EQ(first->giveUseCount(), 3);

  FLSysObject* read = sys->methodCall("x", nullptr);  // a lookup answers with one reference
  EXPECT_EQ(read, first);
  EXPECT_EQ(first->giveUseCount(), 4);
  MemoryManager::release(read);

  sys->setAttribute("x", second);  // replacing releases the old value
  EXPECT_EQ(first->giveUseCount(), 2);
  EXPECT_EQ(second->giveUseCount(), 2);
  sys->removeAttribute("x");
  EXPECT_EQ(second->giveUseCount(), 1);
  sys->removeAttribute("x");  // absent: nothing happens
  EXPECT_FALSE(sys->findAttrItem("x"));

  sys->setAttribute("y", first);
  sys->clear();
  EXPECT_EQ(first->giveUseCount(), 2);
  EXPECT_FALSE(sys->findAttrItem("sys"));
  MemoryManager::release(first);
  MemoryManager::release(first);
  MemoryManager::release(second);
}

TEST_F(Registry, LiteralNamesAreConstants) {
  Capture errors(errorChannel);
  FLSysString* value = new FLSysString("v");
  for (const char* name : {"42", "-", "\"s\""}) {
    sys->setAttribute(name, value);
    sys->removeAttribute(name);
  }
  EXPECT_EQ(value->giveUseCount(), 1);
  std::string expected;
  for (int i = 0; i < 6; ++i) expected += shownError("Assignment to a constant like string or int isnot possible.");
  EXPECT_EQ(errors.text(), expected);
  MemoryManager::release(value);
}

// Blocks run their text line by line through sys (read in the F-Logic syntax).
class Blocks : public Registry {};

TEST_F(Blocks, RunsCompleteLinesOnly) {
  struct Case {
    const char* text;
    const char* printed;
    const char* answer;  // "sys", "null" or the escape's text
  };
  const std::vector<Case> cases = {
      {"?- sys.echo@(\"1\").\n\n?- sys.echo@(\"2\")", "1\n", "sys"},
      {"?- sys.echo@(\"1\").\n?- sys.end.\n?- sys.echo@(\"2\").\n", "1\n2\n", "sys"},
      {"?- sys.echo@(\"1\").\n?- sys.return.\n", "1\n", "return"},
      {"?- sys.echo@(\"1\").\n?- sys.nope.\n", "1\n", "null"},
      {"?- sys.echo@(\"no newline\").", "", "null"},
      {"", "", "null"},
  };
  HandlerState quiet(2, 0);
  for (const Case& c : cases) {
    Capture out(answerChannel);
    Block* block = new Block(sys, c.text);
    EXPECT_EQ(sys->giveUseCount(), 2);
    FLSysObject* answer = block->doIt(nullptr);
    EXPECT_EQ(out.text(), c.printed) << c.text;
    std::string kind = !answer ? "null" : answer == sys ? "sys" : static_cast<std::string>(*answer);
    EXPECT_EQ(kind, c.answer) << c.text;
    MemoryManager::release(answer);
    MemoryManager::release(block);
    EXPECT_EQ(sys->giveUseCount(), 1) << c.text;
  }
}

TEST_F(Blocks, NeedsAnInterpreter) {
  Capture errors(errorChannel);
  Block* block = new Block(nullptr, "?- sys.echo@(\"1\").\n");
  EXPECT_EQ(block->doIt(nullptr), nullptr);
  EXPECT_EQ(errors.text(), shownError("There is no interpreter found."));
  MemoryManager::release(block);
}

// A block whose text does not end in a line end leaves its last statement
// unrun, and says so.
TEST_F(Blocks, TextWithoutLineEndIsReported) {
  Capture errors(errorChannel), out(answerChannel);
  Block* block = new Block(sys, "?- sys.echo@(\"1\").\n?- sys.echo@(\"no newline\").  ");
  FLSysObject* answer = block->doIt(nullptr);
  EXPECT_EQ(answer, sys);
  MemoryManager::release(answer);
  EXPECT_EQ(out.text(), "1\n");
  EXPECT_EQ(errors.text(), shownError("Block text without a line end is not run: ?- sys.echo@(\"no newline\").  "));
  MemoryManager::release(block);
}

// Runs nest at most 64 deep: a block that runs itself, or a file that
// consults itself, ends with one report instead of a stack overflow, and sys
// goes on working.
TEST_F(Registry, RunsNestAtMost64Deep) {
  std::string name = ::testing::TempDir() + "tarno_self_" + std::to_string(getpid()) + ".flp";
  {
    std::ofstream file(name);
    file << "?- sys.echo@(\"in\").\n?- sys.consult@(\"" << name << "\").\n";
  }
  FLSysObject* meta = new BlockMeta();
  sys->setAttribute("classBlock", meta);
  MemoryManager::release(meta);
  struct Case {
    std::string text;
    std::string start;  // of the run refused
    std::string echoed;
  } cases[] = {
      {"?- sys[b -> sys.classBlock.new@(sys, \"?- sys.b.doIt.\\n\")]. ?- sys.b.doIt.", "?- sys.b.doIt.", ""},
      {"?- sys.consult@(\"" + name + "\").", name, "in\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Capture errors(errorChannel), out(answerChannel);
    EXPECT_EQ(sys->interpreteFile(c.text, 1), nullptr);
    EXPECT_EQ(errors.text(), shownError("Nesting of consulted files and blocks too deep (64): " + c.start));
    // The outermost run is the text itself: the 63 runs nested in it echo.
    std::string echoes;
    for (int i = 0; i < FLSysInterpreter::MaxRunNesting - 1; ++i) echoes += c.echoed;
    EXPECT_EQ(out.text(), echoes);
  }
  Capture out(answerChannel);
  EXPECT_EQ(sys->interpreteFile("?- sys.echo@(\"after\").", 1), sys);
  EXPECT_EQ(out.text(), "after\n");
  std::remove(name.c_str());
}

// sys cannot remove itself; a directory is no program file; resetStream
// without an earlier stream fails and says so.
TEST_F(Registry, CommandsThatWouldStopEverythingAreRefused) {
  Capture errors(errorChannel);
  OutputChannel* channel = new OutputChannel();
  sys->setAttribute("c", channel);
  MemoryManager::release(channel);
  const std::string folder = ::testing::TempDir();
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"?- sys.remove@(\"sys\").", shownError("A method was called with an invalid argument.")},
      {"?- sys.consult@(\"" + folder + "\").", shownError(folder + ": No such file or directory")},
      {"?- sys.load@(\"" + folder + "\").", shownError(folder + ": No such file or directory")},
      {"?- sys.c.resetStream.", shownError("resetStream: the channel has no earlier stream to return to")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    errors.clear();
    FLSysObject* answer = sys->interpreteFile(c.text, 1);
    // ("load" also meets the placeholder driver, which reports as well.)
    EXPECT_NE(errors.text().find(c.error), std::string::npos) << errors.text();
    if (answer != sys) {
      EXPECT_EQ(answer, nullptr);
    }
  }
  EXPECT_TRUE(sys->findAttrItem("sys"));
  EXPECT_EQ(sys->interpreteFile(folder, 0), nullptr);
  FLSysObject* end = sys->interpreteFile("?- sys.end.", 1);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(static_cast<std::string>(*end), "end");
  MemoryManager::release(end);
}

// The placeholder driver refuses queries and engine commands but keeps the
// facts and rules consulted before a driver is installed.
TEST_F(Registry, PlaceholderDriverCollectsFactsAndRefusesTheRest) {
  const std::string refused =
      shownError("KedoInterpreter needs an instance of class FLogicInterpreter to execute this command");
  Capture errors(errorChannel), system(systemChannel);
  FLogicInterpreter* driver = sys->giveInterpreter();
  EXPECT_EQ(sys->interpreteFile("p(a). q(X) :- p(X). ?- p(X).", 1), nullptr);
  EXPECT_EQ(errors.text(), refused);
  ASSERT_NE(driver->giveCurrentProgram(), nullptr);
  EXPECT_EQ(driver->giveCurrentProgram()->giveParsetree()->length(), 2);

  for (const char* command : {"eval", "tp", "forgetProgram"}) {
    errors.clear();
    EXPECT_EQ(sys->methodCall(command, nullptr), nullptr) << command;
    EXPECT_EQ(errors.text(), refused) << command;
  }
  errors.clear();
  FLSysObject* shown = sys->methodCall("showProgram", nullptr);  // nothing shown, sys answered
  EXPECT_EQ(shown, sys);
  MemoryManager::release(shown);
  EXPECT_EQ(errors.text(), refused);
  EXPECT_EQ(driver->giveCurrentProgram()->giveParsetree()->length(), 2);

  driver->display(systemChannel);
  EXPECT_EQ(system.text(), "a corrupted FLogicInterpreter \n");
  EXPECT_EQ(driver->isOk(), 0);
}

}  // namespace
}  // namespace tarno
