// The answer printer over small answer relations: the four styles, the modes,
// the texts of identifiers that stand for no value, cancellation, and the
// links of the "html" style.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "access/OMAccess.h"
#include "evaluation/algebra/SetOperand.h"
#include "language/FRule.h"
#include "language/parser/FLogicParser.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "shell/PrettyPrinter.h"
#include "runtime/Flags.h"
#include "runtime/MemoryBound.h"
#include "support/ShellTestSupport.h"

namespace tarno {
namespace {

class AnswerPrinter : public ::testing::Test {
 protected:
  AnswerPrinter() {
    access = new OMAccess(om);
    printer = new PrettyPrinter(access);
  }
  ~AnswerPrinter() override {
    for (FRule* rule : rules) MemoryManager::release(rule);
    MemoryManager::release(printer);
    MemoryManager::release(access);
    MemoryManager::release(om);
    BreakFlag = 0;
  }

  FRule* query(const std::string& text) {
    FLogicParser* parser = new FLogicParser();
    parser->openLine(text);
    int ok = 0;
    FRule* rule = parser->parse(om->getSymTab(), &ok);
    MemoryManager::release(parser);
    rules.push_back(rule);
    return rule;
  }

  InternalName object(const std::string& name) {
    InternalName x;
    om->addObject(om->getSymTab()->getFSymbol(name, InternalName::FunctionSym, 0), x);
    return x;
  }

  // A relation over the query's variables (in the order given) with one row
  // per entry; each row is filed under the key given with it.
  SetOperand* answer(FRule* rule, const std::vector<std::string>& columns,
                     const std::vector<std::pair<InternalName, std::vector<InternalName>>>& rows) {
    leda_list<FSymbol> pattern;
    for (const std::string& c : columns)
      pattern.append(rule->giveVariables()->getFSymbol(c, InternalName::Variable, 0));
    auto* relation = new SetOperand(pattern, Operand::RowSet);
    for (const auto& [key, values] : rows) relation->insert(key, values.data());
    return relation;
  }

  std::string printed(FRule* rule, Operand* relation) {
    ChannelCapture out{answerChannel};
    printer->makeOutput(rule, *relation);
    MemoryManager::release(relation);
    return out.text();
  }

