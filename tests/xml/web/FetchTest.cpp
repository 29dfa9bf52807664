// The fetch of the web access layer: the steps of accessWeb over local files
// and local HTTP and FTP servers, with a parser handler and a DTD mapping that
// only record what they were handed.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/ErrorHandler.h"
#include "runtime/Flags.h"
#include "runtime/OutputChannel.h"
#include "support/ChannelCapture.h"
#include "support/LocalServer.h"
#include "xml/web/WebTestSupport.h"
#include "xml/sgml/NsgmlHandler.h"

namespace tarno {
namespace {

namespace fs = std::filesystem;

// One hand-over as it looked at the moment of the call. The strings are copies, so a test can
// compare them after the layer has gone on to another fetch.
struct Handed {
  std::string what;  // "parse" or "dtd"
  int mode;
  std::string file, scheme, host, path;
};

class RecordingHandler : public NsgmlHandler {
 public:
  // Keeps a reference to the caller's vector, so that vector must outlive any parseWebdoc call.
  explicit RecordingHandler(std::vector<Handed>& log) : log(log) {}
  void parseWebdoc(const InternalName&, std::string& file, const ParseModeSpec& spec, std::string& scheme,
                   std::string& host, std::string& path) override {
    log.push_back({"parse", spec.mode, file, scheme, host, path});
  }
  std::vector<Handed>& log;
};

class FetchingWebAccess : public WebOMAccess {
 public:
  explicit FetchingWebAccess(OM* om) : WebOMAccess(om) {
    // The base constructor has already made a handler; it is released before the pointer is
    // overwritten, or it would leak. The vector handed is a member and is constructed before this
    // body runs, so the new handler can bind to it.
    MemoryManager::release(sgmlHandler);
    sgmlHandler = new RecordingHandler(handed);
  }
  // The call brings only the file name, so scheme, host and path are read from the layer's own
  // fields, which must already describe the current URL. No mode is passed either; 2 is written in
  // because that is the mode that leads here.
  void DTDParsing(const InternalName&, std::string& file, const InternalName&) override {
    handed.push_back({"dtd", 2, file, urlScheme, urlHost, urlPath});
  }
  void setLimits(const UrlLimits& limits) { request->setLimits(limits); }
  std::vector<Handed> handed;
};

// Binary mode keeps "\r\n" and lone "\r" as written. The temporary stream closes at the end of the
// statement, so the bytes are on disk before the next line runs.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A file that cannot be opened reads as an empty string, so a comparison with "" does not prove
// that the file exists.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class FetchTest : public StoreTest {
 protected:
  FetchTest() : web(new FetchingWebAccess(om)) {}
  // Runs before the member directory is destroyed, so the layer can still remove its temporary
  // files, whose names are relative to that folder.
  ~FetchTest() override { MemoryManager::release(web); }

  static void SetUpTestSuite() {
    // The process id keeps test processes that run at the same time out of each other's folder.
    site = new fs::path(fs::temp_directory_path() / ("tarno_fetch_site_" + std::to_string(getpid())));
    fs::create_directories(*site);
    // Requested below as /page.html. The mixed case in the header values shows that they are
    // stored in lower case; the body after the blank line is 16 bytes long.
    writeFile(*site / "page.html.raw",
              "HTTP/1.0 200 OK\r\nLast-Modified: Tue, 01 Dec 2026 10:00:00 GMT\r\nContent-Type: Text/HTML\r\n"
              "\r\n<html>hi</html>\n");
    writeFile(*site / "gone11.raw", "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n\r\n<p>gone</p>");
    // 26 bytes with a lone CR and a blank line in the middle, which a header scan applied to FTP
    // results would take for the end of a header.
    writeFile(*site / "plain.txt", "Text\rwith CRs\r\n\r\nand more\n");
    http = new test::LocalServer("canned_http.py", site->string());
    ftp = new test::LocalServer("ftp_server.py", site->string());
  }
  static void TearDownTestSuite() {
    // The servers go first because they serve from the folder that is removed next.
    delete http;
    delete ftp;
    fs::remove_all(*site);
    delete site;
  }

