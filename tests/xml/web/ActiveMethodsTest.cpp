// Active methods of url objects: which facts are active when they are
// inserted, which stored facts count when their host becomes a url, the
// parse mode each hands to the fetch, the arrows the hooks let through, and
// fetches asked for while a document is being parsed.
#include <gtest/gtest.h>

#include "access/OMAccess.h"
#include "objectbase/delta.h"
#include "xml/web/WebTestSupport.h"

namespace tarno {
namespace {

const std::string u = "http://h/a.xml";

struct PatternCase {
  const char* label;
  const char* method;
  std::vector<const char*> args;
  const char* expected;  // "" when the fact is not active
};

// The fact U[method@(args) -> d] inserted while U is a url.
TEST_F(WebTest, ActiveFactPatternsGiveTheirParseMode) {
  const PatternCase cases[] = {
      {"get", "get", {}, "mode 0 references 0 named 0 ordering 0 signatures [] prefix [] parentLink 0"},
      {"parse", "parse", {}, "mode 3 references 1 named 0 ordering 0 signatures [] prefix [] parentLink 0"},
      {"prolog", "parse", {"prolog"}, "mode 1 references 0 named 0 ordering 0 signatures [] prefix [] parentLink 0"},
      {"dtd", "parse", {"dtd", "f"}, "mode 2 references 0 named 0 ordering 0 signatures [] prefix f parentLink 0"},
      {"sgml refs", "parse", {"sgml", "references", "x"},
       "mode 4 references 1 named 0 ordering 1 signatures [] prefix x parentLink 0"},
      {"sgml nil", "parse", {"sgml", "nil", "x"},
       "mode 4 references 0 named 0 ordering 1 signatures [] prefix x parentLink 0"},
      {"xml", "parse", {"xml", "references", "ordering", "dtd", "p"},
       "mode 5 references 1 named 1 ordering 1 signatures dtd prefix p parentLink 0"},
      {"xml nil", "parse", {"xml", "nil", "nil", "a", "b"},
       "mode 5 references 0 named 1 ordering 0 signatures a prefix b parentLink 0"},
      {"sgml other R", "parse", {"sgml", "f", "x"}, ""},
      {"xml other R", "parse", {"xml", "f", "ordering", "dtd", "p"}, ""},
      {"xml other O", "parse", {"xml", "nil", "f", "dtd", "p"}, ""},
      {"one argument not prolog", "parse", {"sgml"}, ""},
      {"two arguments not dtd", "parse", {"xml", "f"}, ""},
      {"four arguments", "parse", {"xml", "nil", "nil", "a"}, ""},
      {"get with an argument", "get", {"prolog"}, ""},
      {"other method", "fetch", {}, ""},
  };
  const InternalName host = url(u);
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.label);
    web->requests.clear();
    std::vector<InternalName> args;
    for (const char* a : c.args) args.push_back(obj(a));
    const InternalName doc = obj(std::string("d_") + std::to_string(&c - cases));
    EXPECT_EQ(fact(host, obj(c.method), args, doc), 1);
    const std::vector<std::string> expected =
        *c.expected ? std::vector<std::string>{"\"" + u + "\" " + text(doc) + ": " + c.expected} : std::vector<std::string>{};
    EXPECT_EQ(requests(), expected);
  }
}

TEST_F(WebTest, GetCountsOnlyOnAUrlWhileParsePatternsActOnAnyHost) {
  const InternalName page = str("file:/p.html"), doc = str("file:/q.xml");
  fact(page, obj("get"), {}, obj("d"));
  EXPECT_TRUE(web->requests.empty());
  fact(doc, obj("parse"), {}, obj("e"));
  EXPECT_EQ(requests(), (std::vector<std::string>{"\"file:/q.xml\" e: mode 3 references 1 named 0 ordering 0 "
                                                  "signatures [] prefix [] parentLink 0"}));
  // The membership fact finds the stored get fact (and the parse fact of
  // the other string stays done).
  web->requests.clear();
  web->insert(page, InternalName::url, InhMember);
  ASSERT_EQ(web->requests.size(), 1u);
  EXPECT_EQ(web->requests[0].url, page);
  EXPECT_EQ(web->requests[0].spec.mode, 0);
}