  MainMemOM* om = new MainMemOM();
  OMAccess* access = nullptr;
  PrettyPrinter* printer = nullptr;
  std::vector<FRule*> rules;
  const InternalName none = InternalName::UndefinedObject;
};

TEST_F(AnswerPrinter, HeaderShowsTheQuery) {
  ChannelCapture out{answerChannel};
  printer->makeAddOutput(query("?- anc(ann, X)."));
  EXPECT_EQ(out.text(), "\n% Answer to query : ?- anc(ann,X).\n\n");
}

TEST_F(AnswerPrinter, FalseTrueAndRowsInTheBoundStyle) {
  FRule* q = query("?- anc(ann, X).");
  EXPECT_EQ(printed(q, answer(q, {"X"}, {})), "% false\n");
  FRule* ground = query("?- anc(ann, bob).");
  EXPECT_EQ(printed(ground, answer(ground, {}, {{none, {}}})), "% true\n");

  InternalName bob = object("bob"), cid = object("cid");
  EXPECT_EQ(printed(q, answer(q, {"X"}, {{none, {bob}}, {none, {cid}}})),
            "X/bob   \nX/cid   \n\n% 2 output(s) printed \n");
}

TEST_F(AnswerPrinter, InstanceStylePrintsTheBodyPerAnswer) {
  printer->style("instance");
  FRule* q = query("?- anc(ann, X), p(X, Y).");
  InternalName bob = object("bob"), cid = object("cid");
  EXPECT_EQ(printed(q, answer(q, {"X"}, {{none, {bob}}, {none, {cid}}})),
            "anc(ann,bob), p(bob,Y).\nanc(ann,cid), p(cid,Y).\n\n% 2 output(s) printed \n");
}

TEST_F(AnswerPrinter, ModesAndValuesWithoutText) {
  FRule* q = query("?- p(X).");
  InternalName bob = object("bob");
  printer->mode("poor");
  EXPECT_EQ(printed(q, answer(q, {"X"}, {{none, {bob}}})), "X/" + bob.asString() + "   \n\n% 1 output(s) printed \n");

  printer->mode("first");
  ErrorChannelCapture errors{2};
  InternalName setFrame(7, InternalName::SetFrameName, 0);
  EXPECT_EQ(printed(q, answer(q, {"X"}, {{none, {none}}, {bob, {setFrame}}})),
            "X/_   \nX/???   \n\n% 2 output(s) printed \n");
  EXPECT_EQ(errors.text(), "\n*** ERROR : An InternalName could not be converted into a string by the PrettyPrinter.\n\n");
}

TEST_F(AnswerPrinter, CancelledPrintingStopsBeforeTheNextKeyGroup) {
  FRule* q = query("?- p(X).");
  InternalName a = object("a"), b = object("b");
  BreakFlag = 1;
  EXPECT_EQ(printed(q, answer(q, {"X"}, {{a, {a}}, {b, {b}}})),
            "\n% 0 output(s) printed \n\nPrinting aborted\n");
  EXPECT_EQ(BreakFlag, 0);
}

// Past the memory bound printing ends as a cancel ends it, and says why.
TEST_F(AnswerPrinter, TheMemoryBoundEndsPrintingAsACancelDoes) {
  FRule* q = query("?- p(X).");
  InternalName a = object("a");
  ChannelCapture debug{debugChannel};
  setMemoryBound(1);
  const std::string text = printed(q, answer(q, {"X"}, {{a, {a}}}));
  setMemoryBound(0);
  EXPECT_EQ(text, "\n% 0 output(s) printed \n\nPrinting aborted\n");
  EXPECT_EQ(debug.text(), "evaluation cancelled: memory bound reached\n");
  EXPECT_EQ(BreakFlag, 0);
}

// The cancel key pressed while the first row of a group of three is written:
// the rows after it are not printed, however many one key group holds.
TEST_F(AnswerPrinter, CancelledPrintingStopsWithinAKeyGroup) {
  // Raises the cancel flag at the first line end written.
  struct CancelAtLineEnd : std::streambuf {
    std::string text;
    int overflow(int c) override {
      if (c == traits_type::eof()) return 0;
      if (c == '\n' && text.find('\n') == std::string::npos) BreakFlag = 1;
      text += static_cast<char>(c);
      return c;
    }
  } cancelling;
  std::ostream out(&cancelling);
  auto* stream = new FLSysOStreamImpl<std::ostream>(out, 0);
  answerChannel.setStream(stream);
  MemoryManager::release(stream);

  FRule* q = query("?- p(X).");
  InternalName a = object("a"), b = object("b"), c = object("c");
  SetOperand* relation = answer(q, {"X"}, {{none, {a}}, {none, {b}}, {none, {c}}});
  printer->makeOutput(q, *relation);
  MemoryManager::release(relation);
  if (!answerChannel.resetStream()) answerChannel.releaseStreams();
  EXPECT_EQ(cancelling.text, "X/a   \n\n% 1 output(s) printed \n\nPrinting aborted\n");
  EXPECT_EQ(BreakFlag, 0);
}

// An answer cut short by the cancel key is incomplete: not "% false", not
// "% true", but the end of cancelled printing.
TEST_F(AnswerPrinter, AnAnswerCutShortIsNeitherFalseNorTrue) {
  FRule* open = query("?- p(X).");
  FRule* ground = query("?- p(a).");
  const std::string aborted = "\n% 0 output(s) printed \n\nPrinting aborted\n";
  for (auto [rule, relation] : {std::pair{open, answer(open, {"X"}, {})}, {ground, answer(ground, {}, {})},
                                {ground, answer(ground, {}, {{none, {}}})}}) {
    BreakFlag = 1;
    EXPECT_EQ(printed(rule, relation), aborted);
    EXPECT_EQ(BreakFlag, 0);
  }
}

TEST_F(AnswerPrinter, ResultSetNeedsOneColumn) {
  printer->style("resultSet");
  FRule* q = query("?- p(X, Y).");
  InternalName a = object("a");
  ErrorChannelCapture errors{2};
  EXPECT_EQ(printed(q, answer(q, {"X", "Y"}, {{none, {a, a}}})), "<result>\n");
  EXPECT_EQ(errors.text(), "\n*** ERROR : Result cannot be printed as ResultSet\n\n");
}

// Each value goes through the XML export on debugChannel: an element named
// as its parent refers to it (object when nothing does), a literal as its
// text; an annotated literal stands for its value when they are resolved.
TEST_F(AnswerPrinter, ResultSetWritesEachValueAsXml) {
  printer->style("resultSet");
  printer->setAnnotatedLiterals("on");
  FRule* q = query("?- p(X).");
  InternalName peter = object("peter"), node = object("node");
  node.makeAnnotatedLiteral();
  InternalName text;
  om->addObject(om->getSymTab()->getFSymbol("\"a<b\"", InternalName::StringValue, 0), text);
  access->recordAnnotatedLiteral(node, text);
  ChannelCapture debug{debugChannel};
  EXPECT_EQ(printed(q, answer(q, {"X"}, {{peter, {peter}}, {node, {node}}})),
            "<result>\n\n\n</result>\n\n% 2 output(s) printed \n");
  const bool peterFirst = compare(peter, node) < 0;
  const std::string element = "  <object id='peter' />\n", literal = "a&lt;b";
  EXPECT_EQ(debug.text(), peterFirst ? element + literal : literal + element);
  // The formatter of the export is gone with the answer.
  EXPECT_EQ(om->giveDumpFormatter(), nullptr);
}

TEST_F(AnswerPrinter, UnknownSettingsAreRefusedAndChangeNothing) {
  ErrorChannelCapture errors{2};
  printer->style("HTML");
  printer->mode("fast");
  printer->setAnnotatedLiterals("yes");
  EXPECT_EQ(printer->giveStyle(), PrettyPrinter::Bound);
  EXPECT_EQ(printer->giveMode(), PrettyPrinter::First);
  std::string expected = "\n*** ERROR : A method was called with an invalid argument. \n\n";
  EXPECT_EQ(errors.text(), expected + expected + expected);
}

TEST_F(AnswerPrinter, LinksInHtmlTexts) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"plain", "plain  "},
      {"\"http://a\" and \"ftp://b\"",
       "<A HREF=\"http://a\">\"http://a\"</A> and <A HREF=\"ftp://b\">\"ftp://b\"</A>  "},
      {"\"http://a\"\"file:/b\"", "<A HREF=\"http://a\">\"http://a\"</A><A HREF=\"file:/b\">\"file:/b\"</A>  "},
      {"\"mailto:x", "&quot;mailto:x  "},
      {"a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ChannelCapture out{answerChannel};
    std::string text = c.text;
    printer->printAsLink(text);
    EXPECT_EQ(out.text(), c.written);
  }
}

