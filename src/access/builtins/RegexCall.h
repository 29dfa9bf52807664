// The state of one "match" or "pmatch" call while it runs: the row being
// built (a copy of the arguments), the stored text of every bound argument,
// which positions are bound, and the row set the call answers with. Both
// pattern built-ins fill results through it the same way.
#pragma once

#include <string>
#include <vector>

#include "access/builtins/MatchRowsIterator.h"
#include "language/vocabulary/InternalName.h"

namespace tarno {

class OMAccess;

struct RegexCall {
  // Positions: 0 subject, 1 pattern, 2 to formats + 1 the formats, then the
  // results; the result of format k is at formats + k.
  std::vector<InternalName> regexRow;
  std::vector<std::string> regexArgTexts;
  std::vector<int> regexBound;
  MatchRowsIterator* regexResults = nullptr;
  int formats = 0;

  // Takes the result text (a stored string text, quotes included) for the
  // result of format k: false when that result is bound to another text;
  // otherwise the row holds the string of that text at the result position.
  bool acceptResult(OMAccess& access, int k, const std::string& text);
  // Adds the row built so far to the results.
  void addRow();
};

// The text a pattern built-in searches: the content of a string subject (a
// number counts as its written form), or every byte of a document's local
// file. False when the subject has no text.
bool subjectText(OMAccess& access, InternalName subject, std::string& text);
// Every byte of the local file of a document; false without one.
bool readDocument(OMAccess& access, const InternalName& document, std::string& bytes);

}  // namespace tarno
