// The system object `sys`: registry, commands, the evaluation of system
// queries, and the statement runner that consults files and texts.
#include "shell/FLSysInterpreter.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "access/OMAccess.h"
#include "language/ArithmeticExpr.h"
#include "language/CPath.h"
#include "language/FLiteral.h"
#include "language/FLiteralList.h"
#include "language/FMolecule.h"
#include "language/parser/FParser.h"
#include "language/parser/FParserFactory.h"
#include "language/FProgram.h"
#include "language/FRule.h"
#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/IdTerm.h"
#include "language/MSpec.h"
#include "language/Reference.h"
#include "language/SSpec.h"
#include "language/Spec.h"
#include "language/vocabulary/SymTab.h"
#include "shell/Block.h"
#include "shell/LineReader.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysBoolean.h"
#include "runtime/FLSysEsc.h"
#include "runtime/FLSysInteger.h"
#include "runtime/FLSysOStream.h"
#include "runtime/FLSysString.h"
#include "runtime/Flags.h"
#include "shell/FLogicInterpreter.h"
#include "runtime/HelpPage.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Runs shell statements against a registry of named objects. Input from a file, a text or the
// prompt goes through runStatements, which parses one statement at a time: facts and rules go to
// the driver in interpreter, queries to queryhandle. A query whose path does not start at sys is
// passed on to the driver; the others are resolved recursively by PathMakeCall and RefMakeCall,
// which end in the methodCall of some object. Calls along a path answer with one reference for the
// caller, while the run functions give sys without one and an escape with one.
FLSysInterpreter* theWorld = nullptr;

namespace {

// Fills in what the errors of sys have in common, so that the constants below differ only in
// number, name, text and place.
Error sysError(int number, const std::string& id, const std::string& message, const std::string& place) {
  return Error(11, number, Error::RealError, id, message, place, "");
}

const Error assignmentToConstants = sysError(1004, "AssignmentToConstants",
                                             "Assignment to a constant like string or int isnot possible.",
                                             "FLSysInterpreter::...");
const Error moreThanOneLit = sysError(1005, "MoreThanOneLiteral",
                                      "System query with more than one literal in body. \nSplit the query into simple ones.",
                                      "FLSysInterpreter::...");
const Error wrongSystemAssignment = sysError(
    1006, "WrongSystemAssignment",
    "System query with wrong assignment. \nHost object doesn't exist or is no FLSysInterpreter.",
    "FLSysInterpreter::queryhandle");
const Error wrongPathExpression = sysError(
    1007, "WrongPathExpression",
    "Only simple scalar paths are allowed in system commands. \nUse format ?- sys.object.method@(args).",
    "FLSysInterpreter::...");
const Error varInSystemCommand = sysError(
    1008, "VarInSystemCommand",
    "Variables are not allowed in system commands. \nUse identifiers starting with lower case characters.",
    "FLSysInterpreter::queryhandle");
const Error moleculeInPath = sysError(
    1009, "MoleculeInPath",
    "System query with molecule within a path. \nProperties are allowed only at the end of path reference.",
    "FLSysInterpreter::...");
const Error pathIsNoString = sysError(1010, "PathIsNoString",
                                      "If method name is given by method call, it has to yield an FLSysString.",
                                      "FLSysInterpreter::...");
const Error noValue = sysError(1011, "NoValue", "Assignment lacks a value. Right hand side yields NULL.",
                               "FLSysInterpreter::queryhandle");
const Error noFunctionTerm = sysError(
    1012, "NoFunctionTerm",
    "Left hand side of assignment was no FunctionTerm. \nYou have to specify an identifier here.",
    "FLSysInterpreter::queryhandle");
const Error noArgsAllowed = sysError(1013, "NoArgsAllowed",
                                     "Left hand side of assignment must not have any arguments.",
                                     "FLSysInterpreter::queryhandle");
const Error noFuncArgsAllowed = sysError(
    1015, "NoFuncArgsAllowed",
    "Function symbols with arguments are not allowed in system commands. \nMaybe a @ is missing.",
    "FLSysInterpreter::NameMakeCall");

// Accepts null, so the answer of a run can be tested without a check before it.
bool isEscape(FLSysObject* object) { return object && object->isA("FLSysEsc"); }

// The arguments of one call, each held with one reference until the call is over.
struct HeldArguments {
  ArgList list;
  HeldArguments() = default;
  // A copy would release the same arguments a second time in its destructor.
  HeldArguments(const HeldArguments&) = delete;
  HeldArguments& operator=(const HeldArguments&) = delete;
  ~HeldArguments() {
    for (FLSysObject* argument : list) MemoryManager::release(argument);
  }
};

// Closes a parser's input on every way out of a run over it.
struct ClosingParser {
  FParser& parser;
  ~ClosingParser() { parser.close(); }
};

// The depth of the statement runs now open, over every interpreter.
int runNesting = 0;

// Counts one statement run while it lives. A run that would nest too deep
// (a file that consults itself, a block that runs itself) is reported and
// not started; the runs around it go on.
class NestedRun {
 public:
  // Compares before counting, so at most MaxRunNesting runs are open at once. The constructor
  // cannot stop its caller: whoever makes a NestedRun has to look at started and return when it is
  // false.
  explicit NestedRun(const std::string& source) : started(runNesting < FLSysInterpreter::MaxRunNesting) {
    if (started)
      ++runNesting;
    else
      CentralErrorHandler.Report(FLSysInterpreter::NestingTooDeep(source));
  }
  ~NestedRun() {
    // A refused run was not counted, so it must not be subtracted; otherwise the count would fall
    // below the number of open runs and the limit would come too late.
    if (started) --runNesting;
  }
  NestedRun(const NestedRun&) = delete;
  NestedRun& operator=(const NestedRun&) = delete;

