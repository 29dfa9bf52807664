// The DTD scanner and the driver's token filter: rules and their priority,
// start conditions, token texts and codes, and what the scanner passes on.
#include <gtest/gtest.h>

#include "DTDTestSupport.h"

namespace tarno::dtdtest {
namespace {

TEST(DTDScanner, TokenCodesStartAt258InTheirOrder) {
  EXPECT_EQ(DTD_MDC, 258);
  EXPECT_EQ(DTD_PEROSPACE, 267);
  EXPECT_EQ(DTD_MINUSGRP, 288);
  EXPECT_EQ(DTD_NAME, 325);
  EXPECT_EQ(DTD_NUMTOK, 329);
  EXPECT_STREQ(tokenName(DTD_KWSUBDOC), "KWSUBDOC");
  EXPECT_STREQ(tokenName(DTD_RNIDEFAULT), "RNIDEFAULT");
}

TEST(DTDScanner, RulesWithinOneCondition) {
  struct Case {
    int condition;
    const char* text;
    const char* tokens;
    const char* echoed;
  };
  const Case cases[] = {
      // Keywords are case-sensitive; a longer name wins over a keyword it begins with.
      {DTDScanner::Decl, "IDREFS IDREFSX idrefs ID", "KWIDREFS NAME(IDREFSX) NAME(idrefs) KWID", ""},
      {DTDScanner::Decl, "o O oo - -- -( +( ( > [", "OH OH NAME(oo) MINUS COM MINUSGRP PLUSGRP GRPO MDC DSO", ""},
      {DTDScanner::Decl, "#FIXED #REQUIRED #CURRENT #CONREF #IMPLIED #DEFAULT #NOTATION",
       "RNIFIXED RNIREQUIRED RNICURRENT RNICONREF RNIIMPLIED RNIDEFAULT RNINOTATION", ""},
      {DTDScanner::Decl, "SYSTEM PUBLIC SDATA PI STARTTAG ENDTAG MS MD NDATA SUBDOC =",
       "KWSYSTEM KWPUBLIC KWSDATA KWPI KWSTAG KWETAG KWMS KWMD KWNDATA KWSUBDOC VI", ""},
      {DTDScanner::Decl, "CDATA RCDATA EMPTY ANY ENTITY ENTITIES NAME NAMES NMTOKEN NMTOKENS",
       "KWCDATA KWRCDATA KWEMPTY KWANY KWENTITY KWENTITIES KWNAME KWNAMES KWNMTOKEN KWNMTOKENS", ""},
      {DTDScanner::Decl, "NUMBER NUMBERS NUTOKEN NUTOKENS NOTATION IDREF",
       "KWNUMBER KWNUMBERS KWNUTOKEN KWNUTOKENS KWNOTATION KWIDREF", ""},
      // Parameter-entity references are not recognised; "%" and blanks are one token.
      {DTDScanner::Decl, "%ent; % \n\tx", "NAME(ent) PEROSPACE NAME(x)", "%;"},
      // A literal keeps its quotes and may span lines.
      {DTDScanner::Decl, "'a \"b\"\nc' \"it's\"", "LITERAL('a \"b\"\nc') LITERAL(\"it's\")", ""},
      // Outside comments and processing instructions digits start no token.
      {DTDScanner::Decl, "12 a1.b_c-d", "NAME(a1.b_c-d)", "12"},
      // A group's indicator belongs to the ")" only when it follows at once.
      {DTDScanner::Group, ")? )+ )* ) ? , | & + * #PCDATA ( (",
       "GRPOPT GRPPLUS GRPREP GRPC OPT SEQ OR AND PLUS REP RNIPCDATA GRPO GRPO", ""},
      {DTDScanner::Group, "CDATA -( >", "NAME(CDATA) GRPO", "->"},
      {DTDScanner::Subset, "<!ELEMENT<!ATTLIST<!SUBCLASS<!ENTITY<!NOTATION<!DOCTYPE]",
       "MDELEMENT MDATTLIST MDSUBCLASS MDENTITY MDNOTATION MDDOCTYPE DSC", ""},
      {DTDScanner::Subset, "<!element x EMPTY>", "NAME(element) NAME(x) NAME(EMPTY)", "<!>"},
      {DTDScanner::Subset, "<!-- <!> <? [", "MDOCOM MDOMDC PIO", "["},
      {DTDScanner::Initial, "<!ELEMENT ] <!DOCTYPE", "NAME(ELEMENT) MDDOCTYPE", "<!]"},
      // Comment text: a single "-" needs two other characters before the next one.
      {DTDScanner::Comment, " a-bc-d ", "STRING( a-bc-d )", ""},
      {DTDScanner::Comment, " a-b-c ", "STRING( a-b) STRING(c )", "-"},
      {DTDScanner::Comment, "x-- a-b-c", "NAME(x--) STRING( a-b) NAME(c)", "-"},
      {DTDScanner::Comment, " x-- ", "STRING( x) COM", ""},
      {DTDScanner::Comment, "a-b-c", "NAME(a-b-c)", ""},
      {DTDScanner::Comment, "two words\nand more--", "STRING(two words\nand more) COM", ""},
      {DTDScanner::Comment, "x -", "STRING(x )", "-"},
      // In a processing instruction everything up to ">" is one string.
      {DTDScanner::ProcInst, "xml version='1.0'?\n>", "STRING(xml version='1.0'?\n) PIC", ""},
      {DTDScanner::ProcInst, "<?>", "PIO PIC", ""},
  };
  for (const Case& c : cases) {
    Scan scan = scanIn(c.condition, c.text);
    EXPECT_EQ(scan.tokens, c.tokens) << c.text;
    EXPECT_EQ(scan.echoed, c.echoed) << c.text;
  }
}

TEST(DTDScanner, EndOfInputInEveryCondition) {
  const int conditions[] = {DTDScanner::Initial, DTDScanner::Subset,   DTDScanner::Group,
                            DTDScanner::Decl,    DTDScanner::ProcInst, DTDScanner::Comment};
  for (int condition : conditions) {
    std::istringstream in("");
    std::ostringstream out;
    DTDScanner scanner(&in, &out);
    scanner.yy_push_state(condition);
    EXPECT_EQ(scanner.yylex(), 0) << condition;
    EXPECT_EQ(scanner.yylex(), 0) << condition;
  }
}

TEST(DTDScanner, FileNameAndLineBelongToTheScanner) {
  std::istringstream in("");
  DTDScanner first(&in, nullptr);
  DTDScanner second(&in, nullptr);
  first.setFileName("a.dtd");
  first.setLineNumber(7);
  EXPECT_EQ(first.getFileName(), "a.dtd");
  EXPECT_EQ(first.getLineNumber(), 7);
  EXPECT_EQ(second.getFileName(), "");
}

TEST(DTDTokenFilter, SwitchesConditionsAsAParseDoes) {
  struct Case {
    const char* text;
    const char* tokens;
    const char* echoed;
  };
  const Case cases[] = {
      {"<!ELEMENT a - O (b, (c | d)*, e?)+ -(x) +(y)>",
       "MDELEMENT NAME(a) MINUS OH GRPO NAME(b) SEQ GRPO NAME(c) OR NAME(d) GRPREP SEQ NAME(e) OPT GRPPLUS "
       "MINUSGRP NAME(x) GRPC PLUSGRP NAME(y) GRPC MDC",
       ""},
      {"<!ATTLIST a t CDATA 'x y' c (r|g) g>",
       "MDATTLIST NAME(a) NAME(t) KWCDATA LITERAL('x y') NAME(c) GRPO NAME(r) OR NAME(g) GRPC NAME(g) MDC", ""},
      // Back in the subset after a declaration: keywords are names again.
      {"<!ELEMENT a EMPTY> EMPTY", "MDELEMENT NAME(a) KWEMPTY MDC NAME(EMPTY)", ""},
      {"<!-- one -- -- two --> x", "MDOCOM STRING( one ) COM COM STRING( two ) COM MDC NAME(x)", ""},
      {"<?xml version='1.0'?><!SUBCLASS a b>",
       "PIO STRING(xml version='1.0'?) PIC MDSUBCLASS NAME(a) NAME(b) MDC", ""},
      // Carriage returns are not white space: one per line is passed on.
      {"<!ELEMENT a EMPTY>\r\n<!ELEMENT b\r\n ANY>\r\n",
       "MDELEMENT NAME(a) KWEMPTY MDC MDELEMENT NAME(b) KWANY MDC", "\r\r\r"},
      {"<!-- x\r\ny -->\r\n", "MDOCOM STRING( x\r\ny ) COM MDC", "\r"},
      // A name group as a declaration's element type: GROUP, then back to DECL.
      {"<!ELEMENT (a|b) EMPTY>", "MDELEMENT GRPO NAME(a) OR NAME(b) GRPC KWEMPTY MDC", ""},
      {"<!DOCTYPE d [ <!ELEMENT a EMPTY> ]> x",
       "MDDOCTYPE NAME(d) DSO MDELEMENT NAME(a) KWEMPTY MDC DSC MDC NAME(x)", ""},
  };
  for (const Case& c : cases) {
    Scan scan = scanThroughDriver(c.text);
    EXPECT_EQ(scan.tokens, c.tokens) << c.text;
    EXPECT_EQ(scan.echoed, c.echoed) << c.text;
  }
}

}  // namespace
}  // namespace tarno::dtdtest