TEST_F(WebTest, MembershipFindsStoredActiveFactsInOrderWithoutTestingRAndO) {
  const InternalName host = str("http://h/b");
  // Inserted while host is no url: only the parse patterns act at once, and
  // these two are not active patterns at insertion time.
  fact(host, obj("parse"), {obj("xml"), obj("f"), obj("g"), obj("a"), obj("b")}, obj("d5"));
  fact(host, obj("parse"), {obj("sgml"), obj("f"), obj("x")}, obj("d4"));
  fact(host, obj("get"), {}, obj("d0"));
  EXPECT_TRUE(web->requests.empty());
  fact(host, obj("parse"), {obj("dtd"), obj("f")}, obj("d2"));
  fact(host, obj("parse"), {obj("prolog")}, obj("d1"));
  fact(host, obj("parse"), {}, obj("d3"));
  web->requests.clear();
  web->insert(host, InternalName::url, InhMember);
  const std::string h = "\"http://h/b\" ";
  EXPECT_EQ(requests(), (std::vector<std::string>{
                            h + "d0: mode 0 references 0 named 0 ordering 0 signatures [] prefix [] parentLink 0",
                            h + "d3: mode 3 references 1 named 0 ordering 0 signatures [] prefix [] parentLink 0",
                            h + "d1: mode 1 references 0 named 0 ordering 0 signatures [] prefix [] parentLink 0",
                            h + "d2: mode 2 references 0 named 0 ordering 0 signatures [] prefix f parentLink 0",
                            h + "d4: mode 4 references 0 named 0 ordering 1 signatures [] prefix x parentLink 0",
                            h + "d5: mode 5 references 0 named 1 ordering 0 signatures a prefix b parentLink 0",
                        }));
}

TEST_F(WebTest, EveryNewClassOfAUrlAndEveryMemberOfANewUrlSubclassIsChecked) {
  const InternalName a = str("file:/a"), b = str("file:/b"), plain = str("file:/c");
  fact(a, obj("get"), {}, obj("da"));
  fact(b, obj("get"), {}, obj("db"));
  web->insert(a, obj("site"), InhMember);
  web->insert(b, obj("page"), InhMember);
  web->insert(obj("page"), obj("site"), InhSubclass);
  web->insert(plain, obj("site"), InhMember);
  EXPECT_TRUE(web->requests.empty());
  // site :: url: every member of site, b through page, is checked once.
  web->insert(obj("site"), InternalName::url, InhSubclass);
  ASSERT_EQ(web->requests.size(), 2u);
  EXPECT_EQ(web->requests[0].doc, obj("da"));
  EXPECT_EQ(web->requests[1].doc, obj("db"));
  // A further class of a url member checks it again; a fact already stored
  // checks nothing.
  web->requests.clear();
  web->insert(a, obj("archive"), InhMember);
  web->insert(a, obj("archive"), InhMember);
  ASSERT_EQ(web->requests.size(), 1u);
  EXPECT_EQ(web->requests[0].doc, obj("da"));
}

TEST_F(WebTest, OnlyNewSingleValuedFactsAndPathsAreActive) {
  const InternalName host = url(u);
  InternalName path;
  fact(host, obj("parse"), {}, obj("d"), MtSet);
  fact(host, obj("parse"), {}, obj("d"), MtFuncInherit);
  EXPECT_EQ(web->insertPath(host, obj("get"), nullptr, 0, MtFuncInherit, path), 1);
  EXPECT_TRUE(web->requests.empty());
  // U.parse: the path object is the document object.
  path = InternalName::UndefinedObject;
  EXPECT_EQ(web->insertPath(host, obj("get"), nullptr, 0, MtFunc, path), 1);
  ASSERT_EQ(web->requests.size(), 1u);
  EXPECT_EQ(web->requests[0].doc, path);
  // The same fact again is not new.
  InternalName again;
  EXPECT_EQ(web->insertPath(host, obj("get"), nullptr, 0, MtFunc, again), 0);
  EXPECT_EQ(fact(host, obj("parse"), {obj("prolog")}, obj("p")), 1);
  EXPECT_EQ(fact(host, obj("parse"), {obj("prolog")}, obj("p")), 0);
  EXPECT_EQ(web->requests.size(), 2u);
}

TEST_F(WebTest, NewActiveFactsActWhileTheStoreRecordsDeltas) {
  // A semi-naive round records deltas: a new fact without a delta predicate
  // is still a change, and fetches its document.
  delta record;
  ASSERT_EQ(om->enableDeltaPreds(&record), 1);
  const InternalName host = url(u);
  EXPECT_EQ(fact(host, obj("parse"), {obj("prolog")}, obj("p")), 1);
  InternalName path;
  EXPECT_EQ(web->insertPath(host, obj("get"), nullptr, 0, MtFunc, path), 1);
  // A stored fact on a string that becomes a url.
  const InternalName later = str("http://h/b.xml");
  fact(later, obj("get"), {}, obj("b"));
  web->insert(later, InternalName::url, InhMember);
  om->disableDeltaPreds();
  EXPECT_EQ(requests().size(), 3u);
  EXPECT_EQ(web->requests[1].doc, path);
  EXPECT_EQ(web->requests[2].doc, obj("b"));
}