  const bool started;
};

// The cast is unchecked: callers test that the node is a FunctionTerm or IdTerm first. Without a
// symbol table the name comes out empty.
std::string symbolName(SymTab* symbols, ParseTreeNode* node) {
  FunctionTerm* term = static_cast<FunctionTerm*>(node);
  return symbols ? symbols->getName(term->giveValue()) : std::string();
}

bool hasArguments(FunctionTerm* term) { return term->giveArguments() != nullptr; }

}  // namespace

// These references give the class its names for the constants above; both names mean the same
// object, so taking the address of either gives the same pointer.
const Error& FLSysInterpreter::AssignmentToConstants = assignmentToConstants;
const Error& FLSysInterpreter::MoreThanOneLit = moreThanOneLit;
const Error& FLSysInterpreter::WrongSystemAssignment = wrongSystemAssignment;
const Error& FLSysInterpreter::WrongPathExpression = wrongPathExpression;
const Error& FLSysInterpreter::VarInSystemCommand = varInSystemCommand;
const Error& FLSysInterpreter::MoleculeInPath = moleculeInPath;
const Error& FLSysInterpreter::PathIsNoString = pathIsNoString;
const Error& FLSysInterpreter::NoValue = noValue;
const Error& FLSysInterpreter::NoFunctionTerm = noFunctionTerm;
const Error& FLSysInterpreter::NoArgsAllowed = noArgsAllowed;
const Error& FLSysInterpreter::NoFuncArgsAllowed = noFuncArgsAllowed;

// Built anew for each report, unlike the constants above, because its text names the source that
// was refused.
Error FLSysInterpreter::NestingTooDeep(const std::string& source) {
  return sysError(1021, "NestingTooDeep",
                  "Nesting of consulted files and blocks too deep (" + std::to_string(MaxRunNesting) +
                      "): " + sourceStart(source),
                  "FLSysInterpreter::interpreteFile");
}

// Cuts a source down to what fits in a message: only its first line, and of that at most 40
// characters. A file name usually passes whole, while a line of 45 characters gives its first 40
// and "...".
std::string FLSysInterpreter::sourceStart(const std::string& source) {
  std::string start = source.substr(0, source.find('\n'));
  return start.size() > 40 ? start.substr(0, 40) + "..." : start;
}

// ---------------------------------------------------------------------------
// Construction and the registry

FLSysInterpreter::FLSysInterpreter() : lineReader(LineReader::forStandardInput()) {
  parserFactory = new FLogicParserFactory();
  // Makes sys findable under its own name, which is how a path that begins with "sys" reaches this
  // object. setAttribute takes no reference for it, since an object counting itself would never be
  // freed.
  setAttribute("sys", this);
  symbols = new SymTab();
  symbols->initObjects();
  // A placeholder driver, so that commands such as eval have an object to call before switch
  // installs another one.
  interpreter = new EmptyFLogicInterp();
  channel = new OutputChannel();
}

FLSysInterpreter::~FLSysInterpreter() {
  MemoryManager::release(parserFactory);
  MemoryManager::release(channel);
  // The registered objects are let go while the driver and the symbol table are still held by sys.
  clear();
  MemoryManager::release(interpreter);
  MemoryManager::release(symbols);
  delete lastStatement;
}

// Compares the text of every key in turn, since the registry is keyed by pointers to strings and
// equal names have different addresses. Gives null when the name is not registered.
FLSysInterpreter::Registry::item FLSysInterpreter::findAttrItem(const std::string& name) const {
  for (auto it : attributes.items())
    if (*attributes.key(it) == name) return it;
  return nullptr;
}

// A name that reads as a number or a string constant cannot be registered: methodCall turns it
// into the constant before it looks into the registry, so such an entry would never be found.
bool FLSysInterpreter::isBuiltIn(const std::string& name) const {
  return FLSysInteger::isInteger(name) || FLSysString::isString(name);
}

// Makes a new object for a constant and gives null for any other name; methodCall uses that null
// to go on to the commands.
FLSysObject* FLSysInterpreter::makeBuiltIn(const std::string& name) {
  if (FLSysObject* text = FLSysString::makeWithQuotes(name)) return text;
  return FLSysInteger::make(name);
}

void FLSysInterpreter::setAttribute(const std::string& name, FLSysObject* value) {
  if (isBuiltIn(name)) {
    CentralErrorHandler.Report(AssignmentToConstants);
    return;
  }
  // The new value is locked before the old one is released. When the same object is set again and
  // the registry holds its only reference, the count goes from 1 to 2 and back to 1; the other way
  // round it would reach 0 and the object would be gone. sys itself is not counted, here or at the
  // release.
  if (value && value != this) MemoryManager::lock(value);
  if (auto it = findAttrItem(name)) {
    FLSysObject* old = attributes.inf(it);
    // The entry is switched before the old value is released, so the registry does not point at a
    // freed object while the release runs.
    attributes.change_inf(it, value);
    if (old && old != this) MemoryManager::release(old);
  } else {
    // The key string belongs to the registry from here on; removeAttribute and clear delete it.
    attributes.insert(new std::string(name), value);
  }
}

