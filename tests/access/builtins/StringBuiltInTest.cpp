// The string built-ins, POSIX "match" and Perl "pmatch" answered by the access layer: string
// and document subjects (a document is an object whose local file the access
// layer names), the length limits, bad patterns and "sgmlprint".
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "access/builtins/BuiltInTestSupport.h"

namespace tarno {
namespace {

// Calls the string built-ins by name through the access layer and compares the rows they answer,
// written as text, with the expected ones; a row repeats the bound arguments and fills in the
// unbound ones. The fixture's documents member decides whether the object doc has a local file, so
// document() has to run before a call that reads doc as a document. The sgmlprint tests extend the
// same fixture with facts that form small element trees and catch what is written on standard
// output.
const char* const notSafe = "Answer not safe";
const char* const tooLong = "String too long";

class StringBuiltInTest : public BuiltInTest {
 protected:
  ~StringBuiltInTest() override {
    if (!documents->fileName.empty()) std::remove(documents->fileName.c_str());
  }
  // Makes doc a document whose local file holds bytes.
  void document(const std::string& bytes) {
    documents->document = obj("doc");
    // The process id keeps test programs running side by side from sharing a file. A second call
    // within one test reuses the name, and opening the stream drops the old content.
    documents->fileName = ::testing::TempDir() + "tarno_builtin_doc_" + std::to_string(::getpid());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a built-in opens it. Binary mode leaves newlines and NUL bytes as they are.
    std::ofstream(documents->fileName, std::ios::binary) << bytes;
  }
  // Argument order of both pattern built-ins: subject, pattern, all formats, then all results.
  // Result i belongs to format i, so both lists should have the same length.
  static std::vector<std::string> patternArguments(const std::string& subject, const std::string& pattern,
                                                   std::vector<std::string> formats, std::vector<std::string> results) {
    std::vector<std::string> args{subject, pattern};
    args.insert(args.end(), formats.begin(), formats.end());
    args.insert(args.end(), results.begin(), results.end());
    return args;
  }
  Rows match(const std::string& subject, const std::string& pattern, std::vector<std::string> formats,
             std::vector<std::string> results) {
    return ask("match", patternArguments(subject, pattern, std::move(formats), std::move(results)));
  }
  // The result columns of each row of "pmatch", joined by ",".
  Rows pmatch(const std::string& subject, const std::string& pattern, std::vector<std::string> formats,
              std::vector<std::string> results) {
    // Taken here because results is moved from in the call below.
    std::size_t n = results.size();
    Rows out;
    for (const std::string& row : ask("pmatch", patternArguments(subject, pattern, std::move(formats), std::move(results)))) {
      std::size_t at = row.size();
      // Steps back from the end of the row over n column starts. With n = 2 and a row ending in
      // ,'$1','42','key' the first step stops at the comma before 'key', the second at the one
      // before '42', and the text kept is '42','key'. This relies on results that are quoted
      // strings and do not contain a comma followed by a quote themselves.
      for (std::size_t columns = 0; columns < n;) {
        at = row.rfind(",'", at - 1);
        if (at == std::string::npos) return {"unexpected row " + row};
        ++columns;
      }
      out.push_back(row.substr(at + 1));
    }
    return out;
  }
};

TEST_F(StringBuiltInTest, Strlen) {
  // Numbers are measured by their written form, so 12345 has 5 characters and #2.5 has 4, the mark
  // included. A bound second argument is compared with the length: 3 holds, 4 does not, and the
  // real #3.0 is not the integer 3. The call is reported as not safe when both arguments are
  // unbound; with the length given it just answers no row.
  check({
      {"strlen", {"'abc'", "X"}, {"'abc',3"}},
      {"strlen", {"''", "X"}, {"'',0"}},
      {"strlen", {"12345", "X"}, {"12345,5"}},
      {"strlen", {"#2.5", "X"}, {"#2.5,4"}},
      {"strlen", {"'abc'", "3"}, {"'abc',3"}},
      {"strlen", {"'abc'", "4"}, {}},
      {"strlen", {"'abc'", "#3.0"}, {}},
      {"strlen", {"a", "X"}, {}},
      {"strlen", {"X", "3"}, {}},
      {"strlen", {"X", "Y"}, {}, notSafe},
  });
}

TEST_F(StringBuiltInTest, SubstrOfStrings) {
  // The first argument is the piece, the second the string searched. Upper and lower case count as
  // equal, so 'bc' is found in 'ABC', and the row keeps both spellings. An unbound piece answers
  // nothing, while an unbound string is reported.
  check({
      {"substr", {"'B'", "'abc'"}, {"'B','abc'"}},
      {"substr", {"''", "'abc'"}, {"'','abc'"}},
      {"substr", {"'bc'", "'ABC'"}, {"'bc','ABC'"}},
      {"substr", {"'d'", "'abc'"}, {}},
      {"substr", {"'abcd'", "'abc'"}, {}},
      {"substr", {"2", "12345"}, {"2,12345"}},
      {"substr", {"X", "'abc'"}, {}},
      {"substr", {"a", "'abc'"}, {}},
      {"substr", {"'a'", "doc"}, {}},
      {"substr", {"'a'", "X"}, {}, notSafe},
  });
}

TEST_F(StringBuiltInTest, SubstrOfADocument) {
  // Nine bytes with a NUL at index 6. 'aab' begins at the second A, so a search that has matched
  // two A's from the first one and then fails must not skip past that start. 'zz' lies behind the
  // NUL and is still found, and 'ab\nz' must not match across the NUL. The empty piece, which
  // every string contains, gives no row for a document.
  document(std::string("xAAAB\n\0zz", 9));
  check({
      {"substr", {"'aab'", "doc"}, {"'aab',doc"}},
      {"substr", {"'ab\nz'", "doc"}, {}},
      {"substr", {"'AAAC'", "doc"}, {}},
      {"substr", {"''", "doc"}, {}},
      {"substr", {"'zz'", "doc"}, {"'zz',doc"}},
  });
  // The access layer still names the file, but it can no longer be opened: the call answers no
  // row.
  std::remove(documents->fileName.c_str());
  check({{"substr", {"'aab'", "doc"}, {}}});
}

TEST_F(StringBuiltInTest, StrcatInEveryDirection) {
  // With one part unbound, the known part is cut off the whole: 'abab' without its ending 'ab'
  // leaves 'ab'. No row comes back if the known part does not fit, as 'c' or the longer 'abc'
  // against 'ab'. Unlike substr, the comparison heeds case, so 'A' and 'b' do not make 'ab'. Two
  // unbound arguments leave the split open and are reported.
  check({
      {"strcat", {"'ab'", "'cd'", "X"}, {"'ab','cd','abcd'"}},
      {"strcat", {"X", "'ab'", "'abab'"}, {"'ab','ab','abab'"}},
      {"strcat", {"'ab'", "X", "'abab'"}, {"'ab','ab','abab'"}},
      {"strcat", {"X", "''", "'xyz'"}, {"'xyz','','xyz'"}},
      {"strcat", {"'a'", "1", "'a1'"}, {"'a',1,'a1'"}},
      {"strcat", {"'a'", "'b'", "'ab'"}, {"'a','b','ab'"}},
      {"strcat", {"'A'", "'b'", "'ab'"}, {}},
      {"strcat", {"X", "'c'", "'ab'"}, {}},
      {"strcat", {"'c'", "X", "'ab'"}, {}},
      {"strcat", {"'abc'", "X", "'ab'"}, {}},
      {"strcat", {"a", "'b'", "X"}, {}},
      {"strcat", {"X", "a", "'ab'"}, {}},
      {"strcat", {"X", "Y", "'ab'"}, {}, notSafe},
      {"strcat", {"X", "'b'", "Y"}, {}, notSafe},
      {"strcat", {"'a'", "X", "Y"}, {}, notSafe},
      {"strcat", {"X", "Y", "Z"}, {}, notSafe},
  });
}

TEST_F(StringBuiltInTest, StrcatStopsBeyond32766Characters) {
  // Two halves make 32766 characters, the longest result allowed; the extra b below makes 32767.
  std::string half(16383, 'a');
  EXPECT_EQ(answer(call("strcat", {str(half), str(half), unbound})).size(), 1u);
  // Clears the reports so that those read below come from the call that is too long.
  resetReports();
  EXPECT_EQ(answer(call("strcat", {str(half), str(half + "b"), unbound})), Rows{});
  EXPECT_EQ(lastId(), tooLong);
  EXPECT_EQ(lastMessage(), "Resulting string is too long");
  EXPECT_EQ(CentralErrorHandler.Actual().givePlace(), "OMAccess::strcat");
}

TEST_F(StringBuiltInTest, MatchBuildsOneRowPerDistinctResult) {
  // The search goes on behind each match, which gives '1' and then '22'. An empty format stands
  // for the whole match.
  EXPECT_EQ(match("'a1b22'", "'[0-9]+'", {"''"}, {"X"}), (Rows{"'a1b22','[0-9]+','','1'", "'a1b22','[0-9]+','','22'"}));
  // b is found twice, but equal rows are kept once.
  EXPECT_EQ(match("'abcb'", "'b'", {"''"}, {"X"}), (Rows{"'abcb','b','','b'"}));
  // What remains after a match is searched as a string of its own, so ^ holds again at its start:
  // 'ab', 'ac' and 'ad'.
  EXPECT_EQ(match("'abacad'", "'^a.'", {"''"}, {"X"}).size(), 3u);
  // x* matches the empty string at the start, and an empty match yields no row.
  EXPECT_EQ(match("'abc'", "'x*'", {"''"}, {"X"}), Rows{});
  EXPECT_EQ(match("'a=1 b=2'", "'([a-z]+)=([0-9]+)'", {"'\\2:\\1'"}, {"X"}),
            (Rows{"'a=1 b=2','([a-z]+)=([0-9]+)','\\2:\\1','1:a'", "'a=1 b=2','([a-z]+)=([0-9]+)','\\2:\\1','2:b'"}));
  // \0 is no sub-match reference in a format; it stays as written.
  EXPECT_EQ(match("'ab'", "'[a-z]'", {"'\\0x'"}, {"X"}), (Rows{"'ab','[a-z]','\\0x','\\0x'"}));
  // Sub-match 1 is unset in the second match: its result is empty. (The
  // string b is older than a here, so its row comes first.)
  EXPECT_EQ(match("'ab'", "'(a)|(b)'", {"''", "'\\1'"}, {"X", "Y"}),
            (Rows{"'ab','(a)|(b)','','\\1','b',''", "'ab','(a)|(b)','','\\1','a','a'"}));
  // A byte with the high bit set is no backslash.
  EXPECT_EQ(match("'a'", "'a'", {"'\xdc" "1'"}, {"X"}), (Rows{"'a','a','\xdc" "1','\xdc" "1'"}));
  // An integer subject is matched by its digits, and the result is a string.
  EXPECT_EQ(match("12345", "'3'", {"''"}, {"X"}), (Rows{"12345,'3','','3'"}));
  EXPECT_EQ(match("12345", "3", {"''"}, {"X"}), (Rows{"12345,3,'','3'"}));
}

TEST_F(StringBuiltInTest, MatchWithBoundResults) {
  EXPECT_EQ(match("'a1b22'", "'[0-9]+'", {"''"}, {"'22'"}), (Rows{"'a1b22','[0-9]+','','22'"}));
  // A bound result selects among the matches. The integer 22 agrees with the matched text 22, and
  // the row carries the string form.
  EXPECT_EQ(match("'a1b22'", "'[0-9]+'", {"''"}, {"22"}), (Rows{"'a1b22','[0-9]+','','22'"}));
  EXPECT_EQ(match("'a1b22'", "'[0-9]+'", {"''"}, {"'3'"}), Rows{});
}

TEST_F(StringBuiltInTest, PatternEscapes) {
  // The subject holds a real tab, the pattern a backslash and a t, which must be turned into a tab
  // to match. The escaped dot in the next call must keep its backslash, or 'axb' would match as
  // well.
  EXPECT_EQ(ask("match", {"'a\tb'", "'a\\tb'", "''", "X"}).size(), 1u);
  EXPECT_EQ(ask("match", {"'axb a.b'", "'a\\.b'", "''", "X"}), (Rows{"'axb a.b','a\\.b','','a.b'"}));
}

TEST_F(StringBuiltInTest, InvalidCallsAnswerNoRowAndSayNothing) {
  // Even an unbound subject is not reported here, whereas strlen and substr answer such calls with
  // "Answer not safe".
  check({
      {"match", {"'abc'", "X", "''", "Y"}, {}},
      {"match", {"'abc'", "'b'", "X", "Y"}, {}},
      {"match", {"'abc'", "'b'", "''", "obj"}, {}},
      {"match", {"'abc'", "a", "''", "Y"}, {}},
      {"match", {"obj", "'b'", "''", "Y"}, {}},
      {"match", {"X", "'b'", "''", "Y"}, {}},
  });
}

TEST_F(StringBuiltInTest, APatternThatDoesNotCompileIsReported) {
  check({{"match", {"'abc'", "'a(b'", "''", "X"}, {}, "InvalidPattern"}});
  // Just the beginning is compared, because the reason that follows comes from the regular
  // expression library and differs between platforms.
  EXPECT_EQ(lastMessage().rfind("Invalid regular expression \"a(b\": ", 0), 0u) << lastMessage();
  EXPECT_EQ(CentralErrorHandler.Actual().giveNumber(), 112);
  // Later calls with good patterns still answer.
  EXPECT_EQ(match("'abc'", "'b'", {"''"}, {"X"}).size(), 1u);
}

TEST_F(StringBuiltInTest, MatchResultsStopAt32767Characters) {
  std::string fits(32766, 'a');
  EXPECT_EQ(answer(call("match", {str(fits), str("a+"), str(""), unbound})).size(), 1u);
  resetReports();
  std::string over(32767, 'a');
  // The first match has 32767 characters and is reported and dropped. The search goes on, and the
  // aa behind the b still gives the one row.
  EXPECT_EQ(answer(call("match", {str(over + "b" + "aa"), str("a+"), str(""), unbound})).size(), 1u);
  EXPECT_EQ(lastId(), tooLong);
  EXPECT_EQ(CentralErrorHandler.Actual().givePlace(), "OMAccess::handleFormat");
}

TEST_F(StringBuiltInTest, EachCallOwnsItsRows) {
  Iterator* first = call("match", {str("a1b22"), str("[0-9]+"), str(""), unbound});
  Iterator* second = call("match", {str("xyz"), str("y"), str(""), unbound});
  // The second iterator is read first, while the first is still unread: rows held in storage
  // common to both calls would be lost or mixed here.
  EXPECT_EQ(answer(second), Rows{"'xyz','y','','y'"});
  EXPECT_EQ(answer(first).size(), 2u);
}

TEST_F(StringBuiltInTest, MatchOverADocument) {
  document("line1\nline2\n");
  // The dot matches the newline, so a match may run across lines.
  EXPECT_EQ(match("doc", "'e1.l'", {"''"}, {"X"}), (Rows{"doc,'e1.l','','e1\nl'"}));
  EXPECT_EQ(match("doc", "'[0-9]'", {"''"}, {"X"}).size(), 2u);
  EXPECT_EQ(match("doc", "'^l'", {"''"}, {"X"}).size(), 1u);
  document(std::string("ab\0cd", 5));
  // The NUL ends the text for match, so cd is not seen, though substr reads on behind such a byte.
  EXPECT_EQ(match("doc", "'[a-z]+'", {"''"}, {"X"}), (Rows{"doc,'[a-z]+','','ab'"}));
  std::remove(documents->fileName.c_str());
  EXPECT_EQ(match("doc", "'[a-z]+'", {"''"}, {"X"}), Rows{});
  EXPECT_EQ(match("other", "'[a-z]+'", {"''"}, {"X"}), Rows{});
}

TEST_F(StringBuiltInTest, PMatchFormatsAndRepetition) {
  // Each case gives one format per result column. An empty format joins the groups, or takes the
  // whole match where the pattern has no group. $12 is read as group 12, which is missing and adds
  // nothing, while $10 becomes group 1 and a 0; $0 and $x stay as written. \2 names a group as $2
  // does. Without g the search ends after the first match.
  struct Case {
    const char* subject;
    const char* pattern;
    std::vector<std::string> formats;
    Rows results;
  } cases[] = {
      {"'key=42'", "'/(\\w+)=(\\d+)/'", {"'$2'", "'$1'"}, {"'42','key'"}},
      {"'a=1,b=2'", "'/(\\w)=(\\d)/g'", {"'$1$2'"}, {"'a1'", "'b2'"}},
      {"'a=1,b=2'", "'/(\\w)=(\\d)/'", {"'$1$2'"}, {"'a1'"}},
      {"'abc'", "'/(a)(b)/'", {"''"}, {"'ab'"}},
      // A missing group adds nothing; "$" alone is itself; $10 is group 1 and "0".
      {"'abc'", "'/(a)(b)/'", {"'<$3>'", "'$'", "'$10'", "'\\2\\'"}, {"'<>','$','a0','b\\'"}},
      {"'abc'", "'/(a)(b)/'", {"'$12$0$x'"}, {"'$0$x'"}},
      {"123", "'/(2)/'", {"''"}, {"'2'"}},
      {"'aXaYa'", "'/(a)/g'", {"'$1'"}, {"'a'"}},
      // An empty first match at the start does not move on.
      {"'abc'", "'/x*/g'", {"'[$1]'"}, {"'[]'"}},
      // Every "(" counts as a group for the empty format, captured or not.
      {"'(a'", "'/\\((a)/'", {"''"}, {"'a'"}},
      {"'a(b)c'", "'m{\\((\\w)\\)}'", {"'$1'"}, {"'b'"}},
      {"'abc'", "'B'", {"''"}, {}},
      {"'abc'", "'/B/i'", {"'x'"}, {"'x'"}},
      {"'abc'", "'b'", {"'$1'"}, {"''"}},
      {"'abc'", "'/x/'", {"''"}, {}},
  };
  // The same X fills all result columns, yet they may answer different values such as '42' and
  // 'key': a repeated X does not force them to be equal here.
  for (const Case& c : cases)
    for (int round = 0; round < 2; ++round)  // the second round reads the cached pattern
      EXPECT_EQ(pmatch(c.subject, c.pattern, c.formats, Rows(c.formats.size(), "X")), c.results)
          << c.subject << " " << c.pattern << " round " << round;
}

TEST_F(StringBuiltInTest, PMatchBoundResultsAndFailures) {
  // Starts with no report, so that the check for "OK" further down covers all the calls between.
  resetReports();
  // The bound '2' has to agree with its own format, so only the second match is left and X becomes
  // 'b'.
  EXPECT_EQ(pmatch("'a=1,b=2'", "'/(\\w)=(\\d)/g'", {"'$1'", "'$2'"}, {"X", "'2'"}), (Rows{"'b','2'"}));
  EXPECT_EQ(pmatch("'a=1,b=2'", "'/(\\w)=(\\d)/g'", {"'$1'"}, {"'c'"}), Rows{});
  EXPECT_EQ(pmatch("'x'", "'/(x)/'", {"'$1'"}, {"x"}), Rows{});
  // Patterns that do not compile or are not allowed: no rows, nothing said.
  for (const char* bad : {"'/a(b/'", "'/a/e'", "'/a'"}) EXPECT_EQ(pmatch("'ab'", bad, {"''"}, {"X"}), Rows{}) << bad;
  EXPECT_EQ(pmatch("obj", "'/o/'", {"''"}, {"X"}), Rows{});
  EXPECT_EQ(lastId(), "OK");
  std::string marker = ::testing::TempDir() + "tarno_pmatch_pw_" + std::to_string(::getpid());
  // The code embedded in the pattern would create the marker file if it ran; the check on the file
  // shows that it did not.
  std::string code = "/(?{ open my $f, '>', '" + marker + "' })/";
  EXPECT_EQ(answer(call("pmatch", {str("x"), str(code), str(""), unbound})), Rows{});
  EXPECT_NE(::access(marker.c_str(), F_OK), 0);
}

TEST_F(StringBuiltInTest, PMatchOverADocument) {
  document(std::string("k1=v1\nk2=v2\0k3=v3", 17));
  // k3 stands behind the NUL byte and is found, so pmatch reads the whole file where match stops
  // at the NUL.
  EXPECT_EQ(pmatch("doc", "'/(k\\d)=/g'", {"'$1'"}, {"X"}), (Rows{"'k1'", "'k2'", "'k3'"}));
  EXPECT_EQ(pmatch("doc", "'/v2.k3/s'", {"'ok'"}, {"X"}), (Rows{"'ok'"}));
  std::remove(documents->fileName.c_str());
  EXPECT_EQ(pmatch("doc", "'/k/'", {"''"}, {"X"}), Rows{});
}

// Builds the element e. A fact with an integer argument is a child: the method is the tag of the
// host and the integer the position. A fact without arguments is an attribute. So e becomes a t
// element with the attribute a="v" and the text "s".
class SgmlPrintTest : public StringBuiltInTest {
 protected:
  SgmlPrintTest() {
    child("e", "t", 0, str("s"));
    fact("e", "a", std::vector<InternalName>{}, str("v"));
  }
  void child(const std::string& host, const std::string& tag, int position, InternalName value) {
    fact(host, tag, std::vector<InternalName>{integer(position)}, value);
  }
  // What sgmlprint(element, target) writes on standard output, and its rows.
  std::string printed(const std::string& element, Rows& answered, const std::string& target = "stdout") {
    std::ostringstream out;
    // Standard output is redirected for the one call. The old buffer must be back before out is
    // destroyed, or std::cout would write into a dead buffer.
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    answered = ask("sgmlprint", {element, target});
    std::cout.rdbuf(saved);
    return out.str();
  }
};

TEST_F(SgmlPrintTest, AnElementWithItsAttributesAndText) {
  Rows answered;
  EXPECT_EQ(printed("e", answered), "\n<t a=\"v\">\"s\"</t>\n");
  EXPECT_EQ(answered, Rows{"e,stdout"});
  // f has no facts and 42 is no object, so neither is an element: nothing is written and no row is
  // answered.
  EXPECT_EQ(printed("f", answered), "");
  EXPECT_EQ(answered, Rows{});
  EXPECT_EQ(printed("42", answered), "");
  EXPECT_EQ(answered, Rows{});
}

TEST_F(SgmlPrintTest, ChildrenInPositionOrderAndNoEndlessCycle) {
  child("e", "t", 1, obj("f"));
  child("f", "u", 0, str("x"));
  child("f", "u", 1, obj("e"));  // leads back to e
  Rows answered;
  // f is written with its own tag u, taken from its own child facts, not with the tag t under
  // which e lists it. The way back to e adds nothing, because e is still being written.
  EXPECT_EQ(printed("e", answered), "\n<t a=\"v\">\"s\"\n<u>\"x\"</u>\n</t>\n");
  EXPECT_EQ(answered, Rows{"e,stdout"});
}

// A chain of 40,000 elements, each the first child of the one before: 256
// levels are written, the next element only as its tag with its id.
TEST_F(SgmlPrintTest, ElementsNestAtMost256Levels) {
  const int length = 40000;
  for (int i = 0; i < length; ++i) child("c" + std::to_string(i), "t", 0, obj("c" + std::to_string(i + 1)));
  std::string expected;
  for (int i = 0; i < OMAccess::maxSgmlNesting; ++i) expected += "\n<t>";
  // c0 to c255 are opened by the loop above, so c256 is the first one past the limit. This id is
  // spelled out and has to change together with maxSgmlNesting.
  expected += "\n<t id='c256' />\n";
  for (int i = 0; i < OMAccess::maxSgmlNesting; ++i) expected += "</t>\n";
  Rows answered;
  EXPECT_EQ(printed("c0", answered), expected);
  EXPECT_EQ(answered, Rows{"c0,stdout"});
}

TEST_F(SgmlPrintTest, ANamedFileIsOverwrittenButNeverCreated) {
  std::string file = ::testing::TempDir() + "tarno_sgml_" + std::to_string(::getpid());
  // The old content is longer than the new one, so any part of it that was not cut off would show
  // up behind the element.
  std::ofstream(file) << "an older and much longer content than the element";
  EXPECT_EQ(answer(call("sgmlprint", {obj("e"), obj(file)})).size(), 1u);
  std::stringstream written;
  written << std::ifstream(file).rdbuf();
  EXPECT_EQ(written.str(), "\n<t a=\"v\">\"s\"</t>\n");
  std::remove(file.c_str());
  EXPECT_EQ(answer(call("sgmlprint", {obj("e"), obj(file)})), Rows{});
  EXPECT_FALSE(std::ifstream(file).good());
  // The string "stdout" names a file whose name keeps the quotes.
  Rows answered;
  EXPECT_EQ(printed("e", answered, "'stdout'"), "");
  EXPECT_EQ(answered, Rows{});
  // The file looked for has the quotes in its name and lies in the working directory; it must not
  // have been created.
  EXPECT_FALSE(std::ifstream("\"stdout\"").good());
}

}  // namespace
}  // namespace tarno
