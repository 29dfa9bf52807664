// Perl values held by the wrappers: ownership (keep, share, copy), the empty
// readings, the string and pattern operations of the glue package, arrays,
// hashes, comparisons and calls.
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "access/perl/wPerl.h"
#include "access/perl/wPerlArray.h"
#include "access/perl/wPerlHash.h"
#include "access/perl/wPerlPattern.h"
#include "access/perl/wPerlScalar.h"

namespace tarno {
namespace {

// Exercises the wrappers around Perl scalars, arrays, hashes and patterns on values made in the
// running interpreter, which SetUp requires. A wrapper may be empty, hold a value of its own or,
// as a shadow, share one that lives in a container; much of the checking asks which of these a
// call leaves behind. The string and pattern operations work on the scalar they are called on, and
// the stepwise searches remember their position in it. Captured groups land in an array that each
// search fills anew.
class PerlValuesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(wPerl::run(), nullptr); }
  static std::vector<std::string> texts(const wPerlArray& array) {
    std::vector<std::string> out;
    // get_pv answers null for an element that is not there, and a std::string cannot be built from
    // null.
    for (int i = 0; i < array.length(); ++i) out.push_back(array.get_pv(i) ? array.get_pv(i) : "<hole>");
    return out;
  }
};

using Texts = std::vector<std::string>;

TEST_F(PerlValuesTest, EmptyScalarReadings) {
  wPerlScalar empty;
  EXPECT_EQ(empty.as_integer(), -1);
  EXPECT_EQ(empty.as_real(), -1.0);
  EXPECT_STREQ(empty.as_string(), "");
  EXPECT_EQ(empty.as_pointer(), nullptr);
  // Starts at 9 so that the 0 below shows that as_bytes sets the length even when it has no bytes
  // to give.
  unsigned n = 9;
  EXPECT_EQ(empty.as_bytes(&n), nullptr);
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(empty.defined());
  EXPECT_FALSE(empty.is_true());
  EXPECT_FALSE(empty.find("x"));
  EXPECT_EQ(empty.index("x"), -1);
  EXPECT_EQ(empty(wPerlScalar(1)).as_integer(), -1);
  // The empty scalar takes part with its reading of -1, so the sum is -1 + 1 = 0, now held as a
  // defined value.
  empty += 1;
  EXPECT_TRUE(empty.defined());
  EXPECT_EQ(empty.as_real(), 0.0);
}

TEST_F(PerlValuesTest, BytesAppendPrepend) {
  wPerlScalar s("abc");
  s.append("def", 3);
  EXPECT_STREQ(s.as_string(), "abcdef");
  s.prepend("x", 1);
  EXPECT_STREQ(s.as_string(), "xabcdef");
  EXPECT_EQ(s.length(), 7u);
  // Source and target are the same scalar, so the text to insert must not change while it is being
  // inserted: 7 characters become 14.
  s.prepend(s);
  EXPECT_STREQ(s.as_string(), "xabcdefxabcdef");

  wPerlScalar binary("a\0b", 3);
  EXPECT_EQ(binary.length(), 3u);
  wPerlScalar upToNul;
  // A length of 0 means up to the first NUL, so ab is appended and c is not. To keep a NUL the
  // length has to be given, as with binary above.
  upToNul.append("ab\0c", 0);
  EXPECT_STREQ(upToNul.as_string(), "ab");
  // A null source with a size makes room for 64 bytes and returns the buffer to write to; the text
  // already there stays.
  char* buffer = upToNul.set_as_bytes(nullptr, 64);
  ASSERT_NE(buffer, nullptr);
  EXPECT_STREQ(upToNul.as_string(), "ab");

  int anchor = 0;
  wPerlScalar pointer(&anchor, wPerlScalar::Force_Pointer_Type{});
  EXPECT_EQ(pointer.as_pointer(), &anchor);
}

