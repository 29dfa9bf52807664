// Shared by the tests of head insertion: one statement read with a given
// parser, and bindings over a rule's variables.
#pragma once

#include <string>
#include <vector>

#include "evaluation/algebra/SetOperand.h"
#include "language/FRule.h"
#include "language/parser/FParser.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/MemoryManager.h"

namespace tarno::testing {

// The first statement of `text` (null when it failed); the parser is released.
inline FRule* readStatement(FParser* parser, SymTab* symbols, const std::string& text) {
  parser->openLine(text);
  int ok = 0;
  FRule* rule = parser->parse(symbols, &ok);
  MemoryManager::release(parser);
  return rule;
}

// Bindings over the rule's variables named by `columns`, one row per entry
// under one key.
inline SetOperand* bindingsFor(FRule* rule, const std::vector<std::string>& columns,
                               const std::vector<std::vector<InternalName>>& rows, InternalName key = {}) {
  leda_list<FSymbol> pattern;
  for (const std::string& c : columns) pattern.append(rule->giveVariables()->getFSymbol(c, InternalName::Variable, 0));
  auto* relation = new SetOperand(pattern, Operand::RowSet);
  for (const auto& row : rows) relation->insert(key, row.data());
  return relation;
}

}  // namespace tarno::testing
