/*
 * A dictionary of bound texts is laid over a borrowed table, so load() must precede bind(): it
 * drops earlier bindings while switching tables.
 */
#include "shell/PPVarSymTab.h"

namespace tarno {

PPVarSymTab::PPVarSymTab() = default;

PPVarSymTab::~PPVarSymTab() = default;

std::string PPVarSymTab::getName(const FSymbol& v) const {
  if (auto item = boundNames.lookup(v)) return boundNames.inf(item);
  if (names) return names->getName(v);
  return "_";
}

void PPVarSymTab::bind(const FSymbol& v, std::string& text) { boundNames.insert(v, text); }

void PPVarSymTab::load(const SymTab& table) {
  boundNames.clear();
  names = &table;
}

}  // namespace tarno