TEST_F(PerlValuesTest, ShareAndCopy) {
  wPerlArray array;
  array.push(wPerlScalar(1));
  // The shadow is the element itself, so writing to it changes the array. A wPerlScalar built from
  // the shadow, as below, is a copy, and writing to that leaves the array at 5.
  wPerlScalarShadow shadow = array.get(0);
  shadow.set_as_integer(5);
  EXPECT_EQ(array.get_iv(0), 5);
  wPerlScalar copied(shadow);
  copied.set_as_integer(6);
  EXPECT_EQ(array.get_iv(0), 5);

  wPerlScalar s(1);
  // push stores a copy, which keeps the 1 when s becomes 2. push_shared stores the value of s
  // itself, so the later 3 shows up in the array.
  array.push(s);
  s.set_as_integer(2);
  EXPECT_EQ(array.get_iv(1), 1);
  array.push_shared(s);
  s.set_as_integer(3);
  EXPECT_EQ(array.get_iv(2), 3);
  // A negative index counts from the end. An index past the end reads as empty: -1, null or not
  // defined, and nothing fails.
  EXPECT_EQ(array.get_iv(-1), 3);
  EXPECT_EQ(array.get_iv(7), -1);
  EXPECT_EQ(array.get_pv(7), nullptr);
  EXPECT_FALSE(array.get(7).defined());
}

TEST_F(PerlValuesTest, ArrayOperations) {
  wPerlArray empty;
  wPerlScalar popped = empty.pop();
  EXPECT_FALSE(popped.defined());
  // Popping an empty array gives a Perl undef, not an empty wrapper.
  EXPECT_NE(popped.get_ref(), nullptr);

  wPerlArray numbers;
  numbers << wPerlScalar(10) << wPerlScalar(9) << wPerlScalar(1);
  // Sorting goes by text, so 10 comes before 9. The result is a new array, and numbers keeps its
  // order.
  EXPECT_EQ(texts(numbers.sort()), (Texts{"1", "10", "9"}));
  EXPECT_EQ(texts(numbers), (Texts{"10", "9", "1"}));
  // Takes the position and then the count: one element from index 1 on, the 9.
  numbers.remove(1, 1);
  EXPECT_EQ(texts(numbers), (Texts{"10", "1"}));
  wPerlScalar first;
  // Removes the element from the front, as shift() does; after both the array is empty and
  // therefore false.
  numbers >> first;
  EXPECT_EQ(first.as_integer(), 10);
  EXPECT_EQ(numbers.shift().as_integer(), 1);
  EXPECT_FALSE(numbers.is_true());

  wPerlArray a, b;
  a << wPerlScalar("x");
  // Setting index 2 in an empty array leaves holes at 0 and 1. Appended to the one element of a,
  // this makes 1 + 3 = 4 elements, with z at index 3 and the holes kept.
  b.set_shared(2, wPerlScalar("z"));
  a.append(b);
  EXPECT_EQ(a.length(), 4);
  EXPECT_FALSE(a.get(1).defined());
  EXPECT_STREQ(a.get_pv(3), "z");
  wPerlArray c;
  c.copy(a.get_array());
  EXPECT_EQ(c.length(), 4);
  EXPECT_STREQ(c.get_pv(0), "x");
}

TEST_F(PerlValuesTest, HashOperations) {
  wPerlHash hash;
  hash.set_shared("one", 3, wPerlScalar(1));
  // Keys are counted bytes, so a NUL may stand inside one, and the key "t" is a different one.
  hash.set_shared("t\0o", 3, wPerlScalar(2));
  EXPECT_TRUE(hash.exists("t\0o", 3));
  EXPECT_FALSE(hash.exists("t", 1));
  EXPECT_EQ(hash.get_iv("t\0o", 3), 2);
  EXPECT_EQ(hash.get_iv("missing", 7), -1);
  EXPECT_EQ(hash.keys().length(), 2);
  // The walk position belongs to the hash, so it is set back before the loop. Perl gives the
  // entries in no fixed order, which is why the loop accepts either value and counts the rounds.
  hash.reset();
  int entries = 0;
  char* key = nullptr;
  wPerlScalar value;
  while (hash.each(&key, &value)) {
    ++entries;
    EXPECT_TRUE(value.as_integer() == 1 || value.as_integer() == 2);
  }
  EXPECT_EQ(entries, 2);
  hash.remove("one", 3);
  EXPECT_FALSE(hash.exists("one", 3));
  EXPECT_TRUE(hash.is_true());
  hash.clear();
  EXPECT_FALSE(hash.is_true());
}