  // Fetches `text` for the document object `doc` in parse mode `mode`.
  int fetch(const std::string& text, const std::string& doc, int mode = 0) {
    ParseModeSpec spec;
    spec.mode = mode;
    spec.prefix = obj("pre");
    // The answer is 1 whenever a fetch was attempted, even if it ended in error facts, and 0 when
    // doc was fetched before or the URL is unusable. That is why the tests look at facts() as
    // well.
    return web->accessWeb(str(text), spec, obj(doc));
  }
  // The stored facts of `doc`, sorted: "method -> value", "method ->> value".
  std::vector<std::string> facts(const std::string& doc) {
    std::vector<std::string> out;
    for (MethodType type : {MtFunc, MtSet}) {
      // The object is bound while method and value stay open, so the match yields all facts of doc
      // for this method type.
      InternalName pattern[3] = {obj(doc), InternalName::UndefinedObject, InternalName::UndefinedObject};
      Iterator* it = web->match(type, pattern, 3, nullptr);
      // No iterator means no facts of this type; the other type is still looked at.
      if (!it) continue;
      for (int more = it->first(); more; more = it->next()) {
        // Columns count from 1 in the order of the pattern: object, method, value.
        std::string method = text(it->atColumn(2));
        if (type == MtFunc) {
          out.push_back(method + " -> " + text(it->atColumn(3)));
          continue;
        }
        // For a set-valued method column 3 names a set frame rather than a value, so its members
        // are walked with an iterator of their own, which is released for each row.
        Iterator* members = om->getSetFrame(it->atColumn(3))->getIterator(nullptr);
        for (int m = members->first(); m; m = members->next()) out.push_back(method + " ->> " + text(members->atColumn(1)));
        MemoryManager::release(members);
      }
      MemoryManager::release(it);
    }
    // Makes the result independent of the order in the store. It also fixes positions: a fetched
    // document sorts as file, length, modif, type, url, so tests may take [0] for the file and [1]
    // for the length.
    std::sort(out.begin(), out.end());
    return out;
  }
  // With the tag "_815_", count 0 and suffix "_doc.xml" this gives ".wd_815_0_doc.xml". The count
  // is the layer's fetch count before the fetch in question.
  std::string tempName(int count, const std::string& suffix) {
    return ".wd" + web->giveProcessTag() + std::to_string(count) + suffix;
  }

