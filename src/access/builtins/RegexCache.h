// Compiled patterns of one access layer, kept by pattern text. Rules call
// "match" and "pmatch" once per binding row, mostly with the same pattern:
// compiling it once saves the compiler's work on every row. A cache holds a
// bounded number of patterns and drops the one used longest ago.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "access/builtins/MyRegex.h"
#include "access/perl/wPerlPattern.h"

namespace tarno {

// Compiled is built from the pattern text; a pattern that does not compile
// is kept too, so it fails again without another try.
template <typename Compiled>
class PatternCache {
 public:
  explicit PatternCache(std::size_t capacity = 64) : capacity(capacity == 0 ? 1 : capacity) {}

  // The compiled form of pattern (which may be a failed pattern). The
  // reference stays valid until capacity other patterns have been asked for.
  Compiled& get(const std::string& pattern) {
    auto found = index.find(pattern);
    if (found != index.end()) {
      recent.splice(recent.begin(), recent, found->second);
      return *found->second->compiled;
    }
    if (index.size() >= capacity) {
      index.erase(recent.back().pattern);
      recent.pop_back();
    }
    recent.push_front(Entry{pattern, std::make_unique<Compiled>(pattern.c_str())});
    index.emplace(pattern, recent.begin());
    return *recent.front().compiled;
  }

  std::size_t size() const { return index.size(); }
  void clear() {
    index.clear();
    recent.clear();
  }

 private:
  struct Entry {
    std::string pattern;
    std::unique_ptr<Compiled> compiled;
  };
  using Order = std::list<Entry>;

  std::size_t capacity;
  // Most recently used first.
  Order recent;
  std::unordered_map<std::string, typename Order::iterator> index;
};

using RegexCache = PatternCache<MyRegex>;
using PerlPatternCache = PatternCache<wPerlPattern>;

}  // namespace tarno
