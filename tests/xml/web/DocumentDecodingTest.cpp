/*
 * Checks how a document's encoding is found and its bytes become UTF-8. Three table tests feed
 * strings to the parts: taking a charset from a content type, choosing an encoding from the first
 * bytes plus that charset, and rewriting the XML declaration. The fixture then runs the whole
 * conversion on a real file through an open descriptor, comparing the error text and the resulting
 * bytes.
 */
#include "xml/web/DocumentDecoding.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarno {
namespace {

namespace fs = std::filesystem;

// The parameter name matches in either case and with blanks around the equals sign, and quotes of
// both kinds are stripped from the value. It must match as a whole name, so xcharset gives the
// empty string, as does a type without parameters.
TEST(DocumentDecoding, CharsetOfContentType) {
  const struct {
    const char* type;
    const char* charset;
  } cases[] = {
      {"\"text/xml; charset=windows-1251\"", "windows-1251"},
      {"text/xml;charset=\"KOI8-U\"; q=1", "KOI8-U"},
      {"text/html; Charset = 'gbk' ", "gbk"},
      {"text/xml", ""},
      {"\"unknown\"", ""},
      {"text/xml; xcharset=latin1", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(charsetOfContentType(c.type), c.charset) << c.type;
}

TEST(DocumentDecoding, NamedEncoding) {
  // The length is passed because the literal holds a NUL: built from the pointer alone, the string
  // would end after three bytes.
  const std::string bomDecl("\xFF\xFE<\0", 4);
  const struct {
    std::string head, charset;
    // The name carries no byte order while the decoder does: FF FE followed by text gives UTF-16
    // and UTF-16LE.
    const char *name, *decoder;
    // Length of the byte order mark to pass over, 0 without one. FF FE 00 00 has to be taken as
    // the four-byte UTF-32LE mark although its first two bytes are also the UTF-16LE mark.
    std::size_t skip;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"windows-1250\"?><r/>", "", "windows-1250", "windows-1250", 0},
      {"<?xml version='1.0' encoding = 'GBK' ?>", "", "GBK", "GBK", 0},
      {"<?xml encoding=\"ISO-8859-15\"?>", "", "ISO-8859-15", "ISO-8859-15", 0},
      // The transfer's charset stands above the declaration, the byte order
      // mark above both.
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "koi8-u", "koi8-u", "koi8-u", 0},
      {"\xEF\xBB\xBF<r/>", "koi8-u", "UTF-8", "UTF-8", 3},
      {std::string("\xFE\xFF\0<", 4), "", "UTF-16", "UTF-16BE", 2},
      {bomDecl, "", "UTF-16", "UTF-16LE", 2},
      {std::string("\xFF\xFE\0\0<\0\0\0", 8), "", "UTF-32", "UTF-32LE", 4},
      {std::string("\0\0\xFE\xFF", 4), "", "UTF-32", "UTF-32BE", 4},
      // Unmarked 16-bit text: the byte order from the pattern, the name from
      // its declaration.
      {std::string("<\0?\0x\0m\0l\0 \0e\0n\0c\0o\0d\0i\0n\0g\0=\0\"\0U\0T\0F\0-\0\x31\0\x36\0\"\0?\0>\0", 46), "",
       "UTF-16", "UTF-16LE", 0},
      {std::string("\0<\0?\0x\0m\0l", 10), "", "UTF-16", "UTF-16BE", 0},
      // Nothing named.
      {"<?xml version=\"1.0\"?><r/>", "", "", "", 0},
      {"<r encoding=\"x\"/>", "", "", "", 0},
      {"<?xml-stylesheet encoding=\"x\"?>", "", "", "", 0},
      {"", "", "", "", 0},
  };
  for (const auto& c : cases) {
    DocumentEncoding found = namedEncoding(c.head, c.charset);
    EXPECT_EQ(found.name, c.name) << c.head;
    EXPECT_EQ(found.decoder, c.decoder) << c.head;
    EXPECT_EQ(found.skip, c.skip) << c.head;
  }
}

// Only the encoding's value changes: its quote style and the attributes after it stay, and the
// same words in element content are left alone.
TEST(DocumentDecoding, DeclarationNamesUtf8) {
  EXPECT_EQ(declaredAsUtf8("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<r/>"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>");
  EXPECT_EQ(declaredAsUtf8("<?xml encoding='GBK' standalone='yes'?>"), "<?xml encoding='UTF-8' standalone='yes'?>");
  EXPECT_EQ(declaredAsUtf8("<r>encoding=\"GBK\"</r>"), "<r>encoding=\"GBK\"</r>");
}

class DecodeTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's files.
  DecodeTest() : dir(fs::temp_directory_path() / ("tarno_decode_" + std::to_string(getpid()))) {
    fs::create_directories(dir);
  }
  ~DecodeTest() override { fs::remove_all(dir); }

  // Decodes a file holding `bytes`; answers the error text, `after` the file.
  std::string decode(const std::string& bytes, const std::string& charset, std::string& after) {
    const fs::path file = dir / "doc.xml";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is opened below.
    std::ofstream(file, std::ios::binary) << bytes;
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    std::string error = decodeDocument(fd, file.string(), charset);
    // The descriptor reads what the name holds.
    std::string read;
    char buffer[4096];
    ssize_t n;
    // Reading at explicit offsets starts from byte 0 wherever the decoder left the descriptor's
    // position.
    while ((n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(read.size()))) > 0)
      read.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    after = text.str();
    // Descriptor and name must lead to the same content, also when the document was converted.
    EXPECT_EQ(read, after);
    EXPECT_FALSE(fs::exists(dir / "doc.xml.utf8"));
    return error;
  }

  fs::path dir;
};

TEST_F(DecodeTest, DocumentsBecomeUtf8OrAreRefusedUnchanged) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"";
  // GBK text long enough to cross the blocks the decoder reads, with a
  // two-byte character split by every block boundary.
  std::string gbkText, utf8Text;
  // 140000 bytes of GBK become 210000 of UTF-8, so the output outgrows the input.
  for (int i = 0; i < 70000; ++i) {
    gbkText += "\xD6\xD0";
    utf8Text += "\xE4\xB8\xAD";
  }
  const struct {
    // An expected error includes its own double quotes; a quote inside the charset is dropped, so
    // bad"name is reported as badname.
    std::string bytes, charset, error, after;
  } cases[] = {
      {decl + "windows-1250\"?>\n<r>\xE8\x9A\x9E</r>", "", "",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\xC4\x8D\xC5\xA1\xC5\xBE</r>"},
      {decl + "GBK\"?>" + gbkText, "", "", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8Text},
      {"<r>\xCF\xF0\xE8</r>", "windows-1251", "", "<r>\xD0\x9F\xD1\x80\xD0\xB8</r>"},
      {std::string("\xFF\xFE<\0r\0>\0\xA9\x03<\0/\0r\0>\0", 18), "", "", "<r>\xCE\xA9</r>"},
      // UTF-8 is only checked; the file keeps its byte order mark.
      {"\xEF\xBB\xBF<r>\xC3\xA9</r>", "", "", "\xEF\xBB\xBF<r>\xC3\xA9</r>"},
      {decl + "utf-8\"?><r>\xC3\xA9</r>", "", "", decl + "utf-8\"?><r>\xC3\xA9</r>"},
      // Nothing named: left to the parser as it is.
      {"<r>\xE9</r>", "", "", "<r>\xE9</r>"},
      // Refusals leave the file as it was.
      {decl + "x-no-such\"?><r/>", "", "\"unknown encoding x-no-such\"", decl + "x-no-such\"?><r/>"},
      {decl + "UTF-8//IGNORE\"?><r/>", "", "\"unknown encoding UTF-8//IGNORE\"", decl + "UTF-8//IGNORE\"?><r/>"},
      {"<r/>", "bad\"name", "\"unknown encoding badname\"", "<r/>"},
      {decl + "UTF-8\"?><r>\xFF</r>", "", "\"invalid bytes in UTF-8 document\"", decl + "UTF-8\"?><r>\xFF</r>"},
      {decl + "US-ASCII\"?><r>\xE9</r>", "", "\"invalid bytes in US-ASCII document\"",
       decl + "US-ASCII\"?><r>\xE9</r>"},
      {decl + "GBK\"?><r/>\xD6", "", "\"invalid bytes in GBK document\"", decl + "GBK\"?><r/>\xD6"},
  };
  for (const auto& c : cases) {
    std::string after;
    EXPECT_EQ(decode(c.bytes, c.charset, after), c.error) << c.bytes.substr(0, 60);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the long documents in full.
    EXPECT_TRUE(after == c.after) << c.bytes.substr(0, 60);
  }
}

}  // namespace
}  // namespace tarno