  // Declared before web, so it is in place when the layer is constructed and reads its working
  // directory. Relative names given to writeFile land in this folder too.
  InTemporaryDirectory directory;
  FetchingWebAccess* web;
  static fs::path* site;
  static test::LocalServer* http;
  static test::LocalServer* ftp;
};

// Null until SetUpTestSuite runs. Site and servers are shared by the tests of the suite, which
// only read from them.
fs::path* FetchTest::site = nullptr;
test::LocalServer* FetchTest::http = nullptr;
test::LocalServer* FetchTest::ftp = nullptr;

TEST_F(FetchTest, LocalDocumentGetsItsMetadataClassAndParse) {
  writeFile("doc.xml", "<a>hi</a>\n");
  std::string url = "file:" + directory.dir + "/doc.xml";
  std::string name = tempName(0, "_doc.xml");
  // String values carry their quotes inside the fact. The fact holds the absolute path, while the
  // parser and getFilename get the relative name.
  std::string fileFact = "\"" + web->giveWorkingDir() + "/" + name + "\"";
  ChannelCapture trace(debugChannel);
  ASSERT_NE(web->methodCall("debugOn", nullptr), nullptr);

  EXPECT_EQ(fetch(url, "d"), 1);
  // "<a>hi</a>\n" has 3 + 2 + 4 + 1 = 10 bytes. A local file brings no header, so modif and type
  // stay "unknown".
  EXPECT_EQ(facts("d"), (std::vector<std::string>{"file -> " + fileFact, "length -> 10", "modif -> \"unknown\"",
                                                  "type -> \"unknown\"", "url -> \"" + url + "\""}));
  EXPECT_TRUE(web->isarelation(obj("d"), obj("webdoc"), InhMember));
  EXPECT_EQ(readFile(name), "<a>hi</a>\n");
  std::string recorded;
  EXPECT_EQ(web->getFilename(obj("d"), recorded), 1);
  EXPECT_EQ(recorded, name);
  ASSERT_EQ(web->handed.size(), 1u);
  EXPECT_EQ(web->handed[0].what, "parse");
  EXPECT_EQ(web->handed[0].file, name);
  // The URL has no "//", so the host is empty and the two bars stand next to each other.
  EXPECT_EQ(web->handed[0].scheme + "|" + web->handed[0].host + "|" + web->handed[0].path,
            "file:||" + directory.dir + "/doc.xml");
  EXPECT_EQ(trace.text(), "access  : " + url + " ...  done \nprocess : " + url + "  (10 bytes) ...  done \n");

  // Once per document object; another object fetches again with the next count.
  EXPECT_EQ(fetch(url, "d"), 0);
  // The repeated request did not use up a count, so the fetch for d2 gets count 1 in its file
  // name.
  EXPECT_EQ(web->giveFetchCount(), 1);
  EXPECT_EQ(fetch(url, "d2"), 1);
  EXPECT_TRUE(fs::exists(tempName(1, "_doc.xml")));
}

TEST_F(FetchTest, ParseModeChoosesClassAndHandOver) {
  writeFile("doc.dtd", "<!ELEMENT a EMPTY>\n");
  const std::string url = "file:" + directory.dir + "/doc.dtd";
  struct Case {
    int mode;
    const char* cls;
    const char* handed;
  };
  // Modes 0 and 1 share the plain class, 3 and 4 the SGML class, and mode 2 alone goes to the DTD
  // mapping. Mode 6 still fetches and stores the five facts but gets no class and no hand-over.
  const Case cases[] = {{0, "webdoc", "parse"}, {1, "webdoc", "parse"}, {2, "dtddoc", "dtd"},
                        {3, "sgmldoc", "parse"}, {4, "sgmldoc", "parse"}, {5, "xmldoc", "parse"},
                        {6, nullptr, nullptr}};
  for (const Case& c : cases) {
    std::string doc = "d" + std::to_string(c.mode);
    // The log grows over the life of the layer, so it is emptied before each case to make the size
    // check below count one fetch.
    web->handed.clear();
    EXPECT_EQ(fetch(url, doc, c.mode), 1);
    EXPECT_EQ(facts(doc).size(), 5u) << c.mode;
    if (!c.cls) {
      EXPECT_TRUE(web->handed.empty());
      continue;
    }
    EXPECT_TRUE(web->isarelation(obj(doc), obj(c.cls), InhMember)) << c.mode;
    // The special classes must lie below webdoc; the second half lets webdoc itself through.
    EXPECT_TRUE(web->isarelation(obj(c.cls), obj("webdoc"), InhSubclass) || std::string(c.cls) == "webdoc");
    ASSERT_EQ(web->handed.size(), 1u);
    EXPECT_EQ(web->handed[0].what, c.handed);
  }
}

TEST_F(FetchTest, ProblemsBecomeErrorFactsAndNothingElse) {
  writeFile("empty.xml", "");
  struct Case {
    std::string url;
    std::vector<std::string> errors;
  };
  // The errors are listed in sorted order because facts() sorts and the expectation is not sorted
  // again: "." comes before "a", and "a" before "c". Problems of the URL itself also yield
  // "connect failed", while a bad local file or a 404 answer leaves a single error.
  const Case cases[] = {
      {"gopher://h/x", {"\"access scheme gopher: is not supported\"", "\"connect failed\""}},
      {"doc.xml",
       {"\"access scheme  is not supported\"", "\"connect failed\"", "\"no access scheme e.g. http defined\""}},
      {"http:///x.html", {"\"connect failed\"", "\"no host specified, unable to locate the server\""}},
      {"http://h/a.tar.gz", {"\".gz files are not processed\"", "\"connect failed\""}},
      {"file:" + directory.dir + "/missing.xml", {"\"no such file\""}},
      {"file://elsewhere" + directory.dir + "/empty.xml", {"\"no such file\""}},
      {"file:" + directory.dir, {"\"not a regular file\""}},
      {"file:/dev/zero", {"\"not a regular file\""}},
      {http->url("http", "/missing"), {"\"404 not found\""}},
      {http->url("http", "/gone11"), {"\"404 not found\""}},
  };
  int count = 0;
  for (const Case& c : cases) {
    // A new object for each case, e0, e1 and so on, since an object that was fetched once is not
    // fetched again, even after a failure.
    std::string doc = "e" + std::to_string(count);
    web->handed.clear();
    EXPECT_EQ(fetch(c.url, doc), 1) << c.url;
    std::vector<std::string> expected;
    for (const std::string& e : c.errors) expected.push_back("error ->> " + e);
    EXPECT_EQ(facts(doc), expected) << c.url;
    EXPECT_FALSE(web->isarelation(obj(doc), obj("webdoc"), InhMember));
    EXPECT_TRUE(web->handed.empty());
    // Recorded without a file: no refetch, nothing to read or remove.
    std::string name = "unchanged";
    EXPECT_EQ(web->getFilename(obj(doc), name), 0);
    EXPECT_EQ(name, "unchanged");
    EXPECT_EQ(fetch(c.url, doc), 0);
    ++count;
  }
  // Looked at while the layer is still alive, so its destructor cannot have hidden a leftover
  // temporary file.
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".wd")) << entry.path();

  // An existing empty local file is a document of length 0.
  EXPECT_EQ(fetch("file:" + directory.dir + "/empty.xml", "empty"), 1);
  EXPECT_EQ(facts("empty")[1], "length -> 0");
}

