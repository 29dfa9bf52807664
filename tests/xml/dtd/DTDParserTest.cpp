// The DTD parser object and its driver: opening and closing, one parse per
// driver, the start-condition stack and its reports, scanner failures,
// nesting and width limits, and what reaches the terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "DTDTestSupport.h"
#include "runtime/ErrorHandler.h"
#include "runtime/ManagedRef.h"
#include "support/ChannelCapture.h"
#include "xml/dtd/DTDElemSpec.h"
#include "xml/dtd/DTDParser.h"
#include "xml/dtd/DTDPropSpec.h"
#include "xml/dtd/DTDPropSpecList.h"

namespace tarno::dtdtest {
namespace {

// Id, message, place, error number and origin of every report shown.
constexpr int fullReport = 1 | 2 | 4 | 32 | 64;

std::string parseErrorReport(const std::string& message, const std::string& place) {
  return "\n*** ERROR : ParseError\n" + message + "\n" + place + "\nError Number: 1\nOrigin Number: 3\n\n";
}

// A DTD file in the temporary directory, removed again at the end of the test.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& text)
      : name(::testing::TempDir() + "dtd_" + std::to_string(::getpid()) + "_" + std::to_string(++count) + ".dtd") {
    std::ofstream(name, std::ios::binary) << text;
  }
  ~TemporaryFile() { std::remove(name.c_str()); }
  const std::string name;

 private:
  static inline int count = 0;
};

std::string nested(int depth) {
  return "<!ELEMENT a " + std::string(depth, '(') + "b" + std::string(depth, ')') + ">";
}

// Parses through a fresh driver and answers the flag; the DTD is released.
int parseFlag(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream discarded;
  InternalDTDParser driver(in, &discarded);
  int ok = -1;
  MemoryManager::release(driver.parse(&ok));
  return ok;
}

TEST(DTDParser, OpensParsesAndCloses) {
  TemporaryFile file("<!ELEMENT book (title, author+)>\n<!ELEMENT title (#PCDATA)>\n");
  ManagedRef<DTDParser> parser = ManagedRef<DTDParser>::adopt(new DTDParser());
  EXPECT_EQ(parser->isA("DTDParser"), 1);
  EXPECT_EQ(parser->isA("FLSysObject"), 1);
  EXPECT_EQ(parser->isA("FParser"), 0);

  int ok = 7;
  EXPECT_EQ(parser->parse(&ok), nullptr);
  EXPECT_EQ(ok, 7);

  ASSERT_EQ(parser->open(file.name), 1);
  ManagedRef<InternalDTD> dtd = ManagedRef<InternalDTD>::adopt(parser->parse(&ok));
  ASSERT_TRUE(dtd);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(dtd->getElementSpecs()->size(), 2);
  // One parse per file: the driver is spent.
  EXPECT_EQ(parser->parse(&ok), nullptr);
  EXPECT_EQ(ok, 0);

  parser->close();
  ok = 7;
  EXPECT_EQ(parser->parse(&ok), nullptr);
  EXPECT_EQ(ok, 7);
  // Opening again gives a fresh driver.
  ASSERT_EQ(parser->open(file.name), 1);
  EXPECT_EQ(ManagedRef<InternalDTD>::adopt(parser->parse(&ok))->getElementSpecs()->size(), 2);
}

TEST(DTDParser, AMissingFileIsReported) {
  ErrorChannelCapture errors(fullReport);
  ManagedRef<DTDParser> parser = ManagedRef<DTDParser>::adopt(new DTDParser());
  EXPECT_EQ(parser->open("/nonexistent/x.dtd"), 0);
  EXPECT_EQ(errors.text(), parseErrorReport("/nonexistent/x.dtd: No such file or directory", "DTDParser::open()"));
  EXPECT_EQ(CentralErrorHandler.Actual().Seriousness(), Error::RealError);
  int ok = 7;
  EXPECT_EQ(parser->parse(&ok), nullptr);
  EXPECT_EQ(ok, 7);
}

TEST(DTDParser, ReadsStandardInputAndLeavesItOpen) {
  std::istringstream typed("<!ELEMENT a EMPTY>");
  std::streambuf* saved = std::cin.rdbuf(typed.rdbuf());
  {
    ManagedRef<DTDParser> parser = ManagedRef<DTDParser>::adopt(new DTDParser());
    ASSERT_EQ(parser->open("stdin"), 1);
    int ok = 0;
    ManagedRef<InternalDTD> dtd = ManagedRef<InternalDTD>::adopt(parser->parse(&ok));
    EXPECT_EQ(ok, 1);
    ASSERT_TRUE(dtd);
    EXPECT_EQ(dtd->getElementSpecs()->head()->getName(), "a");
    parser->close();
  }
  EXPECT_TRUE(std::cin.good());
  std::cin.rdbuf(saved);
}

TEST(DTDParser, CharactersNoRuleMatchesNeverReachTheTerminal) {
  // A remote DTD with carriage returns, an escape, a bell and digits.
  TemporaryFile file("<!ELEMENT a EMPTY>\r\n\x1b[\x07;12\r\n<!ELEMENT b ANY>\r\n");
  StandardOutputCapture output;
  ManagedRef<DTDParser> parser = ManagedRef<DTDParser>::adopt(new DTDParser());
  ASSERT_EQ(parser->open(file.name), 1);
  int ok = -1;
  MemoryManager::release(parser->parse(&ok));
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(output.text(), "");
}

TEST(DTDDriver, StateStackOverflowIsReportedOnceAndFailsTheParse) {
  ErrorChannelCapture errors(fullReport);
  EXPECT_EQ(parseFlag(nested(90)), 1);
  EXPECT_EQ(errors.text(), "");
  EXPECT_EQ(parseFlag(nested(200)), 0);
  EXPECT_EQ(errors.text(), parseErrorReport("Lex state stack  overflow", "FParser::yyparse()"));
  errors.clear();
  // Deeper than the grammar's stacks may grow: a failed parse, nothing more.
  EXPECT_EQ(parseFlag(nested(20000)), 0);
  EXPECT_EQ(errors.text(), parseErrorReport("Lex state stack  overflow", "FParser::yyparse()"));
}

TEST(DTDDriver, StateStackUnderflowIsReportedOnce) {
  ErrorChannelCapture errors(fullReport);
  std::istringstream in("-- x");
  std::ostringstream discarded;
  InternalDTDParser driver(in, &discarded);
  driver.lexend(DTDScanner::Group);
  EXPECT_EQ(errors.text(), parseErrorReport("Lex state stack underflow", "FParser::yyparse()"));
  EXPECT_EQ(driver.giveStateDepth(), 0);
  // A comment delimiter with nothing on the stack ends the input; no second report.
  errors.clear();
  driver.giveScanner()->yy_push_state(DTDScanner::Decl);
  EXPECT_EQ(driver.yylex(), 0);
  EXPECT_EQ(errors.text(), "");
}

TEST(DTDDriver, LexendPopsUpToTheConditionAndReentersTheOneBelow) {
  std::istringstream in("");
  std::ostringstream discarded;
  InternalDTDParser driver(in, &discarded);
  for (int condition : {0, 1, 5, 3, 3}) driver.lexbegin(condition);
  driver.lexend(DTDScanner::Decl);  // pops 3, 3, 5; pops 1 and enters it again
  EXPECT_EQ(driver.giveStateDepth(), 2);
  driver.lexend(DTDScanner::Initial);  // pops 1 only; pops 0 and enters it again
  EXPECT_EQ(driver.giveStateDepth(), 1);
}

// A stream that breaks down after its first characters.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string start) : start(std::move(start)) {
    setg(this->start.data(), this->start.data(), this->start.data() + this->start.size());
  }

 protected:
  int_type underflow() override { throw std::runtime_error("device gone"); }

 private:
  std::string start;
};

