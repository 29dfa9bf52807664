// The golden tables of the DTD mapping (tests/xml/documents/dtd_mapping): each
// case's DTD mapped in-process must give the dump that dtd_dump prints for it.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "objectbase/ValueTestSupport.h"
#include "xml/documents/DTDMappingDump.h"

namespace tarno {
namespace {

namespace fs = std::filesystem;

const fs::path goldenDir = fs::path(TARNO_TEST_SUPPORT_DIR) / ".." / "xml" / "documents" / "dtd_mapping";

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Cases that map a file (not the usage errors), by folder name.
std::vector<std::string> mappingCases() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(goldenDir))
    if (!fs::exists(entry.path() / "expected.status") || contents(entry.path() / "expected.status") != "2\n")
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class DTDMappingGoldenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DTDMappingGoldenTest, DumpMatches) {
  const fs::path dir = goldenDir / GetParam();
  std::istringstream args(contents(dir / "args"));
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
  EXPECT_EQ(dump.str(), contents(dir / "expected.out"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DTDMappingGoldenTest, ::testing::ValuesIn(mappingCases()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace tarno
