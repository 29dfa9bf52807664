// Shared by the golden tables of the document store and the DTD mapping: a
// case is a folder (args, files/, expected.out, expected.err, expected.status)
// that the tools' CTest cases run through the program and the unit tests run
// in-process; these read the folders.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarno {

// The folder of one table below tests/xml/documents.
inline std::filesystem::path goldenTable(const std::string& name) {
  return std::filesystem::path(TARNO_TEST_SUPPORT_DIR) / ".." / "xml" / "documents" / name;
}

// A file's text; `missing` when there is no such file.
inline std::string goldenText(const std::filesystem::path& file, const std::string& missing = "") {
  std::ifstream in(file, std::ios::binary);
  if (!in) return missing;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The cases of a table by folder name, in order.
inline std::vector<std::string> goldenCases(const std::filesystem::path& table) {
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(table))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A case's folder name as a test name.
inline std::string goldenCaseName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace tarno
