// Compiled patterns of one access layer, kept by pattern text. Rules call
// "match" once per binding row, mostly with the same pattern: compiling it
// once saves the compiler's work on every row. The cache holds a bounded
// number of patterns and drops the one used longest ago.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "access/builtins/MyRegex.h"

namespace tarno {

class RegexCache {
 public:
  explicit RegexCache(std::size_t capacity = 64) : capacity(capacity == 0 ? 1 : capacity) {}

  // The compiled form of pattern (which may be a failed pattern). The
  // reference stays valid until capacity other patterns have been asked for.
  MyRegex& get(const std::string& pattern);

  std::size_t size() const { return index.size(); }
  void clear();

 private:
  struct Entry {
    std::string pattern;
    std::unique_ptr<MyRegex> regex;
  };
  using Order = std::list<Entry>;

  std::size_t capacity;
  // Most recently used first.
  Order recent;
  std::unordered_map<std::string, Order::iterator> index;
};

}  // namespace tarno
