// The golden tables of the document store (tests/xml/documents/doc_dump): each
// case, run in-process in a fresh folder holding its files, must print what
// doc_dump prints for it, on both streams, with the same exit status.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "xml/documents/DocumentDump.h"
#include "xml/documents/GoldenCases.h"
#include "xml/web/WebTestSupport.h"

namespace tarno {
namespace {

namespace fs = std::filesystem;

const fs::path goldenDir = goldenTable("doc_dump");

std::string expanded(std::string text, const std::string& tmp) {
  for (std::string::size_type at; (at = text.find("@TMP@")) != std::string::npos;) text.replace(at, 5, tmp);
  return text;
}

// While it lives, standard output and standard error write into memory, the
// debug and error channels write on them as doc_dump's do, and reports are
// shown as doc_dump shows them.
class ProgramStreams {
 public:
  ProgramStreams()
      : coutBuffer(std::cout.rdbuf(out.rdbuf())),
        cerrBuffer(std::cerr.rdbuf(err.rdbuf())),
        filter(Error::filter),
        mask(CentralErrorHandler.giveSeriousnessMask()) {
    for (OutputChannel* channel : {&debugChannel, &errorChannel}) {
      auto* stream = new FLSysOStreamImpl<std::ostream>(channel == &debugChannel ? std::cout : std::cerr, 0);
      channel->setStream(stream);
      MemoryManager::release(stream);
    }
    Error::SetOutputFilter(2);
    CentralErrorHandler.SetOutputFilter(6);
  }
  ~ProgramStreams() {
    debugChannel.resetStream();
    errorChannel.resetStream();
    Error::SetOutputFilter(filter);
    CentralErrorHandler.SetOutputFilter(mask);
    std::cout.rdbuf(coutBuffer);
    std::cerr.rdbuf(cerrBuffer);
  }
  ProgramStreams(const ProgramStreams&) = delete;
  ProgramStreams& operator=(const ProgramStreams&) = delete;

  std::ostringstream out, err;

 private:
  std::streambuf* coutBuffer;
  std::streambuf* cerrBuffer;
  int filter;
  int mask;
};

class DocumentDumpGoldenTest : public ::testing::TestWithParam<std::string> {
 protected:
  InTemporaryDirectory directory;
};

TEST_P(DocumentDumpGoldenTest, PrintsWhatTheProgramPrints) {
  const fs::path dir = goldenDir / GetParam();
  const std::string tmp = directory.dir;
  if (fs::exists(dir / "files")) fs::copy(dir / "files", tmp, fs::copy_options::recursive);
  std::istringstream line(expanded(goldenText(dir / "args"), tmp));
  std::vector<std::string> args;
  for (std::string word; line >> word;) args.push_back(word);

  int status;
  std::string out, err;
  {
    ProgramStreams streams;
    status = docDump(args, tmp + "/");
    out = streams.out.str();
    err = streams.err.str();
  }
  EXPECT_EQ(out, expanded(goldenText(dir / "expected.out"), tmp));
  EXPECT_EQ(err, expanded(goldenText(dir / "expected.err"), tmp));
  EXPECT_EQ(std::to_string(status) + "\n", goldenText(dir / "expected.status", "0\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentDumpGoldenTest, ::testing::ValuesIn(goldenCases(goldenDir)),
                         goldenCaseName);

}  // namespace
}  // namespace tarno