TEST_F(FetchTest, UnusableUrlsAndNonStringsFetchNothing) {
  ErrorChannelCapture errors(0);
  // Empty, with a blank, and with a line break, which would begin a new line in the HTTP request
  // if it were passed on.
  for (const char* bad : {"", "http://h/a b", "http://h/a\r\nX-Injected: 1"}) {
    // An object fetched before is answered with 0 too, so the error, the missing facts and the
    // empty record below are what tell a refused URL apart.
    EXPECT_EQ(fetch(bad, "u"), 0) << bad;
    EXPECT_EQ(CentralErrorHandler.Actual().giveId(), "Unable");
    EXPECT_EQ(CentralErrorHandler.Actual().giveMessage(), "Unable to access Web");
    EXPECT_TRUE(facts("u").empty());
  }
  EXPECT_TRUE(web->giveDocumentFiles().empty());
  ParseModeSpec spec;
  int before = web->giveFetchCount();
  // A name that is not a string is answered with 1 and uses up a count, but leaves no record. The
  // second call with the same object n therefore gets through as well.
  EXPECT_EQ(web->accessWeb(obj("notAString"), spec, obj("n")), 1);
  EXPECT_EQ(web->accessWeb(integer(7), spec, obj("n")), 1);
  EXPECT_EQ(web->giveFetchCount(), before + 2);
  EXPECT_TRUE(facts("n").empty());
  EXPECT_TRUE(web->giveDocumentFiles().empty());
}

TEST_F(FetchTest, HttpDocumentLosesItsHeader) {
  std::string url = http->url("http", "/page.html");
  EXPECT_EQ(fetch(url, "p"), 1);
  std::string name = tempName(0, "_page.html");
  // The length is that of the body alone, and the header values appear in lower case.
  EXPECT_EQ(facts("p"), (std::vector<std::string>{"file -> \"" + web->giveWorkingDir() + "/" + name + "\"",
                                                  "length -> 16", "modif -> \"tue, 01 dec 2026 10:00:00 gmt\"",
                                                  "type -> \"text/html\"", "url -> \"" + url + "\""}));
  std::string body = readFile(name);
  EXPECT_EQ(body.substr(body.size() - 16), "<html>hi</html>\n");
  // Whatever precedes the last 16 bytes may only be spaces. When the header is cut out completely
  // the size is 16, and both checks look at offset 0.
  EXPECT_EQ(body.find_first_not_of(' '), body.size() - 16);
  EXPECT_EQ(web->handed[0].host, "//127.0.0.1:" + std::to_string(http->givePort()));
  EXPECT_EQ(web->handed[0].path, "/page.html");
}

TEST_F(FetchTest, FtpResultsKeepTheirText) {
  ASSERT_TRUE(ftp->running());
  EXPECT_EQ(fetch(ftp->url("ftp", "/plain.txt"), "f"), 1);
  // The bytes arrive unchanged, blank line included, because no header is looked for in an FTP
  // result.
  EXPECT_EQ(readFile(tempName(0, "_plain.txt")), "Text\rwith CRs\r\n\r\nand more\n");
  EXPECT_EQ(facts("f")[1], "length -> 26");
  EXPECT_EQ(fetch(ftp->url("ftp", "/none.txt"), "g"), 1);
  EXPECT_EQ(facts("g"), std::vector<std::string>{"error ->> \"connect failed\""});
}

TEST_F(FetchTest, BoundsAndCancellation) {
  UrlLimits small;
  // 1 << 16 is 65536 bytes, which the endless answer soon exceeds; the one second below cuts off
  // the stalled one.
  small.maxBytes = 1 << 16;
  small.stallSeconds = 1;
  web->setLimits(small);
  EXPECT_EQ(fetch(http->url("http", "/endless"), "big"), 1);
  EXPECT_EQ(facts("big"), (std::vector<std::string>{"error ->> \"connect failed\"", "error ->> \"document too large\""}));
  EXPECT_EQ(fetch(http->url("http", "/stall"), "slow"), 1);
  EXPECT_EQ(facts("slow"), (std::vector<std::string>{"error ->> \"connect failed\"", "error ->> \"connection stalled\""}));
  // Raised so that the stall limit cannot end the next fetch before the cancellation does.
  small.stallSeconds = 30;
  web->setLimits(small);
  BreakFlag = 1;
  EXPECT_EQ(fetch(http->url("http", "/stall"), "broken"), 1);
  // The flag is global, so it is cleared right after the fetch, before facts() is read and other
  // tests run.
  BreakFlag = 0;
  EXPECT_EQ(facts("broken"), (std::vector<std::string>{"error ->> \"connect failed\"", "error ->> \"fetch cancelled\""}));
}