TEST_F(PerlValuesTest, StringOperations) {
  wPerlScalar s("a,b,,c");
  wPerlArray fields;
  s.split(",", &fields);
  EXPECT_EQ(texts(fields), (Texts{"a", "b", "", "c"}));
  // With a limit of 2 the rest stays unsplit in the last field. The array is filled anew: the four
  // fields of the first split are gone.
  s.split(",", &fields, 2);
  EXPECT_EQ(texts(fields), (Texts{"a", "b,,c"}));
  EXPECT_EQ(s.index("b"), 2);
  EXPECT_EQ(s.index("zz"), -1);
  // In a,b,,c the commas are at 1, 3 and 4. Without a start the last one is found; starting from
  // 3, the search runs backwards from there and finds the one at 3.
  EXPECT_EQ(s.rindex(","), 4);
  EXPECT_EQ(s.rindex(",", 3, true), 3);
  // Offsets count from 0, and the 3 is a length, not an end. Without a length, as in the next
  // call, the piece runs to the end of the string.
  EXPECT_STREQ(s.substr(2, 3, true).as_string(), "b,,");
  EXPECT_STREQ(s.substr(4).as_string(), ",c");
  EXPECT_FALSE(s.substr(40, 1, true).defined());
  s.replace_substr("XY", 0, 1, true);
  EXPECT_STREQ(s.as_string(), "XY,b,,c");

  wPerlScalar pair("key=42 k=7");
  // All matches are replaced, and both $2 and ${1} name groups. The result tells whether anything
  // matched.
  EXPECT_TRUE(pair.replace("(\\w+)=(\\d+)", "$2:${1}"));
  EXPECT_STREQ(pair.as_string(), "42:key 7:k");
  EXPECT_FALSE(pair.replace("nomatch", "x"));
  // A replacement is data: nothing in it runs.
  EXPECT_TRUE(pair.replace("k", "@{[ 1+1 ]}"));
  EXPECT_STREQ(pair.as_string(), "42:@{[ 1+1 ]}ey 7:@{[ 1+1 ]}");

  wPerlScalar subject("x1y22z333");
  wPerlArray groups;
  EXPECT_EQ(subject.find_all("\\d+"), 3u);
  // With groups, the count is that of the captured texts: 22 and the first two digits of 333
  // match, each with two groups, so 4. Without groups, as above, it is the number of matches.
  EXPECT_EQ(subject.find_all("(\\d)(\\d)", &groups), 4u);
  EXPECT_EQ(texts(groups), (Texts{"2", "2", "3", "3"}));
  EXPECT_TRUE(subject.find_next("\\d+"));
  // found_at is the position just behind the match: the 1 at index 1 gives 2, and 22 at 3 and 4
  // gives 5. The next find_next starts there, until restart_search sets it back.
  EXPECT_EQ(subject.found_at(), 2);
  EXPECT_TRUE(subject.find_next("\\d+", &groups));
  EXPECT_EQ(subject.found_at(), 5);
  subject.restart_search(0);
  EXPECT_TRUE(subject.find_next("(\\d+)", &groups));
  EXPECT_EQ(texts(groups), (Texts{"1"}));
}

