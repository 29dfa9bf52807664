// Building the texts of the rule checks' reports.
#include "compiler/analysis/RuleReport.h"

#include "language/FRule.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// The channel's stream writes into buffer, which is declared before out and so is already
// constructed when this body runs.
TextChannel::TextChannel() : out(new OutputChannel) {
  auto* stream = new FLSysOStreamImpl<std::ostringstream>(buffer, 0);
  out->setStream(stream);
  // The constructor gives up its own reference once the channel has the stream, which leaves the
  // destructor only the channel to release.
  MemoryManager::release(stream);
}

// This body runs before the members are destroyed, so buffer still exists while the channel is
// released.
TextChannel::~TextChannel() { MemoryManager::release(out); }

std::string printedNode(const ParseTreeNode* node, SymTab* symbols, SymTab* variables) {
  TextChannel text;
  node->print(text.channel(), symbols, variables);
  return text.text();
}

std::string ruleAndEnd(const FRule* rule, SymTab* symbols, SymTab* variables) {
  return printedNode(rule, symbols, variables) + "The rule ends at line " + std::to_string(rule->finishedAt()) +
         ".\n";
}

template <class Symbols>
std::string joinedNames(const Symbols& symbols, const SymTab* variables) {
  std::string names;
  for (const FSymbol& symbol : symbols) {
    if (!names.empty()) names += ", ";
    // Without a variable table each symbol becomes "NULL", so two symbols give "NULL, NULL".
    names += variables ? variables->getName(symbol) : "NULL";
  }
  return names;
}

// The template's body is visible only in this source file, so each container type that callers
// pass needs an instantiation here.
template std::string joinedNames(const leda_list<FSymbol>&, const SymTab*);
template std::string joinedNames(const set<FSymbol>&, const SymTab*);

void reportSemError(const FRule* rule, const std::string& text, const std::string& place) {
  std::string file = rule->fileName();
  std::string message = file + (file.empty() ? "" : ", ") + "semantic error appeared in following rule. \n" + text;
  CentralErrorHandler.Report(Error(3, 1, Error::RealError, "SemError", message, place, ""));
}

}  // namespace tarno
