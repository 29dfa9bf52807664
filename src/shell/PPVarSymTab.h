// The variable table through which the answer printer prints a query body
// once per answer: each variable that is a column of the answer prints as the
// text of its value in the current row, every other variable under its own
// name from the query's table.
#pragma once

#include <string>

#include "language/vocabulary/SymTab.h"
#include "platform/Containers.h"

namespace tarno {

class PPVarSymTab : public SymTab {
 public:
  PPVarSymTab();
  ~PPVarSymTab() override;

  // The text bound to v; else v's name in the loaded query table; else "_".
  std::string getName(const FSymbol& v) const override;
  using SymTab::getName;

  // Binds v to a copy of text, replacing an earlier binding.
  virtual void bind(const FSymbol& v, std::string& text);
  // Makes every variable of the query's table stand for its own name again;
  // the table is borrowed until the next load.
  virtual void load(const SymTab& table);

 private:
  leda_dictionary<FSymbol, std::string> boundNames;
  const SymTab* names = nullptr;
};

}  // namespace tarno