// Does nothing for an unknown name, so removeAttr answers sys in that case too.
void FLSysInterpreter::removeAttribute(const std::string& name) {
  if (isBuiltIn(name)) {
    CentralErrorHandler.Report(AssignmentToConstants);
    return;
  }
  auto it = findAttrItem(name);
  if (!it) return;
  // Key and value are read out first, because the item that leads to them is gone after del_item.
  std::string* key = attributes.key(it);
  FLSysObject* value = attributes.inf(it);
  attributes.del_item(it);
  delete key;
  if (value && value != this) MemoryManager::release(value);
}

FLSysObject* FLSysInterpreter::removeAttr(ArgList* arguments) {
  FLSysObject* name = nullptr;
  // checkParams takes pairs of a class name and the variable to fill, closed by nullptr. When it
  // fails the command answers null, and the cast below is not reached.
  if (!checkParams(arguments, "FLSysString", name, nullptr)) return nullptr;
  // sys itself stays: without it no later command, "end" included, would run.
  if (static_cast<FLSysString*>(name)->giveString() == "sys") {
    CentralErrorHandler.Report(WrongArgument);
    return nullptr;
  }
  removeAttribute(static_cast<FLSysString*>(name)->giveString());
  return this;
}

void FLSysInterpreter::clear() {
  for (auto it : attributes.items()) {
    std::string* key = attributes.key(it);
    FLSysObject* value = attributes.inf(it);
    attributes.del_item(it);
    delete key;
    if (value && value != this) MemoryManager::release(value);
  }
}

void FLSysInterpreter::display(OutputChannel& out) {
  // Listed in byte order of the names; the registry itself keeps insertion order.
  leda_dictionary<std::string, FLSysObject*> sorted;
  // The sorted copy only borrows the values; it takes no references and is gone after the listing.
  // A name may be registered with a null value, which is shown as "NULL".
  for (auto it : attributes.items()) sorted.insert(*attributes.key(it), attributes.inf(it));
  out << "FLSysInterpreter{" << "\n";
  for (auto it : sorted.items()) {
    out << "  " << sorted.key(it) << " : ";
    if (FLSysObject* value = sorted.inf(it))
      value->print(out);
    else
      out << "NULL";
    out << "\n";
  }
  out << "}" << "\n";
}

void FLSysInterpreter::print(OutputChannel& out) const { out << "aFLSysInterpreter"; }

int FLSysInterpreter::isA(const std::string& className) const {
  return className == "FLSysInterpreter" ? 1 : FLSysObject::isA(className);
}

// ---------------------------------------------------------------------------
// Configuration

FLSysObject* FLSysInterpreter::switchTo(ArgList* arguments) {
  FLSysObject* driver = nullptr;
  FLSysObject* table = nullptr;
  // Both arguments are checked before anything changes, so a wrong second one leaves the old
  // driver and table in place together.
  if (!checkParams(arguments, "FLogicInterpreter", driver, "SymTab", table, nullptr)) return nullptr;
  // Passing the present driver again changes nothing. For a new one the lock comes before the
  // release, and the same holds for the table below.
  if (driver != interpreter) {
    MemoryManager::lock(driver);
    MemoryManager::release(interpreter);
    interpreter = static_cast<FLogicInterpreter*>(driver);
  }
  if (table != symbols) {
    MemoryManager::lock(table);
    MemoryManager::release(symbols);
    symbols = static_cast<SymTab*>(table);
  }
  return this;
}

// Knows two names and ignores all others. The next run takes its parser from the new factory,
// while a run already open goes on with the parser it holds.
void FLSysInterpreter::reconfigure(std::string configuration) {
  if (configuration == "Tarno") {
    MemoryManager::release(parserFactory);
    parserFactory = new WexaParserFactory();
    if (interpreter) interpreter->reconfigure("Tarno");
  } else if (configuration == "FLogic") {
    MemoryManager::release(parserFactory);
    parserFactory = new FLogicParserFactory();
    if (interpreter) interpreter->reconfigure("FLogic");
    std::cout << "in KARMIN configuration\n" << std::flush;
  }
}

FParser* FLSysInterpreter::giveParser() { return parserFactory->giveParser(); }

// The shell's own drop of the program (after a configuration named with -c,
// after a syntax error in a consulted file) drops what the driver collected,
// also when only the placeholder is installed: nobody asked for a command that
// needs a driver, so nothing is reported.
FLSysObject* FLSysInterpreter::forgetProgram() {
  if (!interpreter) return this;
  // The qualified name switches virtual dispatch off, so the version of the base class runs even
  // when the installed driver overrides it.
  return interpreter->FLogicInterpreter::forgetProgram(nullptr);
}

FLSysObject* FLSysInterpreter::forgetIDB(bool registeredOnly) {
  // Resets the driver first and then clears the object base and "prn" through ordinary system
  // queries. With both names the text is "?- sys.theOMAccess.clear[]. ?- sys.prn.clear[].", run as
  // one text, so a failure of the first query keeps the second from running. registeredOnly leaves
  // out names that the registry does not know.
  interpreter->resetEvaluation();
  std::string statements;
  for (const char* name : {"theOMAccess", "prn"})
    if (!registeredOnly || findAttrItem(name))
      statements += (statements.empty() ? "?- sys." : " ?- sys.") + std::string(name) + ".clear[].";
  return interpreteFile(statements, 1);
}

FLSysObject* FLSysInterpreter::debugOn() {
  debug = 1;
  return this;
}

FLSysObject* FLSysInterpreter::debugOff() {
  debug = 0;
  return this;
}

void FLSysInterpreter::addHistory(const char* text) { lineReader->addHistory(text); }