class HtmlAnswerFile : public AnswerPrinter {
 protected:
  HtmlAnswerFile() {
    char pattern[] = "/tmp/tarno_html_XXXXXX";
    dir = mkdtemp(pattern);
    getcwd(previous, sizeof previous);
    chdir(dir.c_str());
  }
  ~HtmlAnswerFile() override {
    chdir(previous);
    std::remove((dir + "/.karminoutput.html").c_str());
    rmdir(dir.c_str());
  }
  static std::string file() {
    std::ifstream in(".karminoutput.html");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string dir;
  char previous[4096] = {};
};

TEST_F(HtmlAnswerFile, PageHeadsAreAppendedAndClearRestarts) {
  const std::string head = "<HTML>\n<HEAD>\n<TITLE> KARMINs answer </TITLE>\n</HEAD>\n<BODY>\n";
  ChannelCapture out{answerChannel};
  std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);  // no browser is started
  printer->style("html");
  printer->style("html");
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(file(), head + head);
  printer->style("bound");
  printer->style("bound");
  printer->clear();
  EXPECT_EQ(file(), " \n" + head);
}

// Whatever is planted under the answer file's name (a symbolic link, even to
// nothing, or a second hard link) is replaced by a file of the printer's own,
// when the file is opened and when it is restarted; what it led to is kept.
TEST_F(HtmlAnswerFile, APlantedLinkIsNeverWrittenThrough) {
  const std::string head = "<HTML>\n<HEAD>\n<TITLE> KARMINs answer </TITLE>\n</HEAD>\n<BODY>\n";
  const std::string victim = dir + "/victim", missing = dir + "/missing";
  using Plant = int (*)(const char*, const char*);
  const struct {
    const char* kind;
    Plant plant;
    const char* target;  // "victim" or "missing"
  } cases[] = {
      {"symbolic link", ::symlink, "victim"}, {"dangling link", ::symlink, "missing"}, {"hard link", ::link, "victim"}};
  std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);  // no browser is started
  ChannelCapture out{answerChannel};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::ofstream(victim) << "keep\n";
    const std::string target = std::string(c.target) == "victim" ? victim : missing;
    for (bool restart : {false, true}) {
      if (restart) printer->style("html");
      std::remove(".karminoutput.html");
      ASSERT_EQ(c.plant(target.c_str(), ".karminoutput.html"), 0);
      if (restart)
        printer->clear();
      else
        printer->style("html");
      EXPECT_EQ(file(), (restart ? " \n" : "") + head);
      struct stat info {};
      ASSERT_EQ(lstat(".karminoutput.html", &info), 0);
      EXPECT_TRUE(S_ISREG(info.st_mode));
      EXPECT_EQ(info.st_nlink, 1u);
      std::ifstream in(victim);
      std::stringstream kept;
      kept << in.rdbuf();
      EXPECT_EQ(kept.str(), "keep\n");
      EXPECT_NE(::access(missing.c_str(), F_OK), 0);
    }
  }
  for (int pushed = 0; pushed < 6; ++pushed) printer->style("bound");
  setenv("PATH", path.c_str(), 1);
  std::remove(victim.c_str());
}

