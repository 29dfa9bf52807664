// The golden tables of the DTD mapping (tests/xml/documents/dtd_mapping): each
// case's DTD mapped in-process must give the dump that dtd_dump prints for it.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "objectbase/ValueTestSupport.h"
#include "xml/documents/DTDMappingDump.h"
#include "xml/documents/GoldenCases.h"

namespace tarno {
namespace {

namespace fs = std::filesystem;

const fs::path goldenDir = goldenTable("dtd_mapping");

// Cases that map a file (not the usage errors), by folder name.
std::vector<std::string> mappingCases() {
  std::vector<std::string> names = goldenCases(goldenDir);
  std::erase_if(names,
                [](const std::string& name) { return goldenText(goldenDir / name / "expected.status") == "2\n"; });
  return names;
}

class DTDMappingGoldenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DTDMappingGoldenTest, DumpMatches) {
  const fs::path dir = goldenDir / GetParam();
  std::istringstream args(goldenText(dir / "args"));
  DTDConfiguration configuration = DTDConfiguration::Web;
  std::string word, prefix, file;
  while (args >> word) {
    if (word == "--xml")
      configuration = DTDConfiguration::XML;
    else if (word == "--prefix")
      args >> prefix;
    else if (word != "--web")
      file = (dir / "files" / word).string();
  }
  ReportWatch reports;
  std::ostringstream dump;
  dumpDTDMapping(configuration, file, prefix, dump);
  EXPECT_EQ(dump.str(), goldenText(dir / "expected.out"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DTDMappingGoldenTest, ::testing::ValuesIn(mappingCases()), goldenCaseName);

}  // namespace
}  // namespace tarno