// Takes over the reader; the one in use before is destroyed with the assignment.
void FLSysInterpreter::useLineReader(std::unique_ptr<LineReader> reader) { lineReader = std::move(reader); }

// ---------------------------------------------------------------------------
// The command language

// The answers of interpreteFile carry no reference for sys itself but do for
// an escape object; a command answers every object with one reference.
static FLSysObject* commandAnswer(FLSysObject* result) {
  if (result && !isEscape(result)) MemoryManager::lock(result);
  return result;
}

// For objects that somebody else already holds. A freshly made one goes out without it, since it
// comes with the reference the caller is to release.
FLSysObject* FLSysInterpreter::lockedAnswer(FLSysObject* object) {
  MemoryManager::lock(object);
  return object;
}

// The commands of sys, in the order of its help page. A name that is no
// command (or a command that passes on) is looked up in the registry.
const Command<FLSysInterpreter> FLSysInterpreter::commands[] = {
    {"print", quietArgs(),
     [](FLSysInterpreter& self, CommandCall&) {
       self.print(systemChannel);
       return self.lockedAnswer(&self);
     },
     {{"print", {"prints type of instance"}}, {"display", {"displays components"}}}},
    {"end", freeArgs(), [](FLSysInterpreter&, CommandCall& call) -> FLSysObject* { return new FLSysEsc(call.name); },
     {{"end", {"leave the flogic-system or a subshell"}}}},
    {"return", freeArgs(),
     [](FLSysInterpreter&, CommandCall& call) -> FLSysObject* { return new FLSysEsc(call.name); }},
    {"eval", freeArgs(), [](FLSysInterpreter& self, CommandCall&) { return self.lockedAnswer(self.interpreter->eval()); },
     {{"eval", {"evaluate the current program"}}}},
    {"tp", freeArgs(), [](FLSysInterpreter& self, CommandCall&) { return self.lockedAnswer(self.interpreter->tp()); },
     {{"tp", {"apply TP-operator once"}}}},
    {"showProgram", freeArgs(),
     [](FLSysInterpreter& self, CommandCall& call) {
       // The driver may have no program to show; sys is the answer either way.
       if (FProgram* shown = self.interpreter->program(call.arguments)) shown->display(answerChannel);
       return self.lockedAnswer(&self);
     },
     {{"showProgram", {"show the current program"}}}},
    {"forgetProgram", freeArgs(),
     [](FLSysInterpreter& self, CommandCall& call) {
       return self.lockedAnswer(self.interpreter->forgetProgram(call.arguments));
     },
     {{"forgetProgram", {"clear the current program"}}}},
    {"forgetIDB", quietArgs(),
     [](FLSysInterpreter& self, CommandCall&) {
       // forgetIDB passes on the answer of a run, which may be null, sys or an escape, so the
       // reference has to be decided case by case.
       return commandAnswer(self.forgetIDB(false));
     },
     {{"forgetIDB", {"clear the object manager"}}}},
    {"garbageCollection", freeArgs(),
     [](FLSysInterpreter& self, CommandCall&) {
       MemoryManager::garbageCollection(1);
       return self.lockedAnswer(&self);
     }},
    {"switch", freeArgs(),
     [](FLSysInterpreter& self, CommandCall& call) { return self.lockedAnswer(self.switchTo(call.arguments)); },
     {{"switch", {"link a new FLogicInterpreter to sys"}}}},
    {"debugOn", freeArgs(), [](FLSysInterpreter& self, CommandCall&) { return self.lockedAnswer(self.debugOn()); },
     {{"debugOn", {"echo lines read while consulting"}}}},
    {"debugOff", freeArgs(), [](FLSysInterpreter& self, CommandCall&) { return self.lockedAnswer(self.debugOff()); },
     {{"debugOff", {}}}},
    {"interpreteLine", freeArgs(),
     [](FLSysInterpreter& self, CommandCall& call) { return self.interpreteLine(call.arguments); },
     {{"interpreteLine@(string)", {"string: command in flogic syntax"}}}},
    {"interpreteFile", freeArgs(),
     [](FLSysInterpreter& self, CommandCall& call) { return self.interpreteFile(call.arguments); },
     {{"interpreteFile@(string)", {"string: filename"}}}},
    {"consult", freeArgs(),
     [](FLSysInterpreter& self, CommandCall& call) { return self.interpreteFile(call.arguments); },
     {{"consult@(string)", {"string: filename"}}}},
    {"open", freeArgs(), [](FLSysInterpreter& self, CommandCall& call) { return self.openFile(call.arguments); },
     {{"open@(string)",
       {"opens a FLSysOStream pointing to a file.", "string: filename",
        "Usage: ?- sys[mystream->sys.open@(\"logfile\")]."}}}},
    {"shell", freeArgs(), [](FLSysInterpreter& self, CommandCall&) { return self.lockedAnswer(self.nestedShell()); },
     {{"shell", {"Go into interactive mode. Return with method end."}}}},
    // With an argument that is no string, echo and load go on as plain names.
    {"echo", freeArgs(),
     [](FLSysInterpreter& self, CommandCall& call) {
       if (!call.check(args("FLSysString"))) return call.passOn();
       answerChannel << call.string(0) << "\n";
       return self.lockedAnswer(&self);
     },
     {{"echo@(string)", {"string: displayed on output stream"}}}},
    {"remove", freeArgs(),
     [](FLSysInterpreter& self, CommandCall& call) { return self.lockedAnswer(self.removeAttr(call.arguments)); },
     {{"remove@(string)", {"string: name of interface object to remove"}}}},
    {"load", freeArgs(),
     [](FLSysInterpreter& self, CommandCall& call) -> FLSysObject* {
       // A wrong number of arguments answers null at once, while a single argument that is no
       // string passes on, and "load" is then looked up in the registry.
       if (call.count() != 1) return nullptr;
       if (!call.check(args("FLSysString"))) return call.passOn();
       return self.lockedAnswer(self.loadFacts(call.string(0)));
     },
     {{"load@(string)",
       {"string: name of file which is loaded directly into OM.",
        "        file has to contain only facts, otherwise load fails"}}}},
    {"help", quietArgs(), [](FLSysInterpreter& self, CommandCall&) { return self.lockedAnswer(self.help()); }},
};

