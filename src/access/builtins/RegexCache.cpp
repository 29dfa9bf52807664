// The bounded pattern cache: a list in order of use and an index by text.
#include "access/builtins/RegexCache.h"

namespace tarno {

MyRegex& RegexCache::get(const std::string& pattern) {
  auto found = index.find(pattern);
  if (found != index.end()) {
    recent.splice(recent.begin(), recent, found->second);
    return *found->second->regex;
  }
  if (index.size() >= capacity) {
    index.erase(recent.back().pattern);
    recent.pop_back();
  }
  recent.push_front(Entry{pattern, std::make_unique<MyRegex>(pattern.c_str())});
  index.emplace(pattern, recent.begin());
  return *recent.front().regex;
}

void RegexCache::clear() {
  index.clear();
  recent.clear();
}

}  // namespace tarno
