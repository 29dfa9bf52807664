/*
 * Checks the functions that work on URL text alone, by tables of inputs and exact results.
 * Splitting, simplifying and the small helpers are tested apart from each other, with no state
 * shared between the tests. Many rows are malformed or borderline texts, which fix what is left
 * untouched as much as what is changed.
 */
#include "platform/url/Url.h"

#include <gtest/gtest.h>

namespace tarno {
namespace {

// The expected parts include their punctuation: the colon of the scheme and the two slashes of the
// host.
struct SplitCase {
  const char* url;
  const char* scheme;
  const char* host;
  const char* path;
};

TEST(Url, SplitsIntoSchemeHostAndPath) {
  const SplitCase cases[] = {
      {"http://www.a.org/pub/doc.html", "http:", "//www.a.org", "/pub/doc.html"},
      {"HTTP://H:8080/x?q=1#frag", "HTTP:", "//H:8080", "/x?q=1"},
      {"file:/data/doc.xml", "file:", "", "/data/doc.xml"},
      {"file:///data/doc.xml", "file:", "", "/data/doc.xml"},
      {"file://localhost/d", "file:", "//localhost", "/d"},
      {"http:/x", "http:", "", "/x"},
      {"http:///x", "http:", "", "/x"},
      {"mailto:a@b", "mailto:", "", "a@b"},
      {"doc.xml", "", "", "doc.xml"},
      {"http://h", "http:", "//h", ""},
      {"http://h/", "http:", "//h", "/"},
      {"http://h?q", "http:", "//h", "?q"},
      {"gopher://h/x", "gopher:", "//h", "/x"},
      {"//h/x", "", "//h", "/x"},
      {"a/b:c", "", "", "a/b:c"},
      {"1http:x", "", "", "1http:x"},
      {"#top", "", "", ""},
      {"", "", "", ""},
      {"ftp://u:pw@h/f", "ftp:", "//u:pw@h", "/f"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(parseUrl(c.url, UrlAccess | UrlPunctuation), c.scheme);
    EXPECT_EQ(parseUrl(c.url, UrlHost | UrlPunctuation), c.host);
    EXPECT_EQ(parseUrl(c.url, UrlPath | UrlPunctuation), c.path);
  }
  // Plain numbers select the same parts as the named flags above.
  EXPECT_EQ(parseUrl("http://h/x#f", 17), "http:");
  EXPECT_EQ(parseUrl("http://h/x#f", 9), "//h");
  EXPECT_EQ(parseUrl("http://h/x#f", 5), "/x");
  EXPECT_EQ(parseUrl("http://h/x#f", UrlAccess), "http");
  EXPECT_EQ(parseUrl("http://h/x#f", UrlAnchor | UrlPunctuation), "#f");
}

TEST(Url, SimplifiesDotSegmentsOnly) {
  // Dots count only as whole path segments: "..b", "%2e%2e" and those in a query or fragment stay.
  // "./a:b/c" keeps its "./", as "a:" would otherwise read as a scheme.
  const std::pair<const char*, const char*> cases[] = {
      {"http://h/a/./b/../c", "http://h/a/c"},
      {"http://h/../../x", "http://h/x"},
      {"http://h/a/b/..", "http://h/a/"},
      {"http://h/a/.", "http://h/a/"},
      {"http://h/a/b/../c?x=/../y#f/..", "http://h/a/c?x=/../y#f/.."},
      {"http://h", "http://h"},
      {"http://h/a//b", "http://h/a//b"},
      {"http://h/%2e%2e/x", "http://h/%2e%2e/x"},
      {"http://h/a/..b/.c", "http://h/a/..b/.c"},
      {"file:/data/./doc.xml", "file:/data/doc.xml"},
      {"doc/../x.xml", "x.xml"},
      {"../x", "../x"},
      {"a/..", "./"},
      {"./a:b/c", "./a:b/c"},
      {"./x/../a:b", "./a:b"},
      {"HTTP://Host/A/../B", "HTTP://Host/B"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(simplifyUrl(in), out) << in;
}

TEST(Url, TextChecksAndHelpers) {
  EXPECT_TRUE(isUsableUrlText("http://h/a%0d%0ab"));
  EXPECT_TRUE(isUsableUrlText("http://h/\xc3\xa4"));
  for (const char* bad : {"", "http://h/a b", "http://h/a\r\nX-Injected: 1", "http://h/\t", "http://h/\x7f"})
    EXPECT_FALSE(isUsableUrlText(bad)) << bad;
  // The explicit length of 12 carries the zero byte along; a plain literal would end before it and
  // be a usable URL.
  EXPECT_FALSE(isUsableUrlText(std::string("http://h/a\0b", 12)));

  // "%zz" and the cut-off "%4" are no valid escapes and stay as they are.
  EXPECT_EQ(percentDecode("/a%20b%2Fc%zz%4"), "/a b/c%zz%4");
  EXPECT_EQ(maskUrlPassword("ftp://user:secret@h/f"), "ftp://user:***@h/f");
  // The colon and at sign after the host belong to the path, so nothing is masked.
  EXPECT_EQ(maskUrlPassword("ftp://user@h/f:x@y"), "ftp://user@h/f:x@y");
  EXPECT_EQ(maskUrlPassword("http://h/a:b@c"), "http://h/a:b@c");
  EXPECT_EQ(lastPathComponent("/pub/doc.html"), "doc.html");
  EXPECT_EQ(lastPathComponent("/"), "");
  EXPECT_EQ(lastPathComponent("doc.xml"), "doc.xml");
  EXPECT_EQ(asciiLower("HTTP/1.0 Not FOUND \xc4"), "http/1.0 not found \xc4");
}

}  // namespace
}  // namespace tarno