FLSysObject* FLSysInterpreter::help() {
  // help, isOk and isA as every object; sys prints and displays itself
  // without a channel argument, as its own table says.
  std::vector<HelpEntry> entries = helpEntries<FLSysInterpreter>(commands);
  writeHelp(helpChannel,
            {.className = "FLSysInterpreter", .entries = entries, .standard = standardHelpEntries.first(3)});
  return this;
}

// The order decides who answers a name: constants first, then the command table, then the
// registry, and last the commands every object has. An object registered as "print" is therefore
// hidden by the command, whereas one registered as "isA" hides the inherited command.
FLSysObject* FLSysInterpreter::methodCall(const std::string& name, ArgList* arguments) {
  if (!isOk()) return nullptr;

  // Numbers and quoted strings within a path arrive here as names too. They take no arguments; if
  // some are given, the new constant has to be released because nobody else holds it.
  if (FLSysObject* literal = makeBuiltIn(name)) {
    if (!checkParams(arguments, nullptr)) {
      MemoryManager::release(literal);
      return nullptr;
    }
    return literal;
  }
  if (auto answer = runCommand<FLSysInterpreter>(commands, *this, name, arguments)) return *answer;
  if (auto it = findAttrItem(name)) {
    if (!checkParams(arguments, nullptr)) return nullptr;
    // The registry keeps its own reference, so the caller gets a further one that it can release
    // freely.
    return lockedAnswer(attributes.inf(it));
  }
  return FLSysObject::methodCall(name, arguments);
}

FLSysObject* FLSysInterpreter::interpreteLine(ArgList* arguments) {
  FLSysObject* text = nullptr;
  if (!checkParams(arguments, "FLSysString", text, nullptr)) return nullptr;
  // The 1 runs the argument itself as statements; the method below passes 0, which makes it the
  // name of a file.
  return commandAnswer(interpreteFile(static_cast<FLSysString*>(text)->giveString(), 1));
}

FLSysObject* FLSysInterpreter::interpreteFile(ArgList* arguments) {
  FLSysObject* file = nullptr;
  if (!checkParams(arguments, "FLSysString", file, nullptr)) return nullptr;
  return commandAnswer(interpreteFile(static_cast<FLSysString*>(file)->giveString(), 0));
}

FLSysObject* FLSysInterpreter::nestedShell() {
  // Each nested level adds one "+" to the prompt, so a shell within a shell asks with "++?- ". The
  // sign is taken off again on the way out.
  promptPrefix += "+";
  FLSysObject* last = nullptr;
  // Three things end the loop: sys no longer being ok, a "return" or "end", and the end of the
  // input.
  while (isOk()) {
    if (isEscape(last)) {
      std::string text = *last;
      if (text == "return" || text == "end") {
        // The escape is used up here and not passed on, so it closes this shell only; the one
        // around it goes on and sees sys as the answer.
        MemoryManager::release(last);
        break;
      }
    }
    MemoryManager::garbageCollection(0);
    std::string statement = getInputLine();
    if (statement.empty()) break;
    if (isEscape(last)) MemoryManager::release(last);
    last = interpreteTyped(statement);
    // An answer other than an escape carries no reference, so it is not kept over the garbage
    // collection of the next pass.
    if (last && !isEscape(last)) last = nullptr;
  }
  promptPrefix.pop_back();
  return this;
}

// ---------------------------------------------------------------------------
// Statement input

std::string FLSysInterpreter::stripOff(const std::string& line) {
  // Strips blanks at both ends and a trailing comment: a line reading p("50%"). % note gives
  // p("50%"). because the first percent sign stands within quotes. Only blanks are stripped, not
  // tabs, and a line with nothing but a comment comes out empty.
  std::string::size_type start = line.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  // A percent sign starts a comment, except inside a double-quoted string.
  std::string::size_type end = line.size();
  bool quoted = false;
  for (std::string::size_type i = start; i < line.size(); ++i) {
    char c = line[i];
    // Skips the character after a backslash within a string, so that an escaped quote does not end
    // it.
    if (quoted && c == '\\' && i + 1 < line.size()) {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '%' && !quoted) {
      end = i;
      break;
    }
  }
  while (end > start && line[end - 1] == ' ') --end;
  return line.substr(start, end - start);
}

