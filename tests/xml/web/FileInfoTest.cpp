/*
 * Exercises the helpers a fetch is built from: naming and opening temporary files, checking the
 * parts of a URL, taking values out of an HTTP header and looking for local files. The plain tests
 * call one function with literal input and compare the result. The header tests share a fixture
 * that writes header and body through one descriptor, tells the FileInfo where the header ends and
 * runs the scan. They then look at the FileInfo fields and at the bytes left on disk.
 */
#include "xml/web/FileInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace tarno {
namespace {

namespace fs = std::filesystem;

// Keeps the order of the list, so the tests also fix the order in which errors are reported.
std::vector<std::string> listOf(const leda_list<std::string>& l) {
  std::vector<std::string> v;
  for (const std::string& s : l) v.push_back(s);
  return v;
}

TEST(FileInfo, TemporaryFileNames) {
  // Folder, ".wd", tag, count, "_" and the part after the last "/". A path of "/" keeps the "_"
  // with nothing behind it, while an empty path drops it.
  EXPECT_EQ(temporaryFileName("", "_815_", 3, "/pub/doc.html"), ".wd_815_3_doc.html");
  EXPECT_EQ(temporaryFileName("", "_815_", 3, "/"), ".wd_815_3_");
  EXPECT_EQ(temporaryFileName("", "_815_", 3, ""), ".wd_815_3");
  EXPECT_EQ(temporaryFileName("/tmp/", "_815_", 0, "doc.xml"), "/tmp/.wd_815_0_doc.xml");
  // The cut is made at the last "/" of the whole text, query included, so no folder part can get
  // into the name.
  EXPECT_EQ(temporaryFileName("", "_1_", 0, "/a?x=../../etc/passwd"), ".wd_1_0_passwd");
  // The last part is cut to 200 characters, which keeps the name within the usual 255 byte limit
  // of file systems.
  EXPECT_EQ(temporaryFileName("", "_1_", 0, "/" + std::string(5000, 'n')), ".wd_1_0_" + std::string(200, 'n'));
}

TEST(FileInfo, OpenTemporaryFileReplacesWhatWasPlanted) {
  fs::path dir = fs::temp_directory_path() / ("tarno_tmpfile_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "victim") << "keep";
  // The name to be opened already exists as a link. Opening it without replacing it would write
  // "new" into victim.
  fs::create_symlink(dir / "victim", dir / "name");
  int fd = openTemporaryFile((dir / "name").string());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "new", 3), 3);
  close(fd);
  std::ifstream victim(dir / "victim");
  std::string kept;
  victim >> kept;
  EXPECT_EQ(kept, "keep");
  EXPECT_FALSE(fs::is_symlink(dir / "name"));
  // Only the owner may read and write, whatever else the process would grant by default.
  EXPECT_EQ(fs::status(dir / "name").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // Missing folders are not created; the failure shows as a negative descriptor.
  EXPECT_LT(openTemporaryFile((dir / "no" / "such" / "dir").string()), 0);
  fs::remove_all(dir);
}

TEST(FileInfo, ChecksBeforeLoading) {
  struct Case {
    const char* scheme;
    const char* host;
    const char* path;
    const char* lowered;
    std::vector<std::string> errors;
  };
  // Errors stand in the order they are found, scheme before suffix, as the mailto case shows. The
  // suffix comes from the last path part alone, so "/src.c/main.java" reports just .java. It is
  // matched in lower case for .PDF, while .Z keeps its capital.
  const Case cases[] = {
      {"http:", "//h", "/index.html", "http:", {}},
      {"FTP:", "//h", "/a.txt", "ftp:", {}},
      {"file:", "", "/data/doc.xml", "file:", {}},
      {"", "", "doc.xml", "", {"\"no access scheme e.g. http defined\"", "\"access scheme  is not supported\""}},
      {"gopher:", "//h", "/x", "gopher:", {"\"access scheme gopher: is not supported\""}},
      {"http:", "", "/x", "http:", {"\"no host specified, unable to locate the server\""}},
      {"http:", "//h", "/a.tar.gz", "http:", {"\".gz files are not processed\""}},
      {"http:", "//h", "/A.PDF", "http:", {"\".pdf files are not processed\""}},
      {"http:", "//h", "/src.c/main.java", "http:", {"\".java files are not processed\""}},
      {"http:", "//h", "/x.Z", "http:", {"\".Z files are not processed\""}},
      {"http:", "//h", "/photo.jpeg", "http:", {"\".jpeg files are not processed\""}},
      {"http:", "//h", "/x.doc", "http:", {"\".doc files are not processed\""}},
      {"http:", "//h", "/x.tex", "http:", {"\".tex files are not processed\""}},
      {"mailto:", "", "a@b.c", "mailto:", {"\"access scheme mailto: is not supported\"", "\".c files are not processed\""}},
  };
  for (const Case& c : cases) {
    leda_list<std::string> errors;
    // A value that must be overwritten, even by the empty scheme of "doc.xml".
    std::string scheme = "old";
    checkUrlParts(c.scheme, c.host, c.path, errors, scheme);
    EXPECT_EQ(scheme, c.lowered) << c.path;
    EXPECT_EQ(listOf(errors), c.errors) << c.path;
  }
}

class HeaderScan : public ::testing::Test {
 protected:
  void SetUp() override {
    path = fs::temp_directory_path() / ("tarno_scan_" + std::to_string(getpid()));
    // Opened in SetUp rather than in a constructor, since the ASSERT below needs a function it can
    // return from.
    info.fd = openTemporaryFile(path.string());
    ASSERT_GE(info.fd, 0);
  }
  void TearDown() override { fs::remove(path); }
  void scan(const std::string& header, const std::string& body) {
    std::string all = header + body;
    // A failing ASSERT leaves this helper but not the calling test, which then goes on with an
    // unscanned file.
    ASSERT_EQ(write(info.fd, all.data(), all.size()), static_cast<ssize_t>(all.size()));
    info.length = static_cast<int>(all.size());
    // The scan relies on this to know where the body starts; length counts header and body
    // together until the scan lowers it.
    info.headerBytes = static_cast<long long>(header.size());
    scanHeaderOfFile(info);
  }
  std::string contents() {
    // Reads by name through a stream of its own, so the position of info.fd does not matter.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path path;
  FileInfo info;
};

// The body alone stays, from the file's first byte.
TEST_F(HeaderScan, TakesValuesAndTakesTheHeaderOut) {
  // The line of more than 300 characters stands between the wanted values and the blank line, so
  // the scan has to get past it to find the end of the header.
  std::string header = "HTTP/1.0 200 OK\r\nLast-Modified: Tue, 01 Dec 2026 10:00:00 GMT\r\n"
                       "Content-Type: text/HTML\r\nX-Policy: " + std::string(300, 'p') + "\r\n\r\n";
  scan(header, "<a>hi</a>\n");
  EXPECT_TRUE(info.errors.empty());
  EXPECT_EQ(info.lastModified, "\"tue, 01 dec 2026 10:00:00 gmt\"");
  EXPECT_EQ(info.contentType, "\"text/html\"");
  EXPECT_EQ(info.length, 10);
  EXPECT_EQ(contents(), "<a>hi</a>\n");
}

TEST_F(HeaderScan, StatusLines) {
  // The error is the status line after the version, in lower case, and null stands for no error.
  // 206 counts as a failure while 204 and 304 pass. A line without a code gives an empty text, and
  // a number after the reason is ignored.
  const std::pair<const char*, const char*> cases[] = {
      {"HTTP/1.0 404 Not Found\r\n\r\n", "\"404 not found\""},
      {"HTTP/1.1 404 Not Found\r\n\r\n", "\"404 not found\""},
      {"HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\n\r\n", "\"500 internal server error\""},
      {"HTTP/1.0 206 Partial\r\n\r\n", "\"206 partial\""},
      {"HTTP/1.0\r\n\r\n", "\"\""},
      {"HTTP/1.1 204 No Content\r\n\r\n", nullptr},
      {"HTTP/1.1 304 Not Modified\r\n\r\n", nullptr},
      {"HTTP/1.0 200 OK 404\r\n\r\n", nullptr},
  };
  for (const auto& [header, error] : cases) {
    FileInfo fresh;
    // Opening the same name replaces the file of the previous case, so each case starts with an
    // empty one. The swap puts the new descriptor where scan() looks for it.
    fresh.fd = openTemporaryFile(path.string());
    std::swap(fresh.fd, info.fd);
    info.errors.clear();
    scan(header, "body");
    if (error) {
      // ASSERT, because head() below needs a list that is not empty.
      ASSERT_EQ(info.errors.size(), 1) << header;
      EXPECT_EQ(info.errors.head(), error);
      EXPECT_EQ(contents(), std::string(header) + "body") << "a failed status leaves the file alone";
    } else {
      EXPECT_TRUE(info.errors.empty()) << header;
      EXPECT_EQ(info.length, 4);
    }
  }
}

TEST_F(HeaderScan, ShortValueLinesAndHeaderlessResults) {
  // Nothing follows the colons, so the values become quoted empty strings and not "unknown".
  scan("HTTP/1.0 200 OK\r\nContent-Type:\r\nLast-Modified:\r\n\r\n", "x");
  EXPECT_EQ(info.contentType, "\"\"");
  EXPECT_EQ(info.lastModified, "\"\"");
  EXPECT_EQ(info.length, 1);

  FileInfo ftp;
  // A second file beside the fixture's own; TearDown does not know it, so the test removes it
  // itself.
  ftp.fd = openTemporaryFile(path.string() + "2");
  ASSERT_EQ(write(ftp.fd, "Text\rwith\rCRs\r\n\r\nand more", 24), 24);
  ftp.length = 24;
  scanHeaderOfFile(ftp);  // no header block: nothing is read or taken out
  EXPECT_EQ(ftp.length, 24);
  EXPECT_EQ(ftp.contentType, "\"unknown\"");
  fs::remove(path.string() + "2");
}

TEST(FileInfo, LocalFileExistence) {
  EXPECT_TRUE(localFileExists("", "/etc/passwd"));
  // The host is compared without regard to case and the path is decoded first: %77 is "w", which
  // gives /etc/passwd.
  EXPECT_TRUE(localFileExists("//LocalHost", "/etc/pass%77d"));
  // The path exists here, but a file on another host is not a local file.
  EXPECT_FALSE(localFileExists("//elsewhere", "/etc/passwd"));
  EXPECT_FALSE(localFileExists("", "/no/such/file"));
}

}  // namespace
}  // namespace tarno
