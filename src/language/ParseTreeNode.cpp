// The node base: class-name order, the comparison operators built on it, the
// variable helpers and the node error records.
#include "language/ParseTreeNode.h"

#include <cstdlib>
#include <new>

#include "runtime/ErrorHandler.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Defines the total order and the variable bookkeeping that parse tree nodes inherit. The
// comparison operators go through preComp, which orders by class name and asks the virtual comp
// only when the names agree. The variable helpers are built on giveVars, which collects through
// the virtual appendVars, so a subclass that overrides appendVars gets correct results from all of
// them. The error records are shared constants handed to the central error handler.
const std::string ParseTreeNode::ParseTreeNodeString = "ParseTreeNode";

const Error ParseTreeNode::OutOfMemory(9, 1, Error::RealError, "OutOfMemory",
                                       "There was not enough memory to perform a new().",
                                       "Program representation (ParseTreeNode::giveVars() )",
                                       "The return value of new() was NULL.");
const Error ParseTreeNode::FProgramGiveVarsCalled(
    9, 2, Error::Warning, "FProgramGiveVarsCalled", "Tried to compute the variable list of a FProgram.",
    "Program representation (ParseTreeNode::giveVars() )",
    "This one may not be dangerous, but it could indicate a serious internal error.");
const Error ParseTreeNode::NoOrderPossible(9, 3, Error::Warning, "NoOrderPossible",
                                           "Tried to compare two uncompareable ParseTreeNodes.",
                                           "ParseTreeNode::operator<,>,<=,>= ",
                                           "The result of the comparison is undefined.");
const Error ParseTreeNode::FTermPrintCalled(
    9, 4, Error::RealError, "FTermPrintCalled", "Tried to print an instance of class FTerm.",
    "Program representation (FTerm::print() )",
    "FTerm::print() is (intentionally) a pure virtual function. There should be NO instances of FTerm.");
const Error ParseTreeNode::NotOnlyFacts(
    9, 6, Error::RealError, "NotOnlyFacts", "There are rules in a FProgram which have non-empty bodies.",
    "FProgram::...",
    "Normally this is the reaction to the call of asFacts() if the FProgram consists of more than only facts, "
    "i.e. it contains at least one rule or query.");
const Error ParseTreeNode::NoQuery(9, 7, Error::RealError, "NoQuery", "A query would have been needed...",
                                   "FProgram::...", "Perhaps a given FProgram should contain at least one query.");

ParseTreeNode::ParseTreeNode() : className(&ParseTreeNodeString) {}

// Copies the pointer, not the text: className refers to a string that the node does not own, such
// as a class's static name constant.
ParseTreeNode::ParseTreeNode(const ParseTreeNode& other) : FLSysObject(other), className(other.className) {}

ParseTreeNode::~ParseTreeNode() = default;

// Prints without symbol tables, so print overrides have to cope with null for both.
void ParseTreeNode::display(OutputChannel& channel) { print(channel, nullptr, nullptr); }

void ParseTreeNode::print(OutputChannel& channel) const {
  if (className)
    channel << "a" << *className;
  else
    channel << "aParseTreeNode";
}

int ParseTreeNode::isA(const std::string& name) const { return name == "ParseTreeNode"; }

leda_list<FSymbol>* ParseTreeNode::giveVars() const {
  // The nothrow form returns null on failure, which is what makes the check below work; plain new
  // would throw instead.
  leda_list<FSymbol>* variables = new (std::nothrow) leda_list<FSymbol>;
  if (!variables) {
    CentralErrorHandler.Report(OutOfMemory);
    std::exit(3);
  }
  appendVars(*variables);
  // The list passes to the caller, who must delete it as addVariables and allVarsBounded do.
  return variables;
}

namespace {
// The comparison operators answer false for a result outside -1..1.
bool inOrder(int result) {
  if (result >= -1 && result <= 1) return true;
  CentralErrorHandler.Report(ParseTreeNode::NoOrderPossible);
  return false;
}
}  // namespace

bool ParseTreeNode::operator==(const ParseTreeNode& other) const {
  int r = preComp(other);
  return inOrder(r) && r == 0;
}
bool ParseTreeNode::operator!=(const ParseTreeNode& other) const {
  int r = preComp(other);
  // Not the plain negation of ==: when the result is out of range, both operators answer false.
  return inOrder(r) && r != 0;
}
bool ParseTreeNode::operator<(const ParseTreeNode& other) const {
  int r = preComp(other);
  return inOrder(r) && r == -1;
}
bool ParseTreeNode::operator>(const ParseTreeNode& other) const {
  int r = preComp(other);
  return inOrder(r) && r == 1;
}
bool ParseTreeNode::operator<=(const ParseTreeNode& other) const {
  int r = preComp(other);
  return inOrder(r) && r != 1;
}
bool ParseTreeNode::operator>=(const ParseTreeNode& other) const {
  int r = preComp(other);
  return inOrder(r) && r != -1;
}

namespace {
const std::string& nameOf(const std::string* className) {
  return className ? *className : ParseTreeNode::ParseTreeNodeString;
}
}  // namespace

// This fallback compares class names and ignores content, so a node type with content needs its
// own override; each call also leaves a line on the error channel.
int ParseTreeNode::deepEqual(ParseTreeNode& other) {
  errorChannel << "Pure virtually called : ParseTreeNode::deepEqual() on " << nameOf(className) << std::endl;
  return nameOf(className) == nameOf(other.className);
}

int ParseTreeNode::preComp(const ParseTreeNode& other) const {
  // Equal pointers save the string comparison. Different pointers prove nothing yet, since two
  // strings may hold the same name.
  if (className != other.className) {
    int byName = nameOf(className).compare(nameOf(other.className));
    // compare may return any positive or negative number, so it is reduced to 1 or -1, the values
    // the operators accept. "MSpec" against "PTerm" gives -1.
    if (byName != 0) return byName > 0 ? 1 : -1;
  }
  return comp(other);
}

// By default a node needs nothing bound beforehand and binds all its variables; nodes with
// preconditions override this.
int ParseTreeNode::calcSafeVars(set<FSymbol>& bound, SymTab*) {
  addVariables(bound);
  return 1;
}

void ParseTreeNode::addVariables(set<FSymbol>& variables) {
  leda_list<FSymbol>* mine = giveVars();
  for (const FSymbol& symbol : *mine) variables.insert(symbol);
  delete mine;
}

// Leaves bound unchanged. A node without variables yields 1; one with X and Y yields 0 when just X
// is bound.
int ParseTreeNode::allVarsBounded(set<FSymbol>& bound) {
  leda_list<FSymbol>* mine = giveVars();
  int all = 1;
  for (const FSymbol& symbol : *mine)
    if (!bound.member(symbol)) all = 0;
  delete mine;
  return all;
}

// The base has no brackets to strip. The result is the node itself with no added reference, so
// callers must not release it.
ParseTreeNode* ParseTreeNode::stripEmptyBrackets() { return this; }

// Comparing instead of subtracting keeps the result within -1..1 and cannot overflow: 5 against 2
// gives 1, not 3.
int ParseTreeNode::compInts(long a, long b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace tarno