std::string FLSysInterpreter::getInputLine() {
  // While the shell waits here nothing runs that a cancel could stop.
  struct Waiting {
    Waiting() { PromptWaiting = 1; }
    ~Waiting() { PromptWaiting = 0; }
  } waiting;
  // Everything typed becomes a query, because the text starts with the query sign before the first
  // line is read.
  std::string statement = "?- ";
  std::string prompt = promptPrefix + "?- ";
  bool first = true;
  for (std::string raw;;) {
    // At the end of the input an unfinished statement is dropped. A finished one is never empty,
    // so nestedShell can take the empty string as the sign to stop.
    if (!lineReader->readLine(prompt, raw)) return "";
    std::string line = stripOff(raw);
    // Joins the lines of one statement with single blanks: "p(a)," followed by "q(b)." gives "?-
    // p(a), q(b).". Empty lines add nothing, and before the first real line the prompt stays as it
    // was.
    if (!line.empty()) {
      if (!first) statement += " ";
      statement += line;
      first = false;
      prompt = promptPrefix + "  >";
    }
    // A line that ends in a full stop completes the statement. The text begins with a blank at its
    // end, so empty input alone never gets past this test.
    if (statement.back() == '.') break;
  }
  // A statement equal to the last one is not put into the history again.
  if (!lastStatement || *lastStatement != statement) {
    // Skips the three characters of "?- " set in front above, so the history offers the line as it
    // was typed.
    addHistory(statement.c_str() + 3);
    delete lastStatement;
    lastStatement = new std::string(statement);
  }
  return statement + "\n";
}

// ---------------------------------------------------------------------------
// The statement runner

FLSysObject* FLSysInterpreter::interpreteFile(const std::string& source, int isLine) {
  return runStatements(source, isLine ? Source::Text : Source::File);
}

// Differs from a text run in how the parser is opened and in that a pending cancel is cleared
// before each statement.
FLSysObject* FLSysInterpreter::interpreteTyped(const std::string& text) {
  return runStatements(text, Source::Typed);
}

// Answers null when the source cannot be opened, on a syntax error, after a cancel or when a query
// fails, an escape as soon as a query yields one, and sys when the input was read to its end. A
// null or an escape leaves the rest of the input unread.
FLSysObject* FLSysInterpreter::runStatements(const std::string& source, Source kind) {
  const bool isLine = kind != Source::File;
  NestedRun run(source);
  if (!run.started) return nullptr;
  if (!symbols) {
    symbols = new SymTab();
    symbols->initObjects();
  }
  // Every run has a parser of its own, so a file that consults another one continues at its own
  // place afterwards.
  auto parser = ManagedRef<FParser>::adopt(giveParser());
  int opened = kind == Source::Typed  ? parser->openPrompt(source)
               : kind == Source::Text ? parser->openLine(source)
                                      : parser->open(source);
  if (!opened) return nullptr;
  // Set up only after a successful open. Being declared after parser it is destroyed first, so the
  // input is closed while the parser is still held.
  ClosingParser closing{*parser};
  while (!parser->eof()) {
    // A cancel belongs to the statement that was running when it came: each
    // typed statement starts without one.
    if (kind == Source::Typed) BreakFlag = 0;
    int ok = 1;
    auto rule = ManagedRef<FRule>::adopt(parser->parse(symbols, &ok));
    // A cancel also makes the parse fail, so it is sorted out first; otherwise a cancelled file
    // would be treated as one with a syntax error and the program would be dropped.
    if (!ok && parser->cancelled()) break;
    if (!ok) {
      // Only a file drops the program on a syntax error. A mistake in a typed statement or a text
      // leaves what was collected before.
      if (!isLine) {
        forgetProgram();
        errorChannel << "The program consulted so far is dropped; consult the files again once corrected."
                     << std::endl;
      }
      return nullptr;
    }
    if (debug) {
      if (rule)
        rule->print(debugChannel, symbols, symbols);
      else
        debugChannel << "empty Rule";
      debugChannel << "\n";
    }
    if (rule && rule->analyze() == FRule::Query) {
      FLSysObject* answer = queryhandle(rule.get());
      // A failed query ends the run as an escape does, and the escape goes out with the reference
      // it came with.
      if (!answer || isEscape(answer)) return answer;
    } else {
      interpreter->addRule(rule.get(), symbols);
    }
  }
  // Asked again after the loop, because a cancel may also end it through eof without a failed
  // parse.
  if (parser->cancelled()) {
    readingCancelled(source, isLine);
    return nullptr;
  }
  return this;
}

// A cancel request ended the input: the statement being read is dropped, the
// statements read before it stay, and the request has been answered.
void FLSysInterpreter::readingCancelled(const std::string& source, int isLine) {
  debugChannel << "reading " << (isLine ? std::string("the statement") : source) << " cancelled" << std::endl;
  // Cleared so that the next piece of work does not take the request for its own.
  BreakFlag = 0;
}