TEST_F(PerlValuesTest, CompiledPatterns) {
  wPerlPattern digits("/(\\d)/g");
  ASSERT_TRUE(digits.defined());
  wPerlScalar subject("1a2b3");
  wPerlArray groups;
  // With g each application goes on behind the last match, so the single digits come out one by
  // one, ending at 1, 3 and 5. The fourth application finds nothing.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(subject.apply_pattern(digits, &groups)) << i;
    EXPECT_EQ(texts(groups), (Texts{std::to_string(i + 1)}));
    EXPECT_EQ(subject.found_at(), 2 * i + 1);
  }
  EXPECT_FALSE(subject.apply_pattern(digits, &groups));

  // A pattern is written as in Perl, with slashes or with m and a pair of brackets, and text
  // without delimiters is taken as a bare expression. The modifier e and a missing closing slash
  // leave it undefined, and an undefined pattern matches nothing.
  struct Case {
    const char* pattern;
    const char* subject;
    bool defined;
    bool matches;
  } cases[] = {
      {"/a(b/", "ab", false, false},
      {"/AB/i", "xab", true, true},
      {"m{a.c}s", "a\nc", true, true},
      {"m(b)", "abc", true, true},
      {"/ab/e", "ab", false, false},
      {"/ab", "ab", false, false},
      {"plain|text", "some text", true, true},
      {"/^b/m", "a\nb", true, true},
      {"/x/", "abc", true, false},
  };
  for (const Case& c : cases) {
    wPerlPattern p(c.pattern);
    EXPECT_EQ(p.defined(), c.defined) << c.pattern;
    EXPECT_EQ(wPerlScalar(c.subject).apply_pattern(p), c.matches) << c.pattern;
  }
}

TEST_F(PerlValuesTest, PatternsNeverRunCode) {
  std::string marker = ::testing::TempDir() + "tarno_perl_pw_" + std::to_string(::getpid());
  std::string pattern = "/(?{ open my $f, '>', '" + marker + "' })/";
  wPerlPattern p(pattern.c_str());
  EXPECT_FALSE(p.defined());
  wPerlScalar subject("x");
  EXPECT_FALSE(subject.apply_pattern(p));
  std::string re = "(?{ open my $f, '>', '" + marker + "' })";
  // find compiles its argument by itself, without a wPerlPattern, so this way in is tried as well
  // before the marker file is looked for.
  EXPECT_FALSE(subject.find(re.c_str()));
  EXPECT_NE(::access(marker.c_str(), F_OK), 0);
}

TEST_F(PerlValuesTest, ComparisonsAndArithmetic) {
  wPerlScalar ten("10"), nine("9");
  // lt and cmp compare as text, where 10 comes before 9; the operator < compares as numbers.
  EXPECT_TRUE(ten.lt(nine));
  EXPECT_FALSE(ten < nine);
  EXPECT_EQ(ten.cmp(nine), -1);
  EXPECT_EQ(nine.cmp(ten), 1);
  EXPECT_TRUE(wPerlScalar().eq(wPerlScalar("")));
  EXPECT_DOUBLE_EQ((ten + nine).as_real(), 19.0);
  EXPECT_DOUBLE_EQ((ten / nine).as_real(), 10.0 / 9.0);
  wPerlScalar nan(std::nan(""));
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  wPerlScalar counter(1);
  // The postfix form has to return a separate value: old keeps the 1 while counter goes on to 2.
  wPerlScalar old = counter++;
  EXPECT_EQ(old.as_integer(), 1);
  EXPECT_EQ(counter.as_integer(), 2);
  counter *= 4;
  EXPECT_EQ(counter.as_integer(), 8);
}

