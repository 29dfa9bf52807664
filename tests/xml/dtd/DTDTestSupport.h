// Shared by the DTD reader's tests: token streams as text, parsing a DTD
// text into its listing, and capturing what goes to standard error.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

#include "DTDGrammar.tab.hpp"
#include "runtime/MemoryManager.h"
#include "xml/dtd/DTDListing.h"
#include "xml/dtd/DTDScanner.h"
#include "xml/dtd/InternalDTD.h"
#include "xml/dtd/InternalDTDParser.h"

namespace tarno::dtdtest {

// The grammar's tokens in the order of their codes, from 258.
inline const char* tokenName(int token) {
  static const char* const names[] = {
      "MDC",        "GRPO",        "GRPC",       "DSO",        "DSC",        "COM",         "PIO",
      "PIC",        "VI",          "PEROSPACE",  "MDELEMENT",  "MDDOCTYPE",  "MDOCOM",      "MDOMDC",
      "MDATTLIST",  "MDSUBCLASS",  "MDENTITY",   "MDNOTATION", "AND",        "OR",          "SEQ",
      "OPT",        "PLUS",        "REP",        "MINUS",      "OH",         "GRPOPT",      "GRPREP",
      "GRPPLUS",    "PLUSGRP",     "MINUSGRP",   "KWCDATA",    "KWRCDATA",   "KWEMPTY",     "KWANY",
      "RNIPCDATA",  "KWSYSTEM",    "KWPUBLIC",   "RNINOTATION", "KWENTITY",  "KWENTITIES",  "KWID",
      "KWIDREF",    "KWIDREFS",    "KWNAME",     "KWNAMES",    "KWNMTOKEN",  "KWNMTOKENS",  "KWNUMBER",
      "KWNUMBERS",  "KWNUTOKEN",   "KWNUTOKENS", "KWNOTATION", "KWSDATA",    "KWPI",        "KWSTAG",
      "KWETAG",     "KWMS",        "KWMD",       "KWNDATA",    "KWSUBDOC",   "RNIFIXED",    "RNIREQUIRED",
      "RNICURRENT", "RNICONREF",   "RNIIMPLIED", "RNIDEFAULT", "NAME",       "LITERAL",     "STRING",
      "NUMBER",     "NUMTOK"};
  constexpr int count = sizeof(names) / sizeof(names[0]);
  if (token < DTD_MDC || token >= DTD_MDC + count) return "?";
  return names[token - DTD_MDC];
}

inline void appendToken(std::string& out, int token, const char* text) {
  if (!out.empty()) out += ' ';
  out += tokenName(token);
  if (text) out += std::string("(") + text + ")";
}

// What one scan gave: the tokens, and the characters the scanner passed on.
struct Scan {
  std::string tokens;
  std::string echoed;
};

// The tokens of `text` read by the scanner alone, in one start condition.
inline Scan scanIn(int condition, const std::string& text, int limit = 40) {
  std::istringstream in(text);
  std::ostringstream out;
  Scan scan;
  {
    DTDScanner scanner(&in, &out);
    scanner.yy_push_state(condition);
    for (int i = 0; i < limit; ++i) {
      int token = scanner.yylex();
      if (token == 0) break;
      bool hasText = token == DTD_NAME || token == DTD_LITERAL || token == DTD_STRING;
      appendToken(scan.tokens, token, hasText ? scanner.YYText() : nullptr);
    }
  }
  scan.echoed = out.str();
  return scan;
}

// The tokens of `text` as the driver hands them to the grammar, the start
// conditions switched as in a parse.
inline Scan scanThroughDriver(const std::string& text, int limit = 60) {
  std::istringstream in(text);
  std::ostringstream out;
  Scan scan;
  {
    InternalDTDParser driver(in, &out);
    driver.lexbegin(DTDScanner::Initial);
    driver.lexbegin(DTDScanner::Subset);
    for (int i = 0; i < limit; ++i) {
      int token = driver.yylex();
      if (token == 0) break;
      char* value = driver.takeText();
      appendToken(scan.tokens, token, value);
      delete[] value;
    }
  }
  scan.echoed = out.str();
  return scan;
}

// While it lives, standard error is collected in memory.
class StandardErrorCapture {
 public:
  StandardErrorCapture() : saved(std::cerr.rdbuf(collected.rdbuf())) {}
  ~StandardErrorCapture() { std::cerr.rdbuf(saved); }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
  std::string text() const { return collected.str(); }

 private:
  std::ostringstream collected;
  std::streambuf* saved;
};

// The result of parsing one DTD text: the listing (empty without a DTD),
// the flag and what went to standard error.
struct Parsed {
  std::string listing;
  int ok = -1;
  std::string standardError;
};

inline Parsed parseText(const std::string& text) {
  Parsed parsed;
  StandardErrorCapture standardError;
  std::istringstream in(text);
  std::ostringstream discarded;
  InternalDTDParser driver(in, &discarded);
  driver.reset("test.dtd");
  InternalDTD* dtd = driver.parse(&parsed.ok);
  if (dtd) {
    std::ostringstream listing;
    writeDTDListing(listing, *dtd);
    parsed.listing = listing.str();
  }
  MemoryManager::release(dtd);
  parsed.standardError = standardError.text();
  return parsed;
}

}  // namespace tarno::dtdtest