// Puts the facts of a file into the object base without mixing them with the current program. That
// program is set aside, the driver is emptied and given the facts, eval brings them in, and then
// the old rules are put back. sys is the answer whether or not the facts went in; null comes only
// from too deep nesting.
FLSysObject* FLSysInterpreter::loadFacts(const std::string& fileName) {
  NestedRun run(fileName);
  if (!run.started) return nullptr;
  if (!symbols) {
    symbols = new SymTab();
    symbols->initObjects();
  }
  ArgList none;
  // Not adopted, unlike the new objects elsewhere, because the program is the driver's. The rules
  // have to last beyond the forgetProgram below, as they are put back at the end.
  ManagedRef<FProgram> kept(interpreter->program(&none));
  // The driver must be empty now, or the eval further down would evaluate the user's rules along
  // with the loaded facts.
  interpreter->forgetProgram(&none);

  // A saved object base is plain F-Logic, whatever the syntax of the session.
  auto parser = ManagedRef<FParser>::adopt(FLogicParserFactory().giveParser());
  bool failed = !parser->open(fileName);
  while (!failed && !parser->eof()) {
    int ok = 1;
    auto rule = ManagedRef<FRule>::adopt(parser->parse(symbols, &ok));
    if (!ok) {
      failed = true;
      break;
    }
    // An empty statement yields no rule and is passed over.
    if (!rule) continue;
    if (debug) {
      rule->print(debugChannel, symbols, symbols);
      debugChannel << "\n";
    }
    FRule::RuleType kind = rule->analyze();
    if (kind == FRule::Rule || kind == FRule::Query) {
      CentralErrorHandler.Report(Error(11, 1020, Error::RealError, "NoRulesAllowed",
                                       "file " + fileName + " contains rules or queries, no insert done. ",
                                       "FLSysInterpreter::load", ""));
      // The first rule or query ends the reading, and because failed is set the facts read before
      // it are not evaluated either.
      failed = true;
    }
    interpreter->keepRule(rule.get(), symbols);
  }
  if (parser->cancelled()) {
    readingCancelled(fileName, 0);
    failed = true;
  }
  // The file is closed and the parser given up before the evaluation starts.
  parser->close();
  parser = {};
  if (!failed) {
    // A save holds the facts of its documents: they are not fetched again.
    OMAccess* access = nullptr;
    // The name could have been given to some other object, so the type is checked before the cast;
    // without an object base access nothing is held back.
    if (auto it = findAttrItem("theOMAccess"); it && attributes.inf(it) && attributes.inf(it)->isA("OMAccess"))
      access = static_cast<OMAccess*>(attributes.inf(it));
    // Its destructor lifts the hold when the block is left, also if eval throws, so that later
    // evaluations fetch documents again.
    struct Held {
      OMAccess* access;
      ~Held() {
        if (access) access->holdActiveMethods(false);
      }
    } held{access};
    if (access) access->holdActiveMethods(true);
    interpreter->eval();
  }
  // Removes the loaded facts from the driver, including those of a failed load, before the old
  // rules return.
  interpreter->forgetProgram(&none);
  if (kept)
    if (leda_list<FRule*>* rules = kept->giveParsetree())
      for (FRule* rule : *rules) interpreter->keepRule(rule, symbols);
  return this;
}

FLSysObject* FLSysInterpreter::openFile(ArgList* arguments) {
  FLSysObject* file = nullptr;
  if (!checkParams(arguments, "FLSysString", file, nullptr)) return nullptr;
  std::string name = static_cast<FLSysString*>(file)->giveString();
  // Created with permissions 0664 (before the file-creation mask), emptied when
  // present. A file that cannot be opened is reported, but the stream object is
  // still answered (it drops its output) so that a configuration file goes on.
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0664);
  auto* stream = new std::ofstream();
  if (fd >= 0) {
    ::close(fd);
    // The descriptor served only to create the file with its permissions, which std::ofstream
    // cannot set. The stream then opens the same name itself.
    stream->open(name, std::ios::out | std::ios::trunc);
  } else {
    CentralErrorHandler.Report(CannotOpenFile);
  }
  return new FLSysOStreamImpl<std::ofstream>(stream, 1);
}

// ---------------------------------------------------------------------------
// System queries

FLSysObject* FLSysInterpreter::queryhandle(FRule* rule) {
  if (!rule || rule->analyze() != FRule::Query) return nullptr;
  FLiteralList* body = rule->giveBody();
  FLiteral* literal = body ? body->giveFirst() : nullptr;
  FTerm* term = literal ? literal->giveBody() : nullptr;
  // Only a path can be addressed to sys; other queries go straight to the driver with the symbols
  // of sys.
  if (!term || !term->isA("CPath")) return interpreter->queryhandle(rule, symbols);

  // Walks to the leftmost part of the path, which decides who handles the query: for
  // sys.theOMAccess.clear it arrives at sys. A part that is neither a path nor one of the two end
  // types makes base null, and the driver gets the query.
  ParseTreeNode* base = static_cast<CPath*>(term)->giveLeftPath();
  while (base && !base->isA("IdTerm") && !base->isA("ArithmeticExpr"))
    base = base->isA("CPath") ? static_cast<CPath*>(base)->giveLeftPath() : nullptr;
  if (!base || !base->isA("FunctionTerm") || symbolName(symbols, base) != "sys")
    return interpreter->queryhandle(rule, symbols);

  if (body->giveNext()) {
    CentralErrorHandler.Report(MoreThanOneLit);
    // sys as the answer lets the run go on with the next statement; null would end it.
    return this;
  }

  // A molecule with properties is an assignment, while empty brackets, as in sys.prn.clear[], make
  // it a plain call.
  leda_list<Spec*>* properties = term->isA("FMolecule") ? static_cast<FMolecule*>(term)->giveProperties() : nullptr;
  if (properties && !properties->empty()) return assign(term);

  auto result = ManagedRef<FLSysObject>::adopt(PathMakeCall(static_cast<CPath*>(term)->giveLeftPath()));
  if (!result) return nullptr;
  // detach hands the reference of the escape to the caller. Any other result is released when the
  // function is left, and sys stands in for it, so a query does not hand out the objects it
  // computed.
  if (isEscape(result.get())) return result.detach();
  return this;
}

