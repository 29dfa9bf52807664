// Measures the built-in predicates through the access layer: "match" called
// once per binding row on short subjects (the pattern compiled once and kept),
// one "match" over a 1 MB text with 100,000 matches (against a scan that lets
// the pattern library measure the rest of the text on every search), and
// arithmetic and "strcat" atoms. Usage: bench_access_builtins [N]
#include <regex.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BuiltInBench.h"
#include "access/OMAccess.h"
#include "access/builtins/BuiltinTexts.h"
#include "access/builtins/MyRegex.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "runtime/MemoryManager.h"

using namespace tarno;
using namespace tarno::bench;

namespace {

// Every match of pattern in text by plain regexec on the rest of the text.
long naiveScan(const char* pattern, const std::string& text) {
  regex_t compiled;
  regcomp(&compiled, pattern, REG_EXTENDED);
  regmatch_t slots[10];
  long matches = 0;
  const char* p = text.c_str();
  while (*p && regexec(&compiled, p, 10, slots, 0) == 0) {
    ++matches;
    p += slots[0].rm_eo > 0 ? slots[0].rm_eo : 1;
  }
  regfree(&compiled);
  return matches;
}

}  // namespace

int main(int argc, char** argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 100000;
  if (n < 1) n = 1;
  BuiltInBench bench;
  std::printf("built-in predicates through the access layer, N = %ld\n", n);

  // "match" on short subjects, one call per row, the same pattern each time.
  {
    FSymbol match = bench.builtIn("match", 4);
    std::vector<InternalName> subjects;
    for (long i = 0; i < n; ++i) subjects.push_back(bench.string("key" + std::to_string(i % 100) + "=" + std::to_string(i)));
    InternalName pattern = bench.string("([a-z]+[0-9]*)=([0-9]+)"), format = bench.string("\\2:\\1");
    long rows = 0;
    auto start = Clock::now();
    for (long i = 0; i < n; ++i) {
      InternalName args[4] = {subjects[static_cast<std::size_t>(i)], pattern, format, InternalName::UndefinedObject};
      rows += bench.rows(match, args, 4);
    }
    report("match on short subjects", secondsSince(start), n, rows, n);
  }

  // One "match" over 1 MB of text with 100,000 matches.
  {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "abcdefg" + std::to_string(100 + i % 900);
    FSymbol match = bench.builtIn("match", 4);
    InternalName args[4] = {bench.string(text), bench.string("[0-9]+"), bench.string(""),
                            InternalName::UndefinedObject};
    auto start = Clock::now();
    long rows = bench.rows(match, args, 4);
    report("match over 1 MB, 100,000 matches (one scan)", secondsSince(start), 1, rows, 900);
    start = Clock::now();
    MyRegex digits("[0-9]+");
    long found = 0;
    scanMatches(digits, text.data(), text.size(), [&](const char*, int, int) { ++found; });
    report("  the scan alone, no result strings", secondsSince(start), 1, found, 100000);
    start = Clock::now();
    long matches = naiveScan("[0-9]+", text);
    report("  plain regexec on the rest, same scan", secondsSince(start), 1, matches, 100000);
  }

  // Arithmetic atoms X = i + 1 and strcat("ab", s_i, X).
  {
    long rows = 0;
    auto start = Clock::now();
    for (long i = 0; i < n; ++i) {
      InternalName args[3] = {InternalName(static_cast<int>(i), InternalName::IntegerValue, 0),
                              InternalName(1, InternalName::IntegerValue, 0), InternalName::UndefinedObject};
      Iterator* it = bench.access->Arithmetic(args, 3, MtPlus);
      if (it && it->first()) ++rows;
      MemoryManager::release(it);
    }
    report("arithmetic X = i + 1", secondsSince(start), n, rows, n);

    FSymbol equal = bench.builtIn("=", 2);
    rows = 0;
    start = Clock::now();
    for (long i = 0; i < n; ++i) {
      InternalName args[2] = {InternalName::UndefinedObject, InternalName(static_cast<int>(i), InternalName::IntegerValue, 0)};
      rows += bench.rows(equal, args, 2);
    }
    report("X = i", secondsSince(start), n, rows, n);

    FSymbol strcat = bench.builtIn("strcat", 3);
    std::vector<InternalName> tails;
    for (long i = 0; i < n; ++i) tails.push_back(bench.string(std::to_string(i)));
    InternalName head = bench.string("ab");
    // The first round makes every result string, the second finds them.
    for (const char* round : {"strcat(\"ab\", s_i, X), new strings", "strcat(\"ab\", s_i, X), known strings"}) {
      rows = 0;
      start = Clock::now();
      for (long i = 0; i < n; ++i) {
        InternalName args[3] = {head, tails[static_cast<std::size_t>(i)], InternalName::UndefinedObject};
        rows += bench.rows(strcat, args, 3);
      }
      report(round, secondsSince(start), n, rows, n);
    }
  }
  return 0;
}