// The printer keeps the answer file open after another style is chosen; the
// "<BR>" written after the count line, without a line end, is in the file
// all the same.
TEST_F(HtmlAnswerFile, TheFileEndsWithTheMarkAfterTheCountLine) {
  std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);  // no browser is started
  FRule* q = query("?- p(X).");
  ChannelCapture terminal{answerChannel};
  printer->style("html");
  SetOperand* relation = answer(q, {"X"}, {{none, {object("a")}}});
  printer->makeOutput(q, *relation);
  MemoryManager::release(relation);
  printer->style("bound");
  setenv("PATH", path.c_str(), 1);
  const std::string text = file();
  const std::string end = "% 1 output(s) printed \n<BR>";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

// The browser gets the address of the answer file as one argument, however
// long the directory and whatever characters it holds: started anew without
// a lock (or without HOME), asked through "-remote" when the lock exists,
// even as a link to nothing.
TEST_F(HtmlAnswerFile, TheBrowserGetsTheAddressAsOneArgument) {
  const std::string log = dir + "/browser.log";
  {
    std::ofstream stub(dir + "/netscape");
    stub << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > " << log << ".tmp\n/bin/mv " << log << ".tmp "
         << log << "\n";
  }
  chmod((dir + "/netscape").c_str(), 0755);
  const std::string odd = dir + "/an odd $(name) 'with' \"quotes\"; and a length of more than " +
                          std::string(100, 'x');
  ASSERT_EQ(mkdir(odd.c_str(), 0755), 0);
  ASSERT_EQ(chdir(odd.c_str()), 0);
  const std::string address = "file:" + odd + "/.karminoutput.html";
  std::string path = getenv("PATH") ? getenv("PATH") : "";
  std::string home = getenv("HOME") ? getenv("HOME") : "";
  setenv("PATH", dir.c_str(), 1);
  FRule* q = query("?- p(X).");
  auto browserArguments = [&] {
    std::string text;
    for (int tries = 0; tries < 500 && text.empty(); ++tries) {
      std::ifstream in(log);
      std::getline(in, text);
      if (text.empty()) usleep(10000);
    }
    std::remove(log.c_str());
    return text;
  };

  ChannelCapture out{answerChannel};
  printer->style("html");
  unsetenv("HOME");
  printed(q, answer(q, {"X"}, {}));
  EXPECT_EQ(browserArguments(), "[" + address + "]");

  setenv("HOME", dir.c_str(), 1);
  printed(q, answer(q, {"X"}, {}));
  EXPECT_EQ(browserArguments(), "[" + address + "]");

  ASSERT_EQ(mkdir((dir + "/.netscape").c_str(), 0755), 0);
  ASSERT_EQ(symlink("/nonexistent", (dir + "/.netscape/lock").c_str()), 0);
  printed(q, answer(q, {"X"}, {}));
  EXPECT_EQ(browserArguments(), "[-remote][openURL(" + address + ")]");
  printer->style("bound");

  setenv("PATH", path.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
  std::remove((dir + "/.netscape/lock").c_str());
  rmdir((dir + "/.netscape").c_str());
  std::remove((odd + "/.karminoutput.html").c_str());
  ASSERT_EQ(chdir(dir.c_str()), 0);
  rmdir(odd.c_str());
  std::remove((dir + "/netscape").c_str());
}

}  // namespace
}  // namespace tarno
