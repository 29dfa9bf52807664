// The whole text of a file, empty when it cannot be read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace tarno::testing {

inline std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tarno::testing