TEST_F(PerlValuesTest, CallsAndReferences) {
  wPerlScalar twice = wPerl::run()->eval("sub { $_[0] * 2 }");
  ASSERT_TRUE(twice.isa_subroutine());
  EXPECT_EQ(twice(wPerlScalar(21)).as_integer(), 42);
  wPerlScalar bump = wPerl::run()->eval("sub { $_[0]++; return }");
  wPerlScalar n(1);
  EXPECT_FALSE(bump(n).defined());
  EXPECT_EQ(n.as_integer(), 2);  // arguments are aliases
  wPerlScalar dies = wPerl::run()->eval("sub { die 'inside' }");
  // A die in the called sub ends that call alone and comes back as an undefined result.
  EXPECT_FALSE(dies().defined());

  wPerlScalar arrayRef = wPerl::run()->eval("[1, 2, 3]");
  EXPECT_TRUE(arrayRef.isa_array_ref());
  EXPECT_FALSE(arrayRef.isa_hash_ref());
  EXPECT_EQ(arrayRef.deref_as_array().length(), 3);
  EXPECT_FALSE(arrayRef.deref_as_hash().defined());
  // Perl reads the braces as a hash and not as a block, because a word and => follow the opening
  // brace.
  wPerlScalar hashRef = wPerl::run()->eval("{ a => 1 }");
  EXPECT_TRUE(hashRef.isa_hash_ref());
  EXPECT_EQ(hashRef.deref_as_hash().get_iv("a", 1), 1);
  wPerlScalar scalarRef = wPerl::run()->eval("\\ 'text'");
  EXPECT_TRUE(scalarRef.isa_scalar_ref());
  EXPECT_STREQ(scalarRef.deref_as_scalar().as_string(), "text");
  EXPECT_FALSE(wPerlScalar("text").isa_ref());
  EXPECT_FALSE(wPerl::undef().defined());
  EXPECT_NE(wPerl::undef().get_ref(), nullptr);
}

// A pointer handed to Perl as an object of a package comes back only as an
// object of that package or of one it derives from.
TEST_F(PerlValuesTest, BlessedPointers) {
  int thing = 7;
  ASSERT_TRUE(wPerl::run()->eval("@Tarno::Special::ISA = ('Tarno::Thing'); 1").is_true());
  wPerlScalar plain(&thing, "Tarno::Thing");
  wPerlScalar special(&thing, "Tarno::Special");
  wPerlScalar packageOf = wPerl::run()->eval("sub { ref $_[0] }");
  EXPECT_STREQ(packageOf(plain).as_string(), "Tarno::Thing");
  EXPECT_TRUE(plain.isa_scalar_ref());
  // Inheritance works in one direction: the Tarno::Special object is also a Tarno::Thing, but not
  // the reverse. An unrelated package or a null class name gives null.
  const struct {
    const wPerlScalar* value;
    const char* className;
    void* object;
  } cases[] = {
      {&plain, "Tarno::Thing", &thing},   {&special, "Tarno::Thing", &thing}, {&special, "Tarno::Special", &thing},
      {&plain, "Tarno::Special", nullptr}, {&plain, "Other", nullptr},        {&plain, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className ? c.className : "no class");
    EXPECT_EQ(c.value->as_object(c.className), c.object);
  }
  // A bare address belongs to no package, so the pointer is not given out. In the next line ARRAY
  // is the kind of an unblessed reference, not a package, and is refused too.
  EXPECT_EQ(wPerlScalar(&thing, wPerlScalar::Force_Pointer_Type{}).as_object("Tarno::Thing"), nullptr);
  EXPECT_EQ(wPerl::run()->eval("[7]").as_object("ARRAY"), nullptr);
  EXPECT_EQ(wPerlScalar().as_object("Tarno::Thing"), nullptr);
}

// A value given an integer face keeps its string or real face: Perl reads the
// number in arithmetic and the text as a string.
TEST_F(PerlValuesTest, ValuesWithTwoFaces) {
  // Reads its argument once as a number and once as text, which makes both faces visible in one
  // string.
  wPerlScalar faces = wPerl::run()->eval("sub { ($_[0] + 0) . '/' . $_[0] }");
  wPerlScalar named("seven");
  named.add_additional(7);
  EXPECT_EQ(named.as_integer(), 7);
  EXPECT_STREQ(named.as_string(), "seven");
  EXPECT_STREQ(faces(named).as_string(), "7/seven");
  wPerlScalar real(2.5);
  real.add_additional(3);
  EXPECT_EQ(real.as_integer(), 3);
  EXPECT_EQ(real.as_real(), 2.5);
  wPerlScalar empty;
  // An empty wrapper has no value to which a second face could be added, so it stays empty.
  empty.add_additional(1);
  EXPECT_FALSE(empty.defined());
}

}  // namespace
}  // namespace tarno