TEST_F(WebTest, ArrowsOutsideTheirRangeAreRefused) {
  const InternalName host = url(u);
  for (int type : {-1, 9, 99, 1000}) {
    SCOPED_TRACE(type);
    reports.clear();
    EXPECT_EQ(fact(host, obj("parse"), {}, obj("d"), static_cast<MethodType>(type)), 0);
    EXPECT_TRUE(reports.saw(OMAccess::WrongMetType));
  }
  for (int type : {1, 2, 4, 6, 9, 99, 105}) {
    SCOPED_TRACE(type);
    reports.clear();
    InternalName result;
    EXPECT_EQ(web->insertPath(host, obj("parse"), nullptr, 0, static_cast<MethodType>(type), result), 0);
    EXPECT_TRUE(reports.saw(OMAccess::WrongMetType));
  }
  EXPECT_TRUE(web->requests.empty());
  Iterator* stored = web->iterateOverAllProperties(host, MtAny);
  int rows = 0;
  if (stored)
    for (int more = stored->first(); more; more = stored->next()) ++rows;
  MemoryManager::release(stored);
  EXPECT_EQ(rows, 0);
}

// Arithmetic in facts and heads reaches the path insertion.
TEST_F(WebTest, ArithmeticPathsAreComputed) {
  const struct {
    MethodType op;
    InternalName a, b, expected;
  } cases[] = {
      {MtPlus, integer(1), integer(2), integer(3)},  {MtMinus, integer(1), integer(2), integer(-1)},
      {MtTimes, integer(4), integer(2), integer(8)}, {MtIntDiv, integer(7), integer(2), integer(3)},
      {MtDivide, integer(8), integer(2), integer(4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    reports.clear();
    InternalName result;
    EXPECT_EQ(web->insertPath(c.a, c.b, nullptr, 0, c.op, result), 0);
    EXPECT_EQ(result, c.expected);
    EXPECT_TRUE(reports.quiet());
  }
  InternalName result;
  EXPECT_EQ(web->insertPath(integer(1), integer(0), nullptr, 0, MtDivide, result), -1);
  EXPECT_FALSE(reports.quiet());
}

TEST_F(WebTest, MakeEqualMergesOneAtATimeAndChecksMergedUrls) {
  EXPECT_EQ(web->makeEqual(), 0);
  // Objects other than strings may be merged.
  const InternalName page = obj("page"), alias = obj("alias");
  web->insert(page, InternalName::url, InhMember);
  fact(alias, obj("get"), {}, obj("d"));
  EXPECT_TRUE(web->requests.empty());
  int changed = 0;
  web->makeEqual(alias, page, changed);
  ASSERT_TRUE(changed);
  EXPECT_EQ(web->makeEqual(), 1);
  ASSERT_EQ(web->requests.size(), 1u);
  EXPECT_EQ(web->requests[0].spec.mode, 0);
  EXPECT_TRUE(holds(web->requests[0].url, InternalName::url, InhMember));
  EXPECT_EQ(web->makeEqual(), 0);
}

// While a document is parsed, the fetches its facts make active wait for
// the parse to end; a DTD, which the parse itself needs, is fetched at once.
TEST_F(WebTest, FetchesAskedForDuringAParseRunAfterIt) {
  ParseModeSpec get, dtd, xml;
  dtd.mode = 2;
  xml.mode = 5;
  const InternalName page = str("file:/page");
  auto docs = [&] {
    std::string out;
    for (const auto& r : web->requests) out += text(r.doc) + " ";
    return out;
  };
  web->onAccess = [&](const RecordingWebAccess::Request& r) {
    // The first queued document's own parse asks for one more document.
    if (r.doc == obj("d1")) web->runParse([&] { web->requestAccess(page, get, obj("d4")); });
  };
  web->runParse([&] {
    web->requestAccess(page, get, obj("d1"));
    web->requestAccess(page, dtd, obj("d2"));
    web->requestAccess(page, xml, obj("d3"));
    EXPECT_EQ(docs(), "d2 ");
  });
  EXPECT_EQ(docs(), "d2 d1 d3 d4 ");
  // Outside a parse a request is fetched at once.
  web->requestAccess(page, xml, obj("d5"));
  EXPECT_EQ(docs(), "d2 d1 d3 d4 d5 ");
}

TEST(ParseModeSpecTest, StartsEmptyAndCopiesByValue) {
  ParseModeSpec spec;
  EXPECT_EQ(spec.mode, 0);
  EXPECT_EQ(spec.references, 0);
  EXPECT_EQ(spec.named, 0);
  EXPECT_EQ(spec.ordering, 0);
  EXPECT_EQ(spec.signatureSource, InternalName::nilsym);
  EXPECT_EQ(spec.prefix, InternalName::nilsym);
  EXPECT_EQ(spec.parentLink, 0);
  ParseModeSpec copy = spec;
  copy.mode = 5;
  copy.prefix = InternalName::dtd;
  EXPECT_EQ(spec.mode, 0);
  EXPECT_EQ(spec.prefix, InternalName::nilsym);
}

}  // namespace
}  // namespace tarno
