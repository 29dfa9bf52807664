/*
 * Loads documents through UrlRequest from a local HTTP server, a local FTP server and the file
 * system, and compares the bytes that arrive with exact texts. The suite setup writes canned
 * responses into a directory named by process id and starts both servers on it once; each test
 * then gets its own UrlRequest and a new, empty output file. load() writes through the descriptor
 * fd, while contents() reads the same file back by its path. A test that loads again after a load
 * that left bytes must empty the file first.
 */
#include "platform/url/UrlRequest.h"

#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <unistd.h>

namespace tarno {
namespace {

namespace fs = std::filesystem;

// Serves both as the stored response and as the expected file contents. The header block ends with
// the empty line, so the body starts at "<html>".
const std::string Page = "HTTP/1.0 200 OK\r\nLast-Modified: Tue, 01 Dec 2026 10:00:00 GMT\r\n"
                         "Content-Type: text/html\r\n\r\n<html>hi</html>\n";

void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The static members live for the whole suite and are shared by its tests; request, target and fd
// belong to one test, so limits or a cancel check set in one do not reach the next.
class UrlRequestTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps two runs at the same time from writing into each other's directory.
    root = new fs::path(fs::temp_directory_path() / ("tarno_url_" + std::to_string(getpid())));
    fs::create_directories(*root / "site");
    fs::path site = *root / "site";
    // A .raw file holds a whole response, status line included, and is requested without the
    // suffix: /doc.html answers with doc.html.raw.
    writeFile(site / "doc.html.raw", Page);
    writeFile(site / "plain.txt", "plain text\n");
    writeFile(site / "r1.raw", "HTTP/1.0 302 Found\r\nLocation: /r2\r\n\r\nmoved");
    writeFile(site / "tofile.raw", "HTTP/1.0 302 Found\r\nLocation: file:///etc/hostname\r\n\r\n");
    writeFile(site / "tohttps.raw", "HTTP/1.0 302 Found\r\nLocation: https://127.0.0.1/x\r\n\r\n");
    writeFile(site / "loop.raw", "HTTP/1.0 302 Found\r\nLocation: /loop\r\n\r\n");
    writeFile(site / "long.raw", "HTTP/1.0 200 OK\r\nX-Policy: " + std::string(300, 'p') + "\r\n\r\nbody");
    // Announces 1000 bytes but carries only the 16 of "<r>only part</r>".
    writeFile(site / "short.raw", "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n<r>only part</r>");
    http = new test::LocalServer("canned_http.py", site.string());
    ftp = new test::LocalServer("ftp_server.py", site.string());
    // The second hop names the server's own port, known only now.
    writeFile(site / "r2.raw", "HTTP/1.1 301 Moved\r\nLocation: " + http->url("http", "/doc.html") + "\r\n\r\n");
  }
  static void TearDownTestSuite() {
    // The servers go before the directory they serve.
    delete http;
    delete ftp;
    fs::remove_all(*root);
    delete root;
  }

  void SetUp() override {
    // A fatal failure here skips the test body, but TearDown still runs; fd is then -1 and close()
    // merely returns an error.
    ASSERT_TRUE(http->running());
    target = *root / ("out_" + std::to_string(counter++));
    // O_EXCL makes the open fail if the name exists already, so a test cannot start on old
    // contents; the counter gives each test a new name.
    fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
  }
  void TearDown() override { ::close(fd); }