// Registers the right-hand sides of a molecule under their names in the host. For
// sys[mystream->sys.open@("logfile")] the host is sys itself, the path on the right yields a
// stream object, and that object is registered as "mystream".
FLSysObject* FLSysInterpreter::assign(ParseTreeNode* term) {
  FMolecule* molecule = static_cast<FMolecule*>(term);
  auto host = ManagedRef<FLSysObject>::adopt(PathMakeCall(molecule->giveLeftPath()));
  if (!host || !host->isA("FLSysInterpreter")) {
    CentralErrorHandler.Report(WrongSystemAssignment);
    return this;
  }
  // The properties are handled in the order written. A failure at one of them answers null, but
  // the names assigned before it keep their new values.
  for (Spec* spec : *molecule->giveProperties()) {
    Path* nameTerm = spec->giveMethod();
    const Error* failure = nullptr;
    // The checks form one chain, so a name term is reported with its first fault only, and nothing
    // on the right-hand side has been computed by then.
    if (!nameTerm || !nameTerm->isA("IdTerm"))
      failure = &NoFunctionTerm;
    else if (spec->giveArguments())
      failure = &NoArgsAllowed;
    else if (nameTerm->isA("FVar"))
      failure = &VarInSystemCommand;
    if (failure) {
      CentralErrorHandler.Report(*failure);
      return nullptr;
    }

    ManagedRef<FLSysObject> value;
    // A set of values is not computed now but written out as text for a block, which runs it on
    // doIt; a single value is computed at once below.
    if (spec->isA("MSpec")) {
      leda_list<Path*>* values = static_cast<MSpec*>(spec)->giveValues();
      if (!values) return nullptr;
      std::ostringstream text;
      auto stream = ManagedRef<FLSysOStream>::adopt(new FLSysOStreamImpl<std::ostringstream>(text, 0));
      channel->setStream(stream.get());
      // Writes each value as a query on a line of its own, the form Block::doIt needs, since it
      // runs only lines that have a line end.
      for (Path* path : *values) {
        *channel << "?- ";
        path->print(*channel, symbols, symbols);
        *channel << ".\n";
      }
      // Unbind completely: the stream object wraps a local string stream.
      channel->releaseStreams();
      stream = {};
      // The block is tied to the host, so its text later runs through that interpreter even if it
      // was assigned from another one.
      value = ManagedRef<FLSysObject>::adopt(new Block(static_cast<FLSysInterpreter*>(host.get()), text.str()));
    } else if (spec->isA("SSpec")) {
      value = ManagedRef<FLSysObject>::adopt(PathMakeCall(static_cast<SSpec*>(spec)->giveValue()));
    }
    // Covers a property of neither kind as well as a path that came to nothing.
    if (!value) {
      CentralErrorHandler.Report(NoValue);
      return nullptr;
    }
    // The registry takes its own reference, and the local one ends with this pass of the loop.
    host->setAttribute(symbolName(symbols, nameTerm), value.get());
  }
  return this;
}

// Computes one node of a path and answers with an object that the caller has to release, or with
// null after a failure.
FLSysObject* FLSysInterpreter::PathMakeCall(ParseTreeNode* node) {
  if (!node) return nullptr;
  if (node->isA("FVar")) {
    CentralErrorHandler.Report(VarInSystemCommand);
    return nullptr;
  }
  // A plain name is called on sys without arguments, so it may be a constant, a command or a
  // registered object. This holds for arguments too: the bare name debugOn as an argument runs
  // that command.
  if (node->isA("FunctionTerm")) return methodCall(symbolName(symbols, node), nullptr);
  if (node->isA("FMolecule")) {
    CentralErrorHandler.Report(MoleculeInPath);
    return nullptr;
  }
  if (node->isA("Reference")) return RefMakeCall(node);
  CentralErrorHandler.Report(WrongPathExpression);
  return nullptr;
}

// Makes one step of a path: host, arguments, method name and then the call. For
// sys.open@("logfile") the left path gives sys, the argument becomes a string object, and the name
// is "open".
FLSysObject* FLSysInterpreter::RefMakeCall(ParseTreeNode* node) {
  if (!node) return nullptr;
  Reference* step = static_cast<Reference*>(node);
  // Only scalar steps are allowed in system commands, so any other arrow is turned down before the
  // host is computed.
  if (step->giveLeftPath() && step->giveArrow() != 0) {
    CentralErrorHandler.Report(WrongPathExpression);
    return nullptr;
  }
  auto host = ManagedRef<FLSysObject>::adopt(PathMakeCall(step->giveLeftPath()));
  if (!host) return nullptr;
  HeldArguments arguments;
  if (leda_list<Path*>* written = step->giveArguments()) {
    for (Path* path : *written) {
      FLSysObject* argument = PathMakeCall(path);
      // Leaving here releases the host and the arguments computed so far through their
      // destructors.
      if (!argument) return nullptr;
      arguments.list.append(argument);
    }
  }
  std::string name = NameMakeCall(step->giveMethod());
  if (name.empty()) return nullptr;
  // Host and arguments stay held until the call has returned, so a command that removes its own
  // host from the registry does not free it while it runs.
  return host->methodCall(name, &arguments.list);
}

// Gives the method name of a step, either as written or, for any other kind of node, as the string
// that its path yields. The empty string stands for failure, so a path that yields an empty string
// makes no call either.
std::string FLSysInterpreter::NameMakeCall(ParseTreeNode* node) {
  if (node && node->isA("FunctionTerm")) {
    if (hasArguments(static_cast<FunctionTerm*>(node))) {
      CentralErrorHandler.Report(NoFuncArgsAllowed);
      return "";
    }
    return symbolName(symbols, node);
  }
  auto computed = ManagedRef<FLSysObject>::adopt(PathMakeCall(node));
  if (!computed) return "";
  if (!computed->isA("FLSysString")) {
    CentralErrorHandler.Report(PathIsNoString);
    return "";
  }
  // The result is built before computed gives up its reference, so the text outlasts the string
  // object.
  return static_cast<FLSysString*>(computed.get())->giveString();
}

}  // namespace tarno