TEST_F(FetchTest, TemporaryFilesStayInTheirFolder) {
  writeFile("doc.xml", "<a/>");
  // Planted under the next predictable name: replaced, never followed.
  writeFile("victim", "keep");
  // The layer is new and its count is 0, so this is the very name the next fetch will use. Writing
  // through the link would replace "keep" by "<a/>".
  fs::create_symlink(fs::absolute("victim"), tempName(0, "_doc.xml"));
  EXPECT_EQ(fetch("file:" + directory.dir + "/doc.xml", "d"), 1);
  EXPECT_EQ(readFile("victim"), "keep");
  EXPECT_FALSE(fs::is_symlink(tempName(0, "_doc.xml")));

  // An absolute temporary folder names the file as it is; a relative one
  // below the working directory.
  fs::create_directories("sub");
  std::string absolute = directory.dir + "/sub/";
  web->setTmpDir(absolute);
  EXPECT_EQ(fetch("file:" + directory.dir + "/doc.xml", "abs"), 1);
  // The count runs on when the folder changes: 1 here, then 2, 3 and 4 for the folders that
  // follow.
  EXPECT_EQ(facts("abs")[0], "file -> \"" + absolute + tempName(1, "_doc.xml") + "\"");
  std::string relative = "sub/";
  web->setTmpDir(relative);
  EXPECT_EQ(fetch("file:" + directory.dir + "/doc.xml", "rel"), 1);
  EXPECT_EQ(facts("rel")[0], "file -> \"" + web->giveWorkingDir() + "/sub/" + tempName(2, "_doc.xml") + "\"");
  // A folder named without the final "/" holds the files all the same.
  std::string bare = "sub";
  web->setTmpDir(bare);
  EXPECT_EQ(fetch("file:" + directory.dir + "/doc.xml", "bare"), 1);
  EXPECT_EQ(facts("bare")[0], "file -> \"" + web->giveWorkingDir() + "/sub/" + tempName(3, "_doc.xml") + "\"");

  // An unwritable temporary folder: reported, then the internal error fact,
  // with the text as written and nothing of the blank behind it.
  ErrorChannelCapture errors(0);
  std::string missing = "no/such/dir/";
  web->setTmpDir(missing);
  // Answered with 1 like other failed fetches; the count is used up although no file could be
  // created.
  EXPECT_EQ(fetch("file:" + directory.dir + "/doc.xml", "nowhere"), 1);
  EXPECT_EQ(CentralErrorHandler.Actual().giveId(), "CantWrite");
  EXPECT_EQ(CentralErrorHandler.Actual().giveMessage(), "can't write to file : no/such/dir/" + tempName(4, "_doc.xml"));
  EXPECT_EQ(facts("nowhere"), (std::vector<std::string>{"error ->> \"connect failed\"",
                                                        "error ->> \"internal error while accessing\""}));
}

TEST_F(FetchTest, LocalLinksOfRemoteDocumentsAreRefused) {
  writeFile("secret.xml", "<s/>");
  InternalName link = str("file:" + directory.dir + "/secret.xml");
  // Marks this URL as one found in a remote document. The file exists and would load otherwise, as
  // the end of the test shows.
  web->refuseLocalUrl(link);
  ParseModeSpec spec;
  EXPECT_EQ(web->accessWeb(link, spec, obj("r")), 1);
  EXPECT_EQ(facts("r"), std::vector<std::string>{"error ->> \"file: url of a remote document refused\""});
  EXPECT_TRUE(web->handed.empty());
  web->clear();
  web->handed.clear();
  // After clear() both the refusal and the record of r are gone, so the same URL loads into the
  // same object. The string is made anew because clear() empties the object base that link came
  // from.
  EXPECT_EQ(web->accessWeb(str("file:" + directory.dir + "/secret.xml"), spec, obj("r")), 1);
  EXPECT_EQ(web->handed.size(), 1u);
}

}  // namespace
}  // namespace tarno