  // Opens the file anew by its path, so reading does not move the offset of fd.
  std::string contents() {
    std::ifstream in(target, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static fs::path* root;
  static test::LocalServer* http;
  static test::LocalServer* ftp;
  static int counter;
  UrlRequest request;
  fs::path target;
  int fd = -1;
};

fs::path* UrlRequestTest::root = nullptr;
test::LocalServer* UrlRequestTest::http = nullptr;
test::LocalServer* UrlRequestTest::ftp = nullptr;
int UrlRequestTest::counter = 0;

TEST_F(UrlRequestTest, HttpStoresHeaderBlockThenBody) {
  UrlLoad load = request.load(http->url("http", "/doc.html"), fd);
  EXPECT_TRUE(load.ran);
  EXPECT_EQ(load.refusal, "");
  EXPECT_EQ(contents(), Page);
  // The count includes the empty line, so it is also the offset of the first body byte.
  EXPECT_EQ(load.headerBytes, static_cast<long long>(Page.find("<html>")));
}

TEST_F(UrlRequestTest, SendsOnlyHostAndAcceptOverHttp10WithoutProxy) {
  // Both spellings name a port other than the server's, so a load that obeyed either would not
  // bring back the echo.
  setenv("http_proxy", "http://127.0.0.1:1", 1);
  setenv("HTTP_PROXY", "http://127.0.0.1:1", 1);
  UrlLoad load = request.load(http->url("http", "/echo"), fd);
  // Removed before the first assertion, which may leave the test early and would otherwise pass
  // the variables on to later tests.
  unsetenv("http_proxy");
  unsetenv("HTTP_PROXY");
  ASSERT_TRUE(load.ran);
  std::string host = "127.0.0.1:" + std::to_string(http->givePort());
  // The echo's body is the request as the server received it; cutting at headerBytes leaves just
  // that, and the equality rules out further header lines.
  EXPECT_EQ(contents().substr(load.headerBytes),
            "GET /echo HTTP/1.0\r\nHost: " + host + "\r\nAccept: */*\r\n\r\n");
}

TEST_F(UrlRequestTest, EncodedLineEndsStayEncodedInTheRequest) {
  UrlLoad load = request.load(http->url("http", "/echo%0d%0aX-Injected:%201"), fd);
  ASSERT_TRUE(load.ran);
  // The first 41 characters are the request line with its line end: 30 up to the end of the path,
  // 9 for the blank and version, 2 for the line end. Decoded escapes would split it into two
  // lines.
  EXPECT_EQ(contents().substr(load.headerBytes).substr(0, 41), "GET /echo%0d%0aX-Injected:%201 HTTP/1.0\r\n");
}

TEST_F(UrlRequestTest, ErrorPagesAndLongHeaderLinesArriveWhole) {
  UrlLoad load = request.load(http->url("http", "/missing"), fd);
  EXPECT_TRUE(load.ran);
  EXPECT_EQ(contents().substr(0, 24), "HTTP/1.0 404 Not Found\r\n");
  ::ftruncate(fd, 0);
  // Truncation resets the length of the file but not the offset of fd. The exact comparison below
  // therefore also needs load() to write from the start; at the old offset the file would begin
  // with zero bytes.
  load = request.load(http->url("http", "/long"), fd);
  EXPECT_EQ(contents(), "HTTP/1.0 200 OK\r\nX-Policy: " + std::string(300, 'p') + "\r\n\r\nbody");
  EXPECT_EQ(load.headerBytes, 17 + 10 + 300 + 2 + 2);
}

TEST_F(UrlRequestTest, FollowsRedirectionsKeepingOnlyTheFinalResponse) {
  // Two hops: /r1 leads to /r2 by a relative location, and that to /doc.html by an absolute one.
  // The body "moved" of the first hop must not remain in the file.
  UrlLoad load = request.load(http->url("http", "/r1"), fd);
  EXPECT_TRUE(load.ran);
  EXPECT_EQ(load.refusal, "");
  EXPECT_EQ(contents(), Page);
}

TEST_F(UrlRequestTest, RefusedRedirectionsLeaveAnEmptyFile) {
  // The quotation marks are part of the refusal text itself.
  const std::pair<const char*, const char*> cases[] = {
      {"/tofile", "\"redirection to file: refused\""},
      {"/tohttps", "\"redirection to https: refused\""},
      {"/loop", "\"too many redirections\""},
  };
  // No truncation is needed between the cases, since each refused load has to leave the file
  // empty.
  for (const auto& [path, text] : cases) {
    UrlLoad load = request.load(http->url("http", path), fd);
    EXPECT_TRUE(load.ran) << path;
    EXPECT_EQ(load.refusal, text);
    EXPECT_EQ(contents(), "") << path;
  }
}

TEST_F(UrlRequestTest, BoundsEndTheLoad) {
  UrlLimits small;
  small.maxBytes = 1 << 20;
  small.stallSeconds = 1;
  request.setLimits(small);
  auto start = std::chrono::steady_clock::now();
  UrlLoad load = request.load(http->url("http", "/stall"), fd);
  EXPECT_EQ(load.refusal, "\"connection stalled\"");
  // The server stalls for 120 s: the bounds below tell a load that ended
  // early from one that waited, also on a busy machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));

  load = request.load(http->url("http", "/endless"), fd);
  EXPECT_TRUE(load.ran);
  EXPECT_EQ(load.refusal, "\"document too large\"");
  EXPECT_EQ(contents(), "");

  // The stall bound now lies far above the 60 s checked below, so only the cancel check can end
  // this load in time.
  small.stallSeconds = 600;
  request.setLimits(small);
  request.setCancelCheck([] { return true; });
  start = std::chrono::steady_clock::now();
  load = request.load(http->url("http", "/stall"), fd);
  EXPECT_EQ(load.refusal, "\"fetch cancelled\"");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

// A body that ends before its Content-Length is refused, not kept in part.
TEST_F(UrlRequestTest, TruncatedBodiesAreRefused) {
  UrlLoad load = request.load(http->url("http", "/short"), fd);
  EXPECT_TRUE(load.ran);
  EXPECT_EQ(load.refusal, "\"document truncated\"");
  EXPECT_EQ(contents(), "");
}

TEST_F(UrlRequestTest, ConnectionFailureGivesAnEmptyFile) {
  // Finds a port without a listener: binding to port 0 lets the system choose one, getsockname()
  // tells which, and closing the socket frees it again. The connection to it then fails.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  int closedPort = ntohs(a.sin_port);
  close(s);
  UrlLoad load = request.load("http://127.0.0.1:" + std::to_string(closedPort) + "/x", fd);
  EXPECT_TRUE(load.ran);
  // A failed connection is no refusal: the load counts as run, the text stays empty and so does
  // the file.
  EXPECT_EQ(load.refusal, "");
  EXPECT_EQ(contents(), "");
}

TEST_F(UrlRequestTest, FtpRetrievesWithoutHeader) {
  ASSERT_TRUE(ftp->running());
  UrlLoad load = request.load(ftp->url("ftp", "/plain.txt"), fd);
  EXPECT_TRUE(load.ran);
  EXPECT_EQ(load.headerBytes, 0);
  EXPECT_EQ(contents(), "plain text\n");
  ::ftruncate(fd, 0);
  // A file the server does not have likewise gives a load that ran and an empty document.
  load = request.load(ftp->url("ftp", "/nothing.txt"), fd);
  EXPECT_TRUE(load.ran);
  EXPECT_EQ(contents(), "");
}

TEST_F(UrlRequestTest, LocalFiles) {
  fs::path dir = *root / "local";
  fs::create_directories(dir);
  writeFile(dir / "a b.xml", "<a>hi</a>\n");
  fs::path fifo = dir / "fifo";
  // Opening a fifo for reading normally waits for a writer, and none comes here, so a load that
  // did so would hang.
  mkfifo(fifo.c_str(), 0600);
  struct Case {
    std::string url;
    bool ran;
    const char* refusal;
    const char* text;
  };
  // Three outcomes: a readable file, by its percent-decoded path and with no host or localhost; an
  // empty document without refusal for another host or a missing file; and a refusal for whatever
  // is not a regular file, such as /dev/zero, which has no end.
  const Case cases[] = {
      {"file:" + (dir / "a%20b.xml").string(), true, "", "<a>hi</a>\n"},
      {"file://localhost" + (dir / "a%20b.xml").string(), true, "", "<a>hi</a>\n"},
      {"file://elsewhere" + (dir / "a%20b.xml").string(), true, "", ""},
      {"file:" + (dir / "missing.xml").string(), true, "", ""},
      {"file:" + dir.string(), true, "\"not a regular file\"", ""},
      {"file:" + fifo.string(), true, "\"not a regular file\"", ""},
      {"file:/dev/zero", true, "\"not a regular file\"", ""},
      {"file:/dev/stdin", true, "\"not a regular file\"", ""},
  };
  for (const Case& c : cases) {
    ::ftruncate(fd, 0);
    ::lseek(fd, 0, SEEK_SET);
    UrlLoad load = request.load(c.url, fd);
    EXPECT_EQ(load.ran, c.ran) << c.url;
    EXPECT_EQ(load.refusal, c.refusal) << c.url;
    EXPECT_EQ(contents(), c.text) << c.url;
    EXPECT_EQ(load.headerBytes, 0);
  }
  UrlLimits small;
  // The document has 10 bytes, so a bound of 4 must refuse it and keep none of them.
  small.maxBytes = 4;
  request.setLimits(small);
  ::ftruncate(fd, 0);
  ::lseek(fd, 0, SEEK_SET);
  UrlLoad load = request.load("file:" + (dir / "a%20b.xml").string(), fd);
  EXPECT_EQ(load.refusal, "\"document too large\"");
  EXPECT_EQ(contents(), "");
}

}  // namespace
}  // namespace tarno
