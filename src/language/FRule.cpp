// Rules, facts and queries: printing with the rule's own variable table, the
// statement kind, order and copies.
#include "language/FRule.h"

#include <new>
#include <unordered_set>

#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Represents one statement whose kind is not stored but worked out from which of head and body has
// content. Printing, copying and comparing treat both parts as optional. The variables table is
// made late: giveVariables creates and keeps one, while namingVariables lends readers a shared
// empty table. File names are interned, so a rule carries only a pointer and sameFile compares
// addresses.
const std::string FRule::FRuleString = "FRule";

namespace {
// The file names rules come from, each kept once: every rule of a consulted
// file names the same file.
const std::string* internedFileName(std::string name) {
  // Allocated once and not deleted, so the pointers held by rules stay valid until the process
  // ends.
  static auto* const names = new std::unordered_set<std::string>();
  // insert answers the element already there when the name is known, and a set's elements keep
  // their address when it grows; sameFile relies on both.
  return &*names->insert(std::move(name)).first;
}
}  // namespace

// The negated flag is read from the body once, here; a later change to the body does not reach it.
FRule::FRule(FTermList* head, FLiteralList* body, SymTab* variables, std::string fileName, int line, bool atomized)
    : head(head),
      body(body),
      variables(variables),
      line(line),
      fileNameText(internedFileName(std::move(fileName))),
      atomized(atomized),
      negated(body ? body->isNegated() : 0) {
  className = &FRuleString;
  MemoryManager::lock(head);
  MemoryManager::lock(body);
  MemoryManager::lock(variables);
}

FRule::FRule(const FRule& other)
    : ParseTreeNode(other),
      head(nullptr),
      body(nullptr),
      variables(nullptr),
      line(other.line),
      fileNameText(other.fileNameText),
      atomized(other.atomized),
      negated(other.negated) {
  // The new parts come with their first reference, which the destructor releases, so none is
  // locked here. The interned file name is simply shared.
  if (other.variables) variables = new SymTab(*other.variables);
  if (other.body) body = other.body->deepCopy();
  if (other.head) head = other.head->deepCopy();
}

FRule::~FRule() {
  MemoryManager::release(head);
  MemoryManager::release(body);
  MemoryManager::release(variables);
}

namespace {
// The table a rule without one prints with: empty, never written to.
SymTab* emptyVariables() {
  static SymTab* const empty = new SymTab();
  return empty;
}
}  // namespace

void FRule::print(OutputChannel& channel, SymTab* symbols, SymTab*) const {
  SymTab* names = namingVariables();
  if (head) {
    head->print(channel, symbols, names);
    if (body) {
      channel << " :- ";
      body->print(channel, symbols, names);
    }
  } else {
    channel << "?- ";
    if (body) body->print(channel, symbols, names);
  }
  channel << "." << std::endl;
}

FRule* FRule::deepCopy() const {
  if (!head && !body) return new FRule(nullptr, nullptr, nullptr, *fileNameText, line, false);
  FRule* copy = new FRule(*this);
  // A part that exists here but not in the copy means its own deepCopy failed; the incomplete rule
  // is not handed out.
  if ((head && !copy->head) || (body && !copy->body)) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

void FRule::appendVars(leda_list<FSymbol>& list) const {
  if (head) head->appendVars(list);
  if (body) body->appendVars(list);
}

namespace {
// Two optional parts: the same object 0, a missing one first, else preComp.
int compParts(const ParseTreeNode* a, const ParseTreeNode* b) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  return a->preComp(*b);
}
}  // namespace

// The body only breaks a tie between equal heads, and a missing body sorts first: "p(a)." comes
// before "p(a) :- q.". File, line and variables do not count, so equal statements from different
// files compare as 0.
int FRule::comp(const ParseTreeNode& node) const {
  const FRule& other = static_cast<const FRule&>(node);
  int byHead = compParts(head, other.head);
  if (byHead != 0) return byHead;
  return compParts(body, other.body);
}

int FRule::isA(const std::string& name) const { return name == FRuleString ? 1 : ParseTreeNode::isA(name); }

FTermList* FRule::giveHead() const { return head; }
FLiteralList* FRule::giveBody() const { return body; }
SymTab* FRule::namingVariables() const { return variables ? variables : emptyVariables(); }

// The new table is kept in the mutable member and released by the destructor, so a caller who
// wants to hold it longer needs a reference of its own.
SymTab* FRule::giveVariables() const {
  if (!variables) variables = new SymTab();  // a rule table: no predefined symbols
  return variables;
}

// Content decides, not pointers: a head of length 0 or an empty body counts as missing. Head alone
// gives Fact, body alone Query, both Rule, neither EmptyRule.
FRule::RuleType FRule::analyze() const {
  const bool hasHead = head && head->length() > 0;
  const bool hasBody = body && !body->isempty();
  if (hasHead) return hasBody ? Rule : Fact;
  return hasBody ? Query : EmptyRule;
}

int FRule::finishedAt() const { return line; }
std::string FRule::fileName() const { return *fileNameText; }
bool FRule::isAtomized() const { return atomized; }
int FRule::isNegated() const { return negated; }

}  // namespace tarno
