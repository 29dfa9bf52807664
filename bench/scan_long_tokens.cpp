// Times the scanners on single long tokens, read from a file and from a text
// as consult and interpreteLine read them: a 1 MiB and an 8 MiB string
// literal, a 1 MiB block comment and a string spanning 20,000 lines, in both
// syntaxes. Scanning must take time linear in a token's length.
// Usage: bench_scan_long_tokens
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "language/FRule.h"
#include "language/parser/FLogicParser.h"
#include "language/parser/WexaParser.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/MemoryManager.h"

using namespace tarno;

namespace {

struct Case {
  const char* name;
  std::string text;
};

// Parses every statement of the input; answers the number of rules read.
int parseAll(FParser* parser, SymTab* symbols) {
  int rules = 0;
  while (!parser->eof()) {
    int ok = 0;
    FRule* rule = parser->parse(symbols, &ok);
    if (rule) ++rules;
    MemoryManager::release(rule);
    if (!ok) break;
  }
  parser->close();
  return rules;
}

}  // namespace

int main() {
  const std::string mib(1 << 20, 'x');
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "line of a long string\n";
  const Case cases[] = {
      {"1 MiB string literal", "p(\"" + mib + "\").\n"},
      {"8 MiB string literal", "p(\"" + std::string(8 << 20, 'x') + "\").\n"},
      {"1 MiB comment", "p./*" + mib + "*/\nq.\n"},
      {"20,000-line string", "p(\"" + lines + "\").\n"},
  };
  const std::string fileName = "/tmp/tarno_scan_long_tokens_" + std::to_string(getpid());
  SymTab* symbols = new SymTab();
  symbols->initObjects();
  std::printf("%-22s %-8s %-6s %10s %7s\n", "token", "syntax", "input", "cpu s", "rules");
  for (const Case& c : cases) {
    std::ofstream(fileName) << c.text;
    for (int syntax = 0; syntax < 2; ++syntax) {
      for (int fromFile = 1; fromFile >= 0; --fromFile) {
        FParser* parser = syntax == 0 ? static_cast<FParser*>(new FLogicParser()) : new WexaParser();
        std::clock_t start = std::clock();
        if (fromFile)
          parser->open(fileName);
        else
          parser->openLine(c.text);
        int rules = parseAll(parser, symbols);
        double cpu = double(std::clock() - start) / CLOCKS_PER_SEC;
        std::printf("%-22s %-8s %-6s %10.3f %7d\n", c.name, syntax == 0 ? "F-Logic" : "Wexa",
                    fromFile ? "file" : "text", cpu, rules);
        MemoryManager::release(parser);
      }
    }
  }
  std::remove(fileName.c_str());
  MemoryManager::release(symbols);
  return 0;
}
