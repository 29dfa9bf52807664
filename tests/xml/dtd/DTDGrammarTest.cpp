// The DTD grammar: what each declaration builds, the merge steps, the
// content-model cardinalities and the syntax errors, seen through the
// listing of the model.
#include <gtest/gtest.h>

#include "DTDTestSupport.h"

namespace tarno::dtdtest {
namespace {

// Each row pairs DTD text with the parse flag and the exact model listing it must give. Rows run
// through parseText, so the grammar is checked only by its printed result: a change in spacing,
// order or cardinality shows as a failing row. Tables whose rows must leave standard error empty
// go through expectListings; the name-group test has its own loop because its rows must print a
// message, and the syntax-error test keeps bare texts because all of them expect the same failure.
struct Case {
  const char* dtd;
  int ok;
  const char* listing;
};

// Walks the half-open range from begin to end. The checks are EXPECT, not ASSERT, and each streams
// the DTD text, so one failing row names itself and the later rows still run.
void expectListings(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    Parsed parsed = parseText(c->dtd);
    EXPECT_EQ(parsed.ok, c->ok) << c->dtd;
    EXPECT_EQ(parsed.listing, c->listing) << c->dtd;
    // Any output on standard error fails the row, even when flag and listing are right. A DTD that
    // parses with a message therefore can't be added to these tables.
    EXPECT_EQ(parsed.standardError, "") << c->dtd;
  }
}

// The two numbers after a name are its least and greatest count, and 1000 is the greatest count
// that * and + give. In a sequence the counts of a repeated name add up: (a*, a+) is 0..1000 plus
// 1..1000, so 1..2000. Alternatives take the smaller minimum and the larger maximum: (a | a?)
// gives 0..1. A name found in one alternative only keeps its own counts, so (a | b) lists both as
// 1..1 and not as 0..1.
TEST(DTDGrammar, ContentModelCardinalities) {
  // An indicator on a group is set on every name inside it. (a, a)* first adds up to 2..2 and then
  // becomes 0..1000, while ? lowers only the minimum, so (a+, b)? leaves a at 0..1000 and b at
  // 0..1. The & connector adds like a sequence, which makes a 2..2 in (a & b & a).
  const Case cases[] = {
      {"<!ELEMENT e (a, b?, c*)>", 1,
       "Element Type e is elements\nSubelements: \n  a  1  1  \n  b  0  1  \n  c  0  1000  \nSubclasses: \n\n"},
      {"<!ELEMENT e (a | b)>", 1, "Element Type e is elements\nSubelements: \n  a  1  1  \n  b  1  1  \nSubclasses: \n\n"},
      {"<!ELEMENT e (a | a?)>", 1, "Element Type e is elements\nSubelements: \n  a  0  1  \nSubclasses: \n\n"},
      {"<!ELEMENT e (a, a)>", 1, "Element Type e is elements\nSubelements: \n  a  2  2  \nSubclasses: \n\n"},
      {"<!ELEMENT e (a*, a+)>", 1, "Element Type e is elements\nSubelements: \n  a  1  2000  \nSubclasses: \n\n"},
      {"<!ELEMENT e ((a, b)+, c)>", 1,
       "Element Type e is elements\nSubelements: \n  a  1  1000  \n  b  1  1000  \n  c  1  1  \nSubclasses: \n\n"},
      {"<!ELEMENT e (#PCDATA | a | b)*>", 1,
       "Element Type e is mixed\nSubelements: \n  PCDATA  0  1000  \n  a  0  1000  \n  b  0  1000  \nSubclasses: \n\n"},
      {"<!ELEMENT e (#PCDATA)>", 1, "Element Type e is pcdata\nSubelements: \n  PCDATA  0  1  \nSubclasses: \n\n"},
      // Indicators overwrite and do not multiply.
      {"<!ELEMENT e (a, a)*>", 1, "Element Type e is elements\nSubelements: \n  a  0  1000  \nSubclasses: \n\n"},
      {"<!ELEMENT e (a+, b)?>", 1,
       "Element Type e is elements\nSubelements: \n  a  0  1000  \n  b  0  1  \nSubclasses: \n\n"},
      {"<!ELEMENT e ((b|c)*, d)>", 1,
       "Element Type e is elements\nSubelements: \n  b  0  1000  \n  c  0  1000  \n  d  1  1  \nSubclasses: \n\n"},
      {"<!ELEMENT e (a & b & a)>", 1,
       "Element Type e is elements\nSubelements: \n  a  2  2  \n  b  1  1  \nSubclasses: \n\n"},
  };
  // The array's bounds are taken here, so rows can be added without keeping a count.
  expectListings(std::begin(cases), std::end(cases));
}

// Attribute lists and subclasses reach their element whether they stand before or after it, so
// they can't be resolved while the declarations are still being read one by one. Rows with flag 1
// and an empty listing are input that is accepted but builds no element.
TEST(DTDGrammar, DeclarationsAndEdgeCases) {
  const Case cases[] = {
      {"", 1, ""},
      {"<!-- only a comment --> <!> <?pi text?>\n<!-- one -- -- two -->", 1, ""},
      {"<?xml version='1.0'?>\n<!ELEMENT a EMPTY>", 1, "Element Type a is empty\nSubclasses: \n\n"},
      {"<!ELEMENT a - O EMPTY><!ELEMENT b o - CDATA><!ELEMENT c RCDATA><!ELEMENT d ANY -(x) +(y|z)>", 1,
       "Element Type a is empty\nSubclasses: \n\nElement Type b is pcdata\nSubclasses: \n\n"
       "Element Type c is pcdata\nSubclasses: \n\nElement Type d is any\nSubclasses: \n\n"},
      {"<!ELEMENT a (b) +(c)><!ELEMENT b (#PCDATA) -(x, y)>", 1,
       "Element Type a is elements\nSubelements: \n  b  1  1  \nSubclasses: \n\n"
       "Element Type b is pcdata\nSubelements: \n  PCDATA  0  1  \nSubclasses: \n\n"},
      // Attributes: the last definition first, completed from its default.
      {"<!ELEMENT a EMPTY><!ATTLIST a x CDATA #IMPLIED y IDREF #REQUIRED>", 1,
       "Element Type a is empty\nAttributes: \n  y  1  1  ref   \n  x  1  1  cdata   \nSubclasses: \n\n"},
      {"<!ELEMENT a EMPTY><!ATTLIST a c (r|g) g t CDATA 'x y'>", 1,
       "Element Type a is empty\nAttributes: \n  t  1  1  cdata default  x y\n"
       "  c  1  1  enum (r g )default  g\nSubclasses: \n\n"},
      // An attribute-list declaration before its element; a later one replaces it.
      {"<!ATTLIST a x CDATA #IMPLIED><!ELEMENT a EMPTY><!ATTLIST a y NMTOKEN #IMPLIED>", 1,
       "Element Type a is empty\nAttributes: \n  y  0  1  token   \nSubclasses: \n\n"},
      // Only the first element of a name receives; unmatched declarations are dropped.
      {"<!ELEMENT a EMPTY><!ELEMENT a ANY><!ATTLIST a x ID #REQUIRED><!ATTLIST b y ID #IMPLIED>", 1,
       "Element Type a is empty\nAttributes: \n  x  1  1  id   \nSubclasses: \n\n"
       "Element Type a is any\nSubclasses: \n\n"},
      {"<!ATTLIST #NOTATION n x CDATA #IMPLIED><!ATTLIST #NOTATION (n|m) y CDATA #IMPLIED>", 1, ""},
      // Subclasses accumulate, sorted, a repeated one twice; unmatched ones are dropped.
      {"<!SUBCLASS z b><!ELEMENT b EMPTY><!SUBCLASS a b><!SUBCLASS a b><!SUBCLASS a c>", 1,
       "Element Type b is empty\nSubclasses: \n  a    a    z  \n"},
      // Names and keywords are case-sensitive and kept as written.
      {"<!ELEMENT Book (Title)>", 1, "Element Type Book is elements\nSubelements: \n  Title  1  1  \nSubclasses: \n\n"},
  };
  expectListings(std::begin(cases), std::end(cases));
}

// All attributes stand in one declaration because a second ATTLIST for the same element would
// replace the first. The listing runs backwards, from n1 to c1, as the last definition comes
// first.
TEST(DTDGrammar, EveryDeclaredValueAndDefault) {
  Parsed parsed = parseText(
      "<!ELEMENT a EMPTY>\n"
      "<!ATTLIST a\n"
      "  c1 CDATA #REQUIRED  c2 CDATA \"lit\"  c3 CDATA #FIXED 'f v'\n"
      "  i1 ID #IMPLIED  r1 IDREF #IMPLIED  r2 IDREF #REQUIRED  r3 IDREFS 'x y'  r4 IDREFS #REQUIRED\n"
      "  t1 NMTOKEN name  t2 NMTOKENS #FIXED name  e1 (p|q|r) #REQUIRED  e2 (p|q) #FIXED q\n"
      "  x1 ENTITY #IMPLIED  x2 ENTITIES #REQUIRED  x3 NAME #CURRENT  x4 NAMES #CONREF\n"
      "  x5 NUMBER #IMPLIED  x6 NUMBERS #IMPLIED  x7 NUTOKEN #REQUIRED  x8 NUTOKENS #IMPLIED\n"
      "  n1 NOTATION (gif | png | jpg) #IMPLIED>\n");
  EXPECT_EQ(parsed.ok, 1);
  // For references and tokens, #REQUIRED gives minimum 1 and the other defaults give 0, while the
  // plural types raise the maximum to 1000: r1 is 0..1, r4 is 1..1000 and t2, a fixed NMTOKENS, is
  // 0..1000. CDATA, ID and the enumerated types stay at 1..1 whatever their default, as i1 and n1
  // show with #IMPLIED.
  EXPECT_EQ(parsed.listing,
            "Element Type a is empty\n"
            "Attributes: \n"
            "  n1  1  1  enum (gif png jpg )  \n"
            "  x8  0  1000  token   \n"
            "  x7  1  1  token   \n"
            "  x6  0  1000  token   \n"
            "  x5  0  1  token   \n"
            "  x4  0  1000  token   \n"
            "  x3  0  1  token   \n"
            "  x2  1  1000  token   \n"
            "  x1  0  1  token   \n"
            "  e2  1  1  enum (p q )fixed  q\n"
            "  e1  1  1  enum (p q r )  \n"
            "  t2  0  1000  token fixed  name\n"
            "  t1  0  1  token default  name\n"
            "  r4  1  1000  ref   \n"
            "  r3  0  1000  ref default  x y\n"
            "  r2  1  1  ref   \n"
            "  r1  0  1  ref   \n"
            "  i1  1  1  id   \n"
            "  c3  1  1  cdata fixed  f v\n"
            "  c2  1  1  cdata default  lit\n"
            "  c1  1  1  cdata   \n"
            "Subclasses: \n\n");
}

TEST(DTDGrammar, SyntaxErrorsFailTheWholeParse) {
  // The rows range from a lower-case keyword and mixed connectors in one group to declarations the
  // grammar does not take and input that ends inside a declaration.
  const char* const texts[] = {
      "<!element x EMPTY>",
      "<!---->",
      "<!--x-->",
      "<!-- a-b-c -->",
      "<!ELEMENT a - EMPTY>",
      "<!ELEMENT a CDATA -(b)>",
      "<!ELEMENT a EMPTY -(b)>",
      "<!ELEMENT a (a, b | c)>",
      "<!ELEMENT a (a | b & c)>",
      "<!ELEMENT a (b)-(c)*>",
      "<!ATTLIST a x (yes) #IMPLIED>",
      "<!ATTLIST a x (1|2) #IMPLIED>",
      "<!ATTLIST a x CDATA 12>",
      "<!ATTLIST a x CDATA #DEFAULT>",
      "<!ATTLIST a>",
      "<!ENTITY % x \"y\">",
      "<!ENTITY x SYSTEM \"/etc/passwd\">",
      "<!DOCTYPE d [ <!ELEMENT a EMPTY> ]>",
      "<!NOTATION n SYSTEM \"x\">",
      "<!ELEMENT a EMPTY> ]",
      "<!ELEMENT a EMPTY> stray",
      "<!ELEMENT a %e; >",
      "<!ELEMENT a EMPTY",
      "<?pi",
      "<?>",
      "<!ELEMENT a (b)><!ELEMENT c (",
  };
  for (const char* text : texts) {
    // The valid element in front gives the parser something to lose. Without it an empty listing
    // would prove little, since a parse that kept the declarations before the error would look the
    // same.
    Parsed parsed = parseText(std::string("<!ELEMENT ok EMPTY>") + text);
    EXPECT_EQ(parsed.ok, 0) << text;
    // Nothing read before the error may survive, so a failed parse is never a partial model.
    EXPECT_EQ(parsed.listing, "") << text;
  }
}

// A name group in the place of an element name is no syntax error for the flag: ok stays 1, the
// one declaration is dropped, and the rest of the DTD is still built.
TEST(DTDGrammar, NameGroupAsElementTypeIsSkippedWithAMessage) {
  const Case cases[] = {
      {"<!ELEMENT (a|b) EMPTY><!ELEMENT c EMPTY>", 1, "Element Type c is empty\nSubclasses: \n\n"},
      {"<!ELEMENT c EMPTY><!ATTLIST (c, d) x CDATA #IMPLIED>", 1, "Element Type c is empty\nSubclasses: \n\n"},
      {"<!ELEMENT c EMPTY><!SUBCLASS (a|b) c>", 1, "Element Type c is empty\nSubclasses: \n\n"},
  };
  for (const Case& c : cases) {
    Parsed parsed = parseText(c.dtd);
    EXPECT_EQ(parsed.ok, c.ok) << c.dtd;
    EXPECT_EQ(parsed.listing, c.listing) << c.dtd;
    // The comparison is exact and each row holds one such declaration, so the message has to
    // appear once, neither missing nor repeated.
    EXPECT_EQ(parsed.standardError, "SYNTAX ERROR\n") << c.dtd;
  }
}

}  // namespace
}  // namespace tarno::dtdtest