TEST(DTDDriver, AFailingReadFailsTheParseNotTheProcess) {
  ErrorChannelCapture errors(fullReport);
  FailingBuffer buffer("<!ELEMENT a EMPTY><!ELEMENT b (c, ");
  std::istream in(&buffer);
  std::ostringstream discarded;
  InternalDTDParser driver(in, &discarded);
  driver.reset("remote.dtd");
  int ok = -1;
  EXPECT_EQ(driver.parse(&ok), nullptr);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(errors.text(), parseErrorReport("remote.dtd: input in flex scanner failed", "FParser::yyparse()"));
}

TEST(DTDDriver, OneWideGroupParses) {
  std::string text = "<!ELEMENT a (n0";
  for (int i = 1; i < 100000; ++i) text += "|n" + std::to_string(i);
  text += ")*>";
  std::istringstream in(text);
  InternalDTDParser driver(in, nullptr);
  int ok = 0;
  ManagedRef<InternalDTD> dtd = ManagedRef<InternalDTD>::adopt(driver.parse(&ok));
  ASSERT_TRUE(dtd);
  EXPECT_EQ(ok, 1);
  DTDPropSpecList* subElements = dtd->getElementSpecs()->head()->getSubElSpecs();
  EXPECT_EQ(subElements->getList()->size(), 100000);
  EXPECT_EQ(subElements->find("n77777")->getMaxCard(), 1000);
}

TEST(DTDDriver, LongLiteralsAndCommentsAreOneToken) {
  std::string long_text(1 << 20, 'x');
  for (std::size_t i = 100; i < long_text.size(); i += 1000) long_text[i] = '\n';
  Parsed parsed = parseText("<!-- " + long_text + " --><!ELEMENT a EMPTY><!ATTLIST a t CDATA '" + long_text + "'>");
  EXPECT_EQ(parsed.ok, 1);
  EXPECT_NE(parsed.listing.find("cdata default  " + long_text + "\n"), std::string::npos);
}

}  // namespace
}  // namespace tarno::dtdtest
