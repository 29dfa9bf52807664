// The access layer as an object: construction over an object base, the
// switches and their shell commands, help and description, the conversions
// of texts to objects and the operations that pass straight through to the
// object base. Without an object base every operation answers empty.
#include "access/OMAccess.h"

#include <algorithm>
#include <ostream>

#include "access/Numbers.h"
#include "access/Trigger.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysString.h"
#include "runtime/HelpPage.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const Error OMAccess::WrongMetType(6, 20, Error::RealError, "WrongMetType",
                                   "Wrong MethodType used, NULL pointer returnd as result ", "OMAccess::match ", "");
const Error OMAccess::WrongInhType(6, 21, Error::RealError, "WrongInhType",
                                   "Wrong InheritanceType used, NULL pointer returnd as result ", "OMAccess::match ",
                                   "");
const Error OMAccess::DivisionByZero(6, 111, Error::RealError, "Division by zero",
                                     "The second argument of operator / was 0. Unable to compute an answer",
                                     "OMAccess::Arithmetic", "");
const Error OMAccess::UnknownIterType(6, 22, Error::RealError, "UnknownIterType",
                                      "Got pointer of  unknown iterator type to reinitialise, given pointer is deleted "
                                      "and new pointer of known type is created",
                                      "OMAccess::match ", "");
const Error OMAccess::AxisWithArgs(6, 22, Error::RealError, "UnknownIterType",
                                   "Arguments are not allowed when Axis is used, Unable to compute an Answer",
                                   "OMAccess::match ", "");

namespace {

// The help page: the standard commands without "isOk", and no own commands.
const HelpEntry accessHelpEntries[] = {
    {"help", {}},
    {"isA@(string)", {}},
    {"print@(OutputChannel)", {"OutputChannel : e.g. answerChannel"}},
    {"display@(OutputChannel)", {"OutputChannel : e.g. answerChannel"}},
};

// Stands outside the class so that methodCall can hand it to runCommand as the error callback;
// invalidMethodArgErr reports through it too.
void reportUndefinedMethodArg(const std::string& name) {
  CentralErrorHandler.Report(Error(5, 25, Error::RealError, "Undefined MethodArg",
                                   "Invalid Method Argument(s) to method call " + name + " to the OMAccess",
                                   "OMAccess", ""));
}

// The cast is unchecked, so checkParams must have confirmed "FLSysString" for this argument first.
std::string stringOf(FLSysObject* argument) { return static_cast<FLSysString*>(argument)->giveString(); }

int argumentCount(const ArgList* arguments) { return arguments ? arguments->length() : 0; }

}  // namespace

// The lock on om taken here is given back by the release in the destructor. om may be null, and
// the symbol table is then null too.
OMAccess::OMAccess(OM* om)
    : om(MemoryManager::lock(om)),
      inheritanceAccess(1),
      signatureAccess(1),
      insertTracing(0),
      traceAll(0),
      symTab(om ? om->getSymTab() : nullptr),
      searching(0),
      successCount(0),
      insertAtOnce(1),
      triggerList(nullptr) {}

OMAccess::OMAccess() : OMAccess(nullptr) {}

OMAccess::~OMAccess() {
  annotatedLiterals.clear();
  // Virtual dispatch has ended here: the base's own list is dropped.
  OMAccess::killTriggerList();
  MemoryManager::release(om);
}

// ---------------------------------------------------------------------------
// Shell side

const Command<OMAccess> OMAccess::shellCommands[] = {
    {"debugOn", freeArgs(),
     [](OMAccess& self, CommandCall& call) -> FLSysObject* {
       // The command hands out a lock of its own on the result. debugOn returns null after
       // reporting bad arguments, and that null goes through the same call.
       return MemoryManager::lock<FLSysObject>(self.debugOn(call.arguments));
     }},
    {"debugOff", freeArgs(),
     [](OMAccess& self, CommandCall&) -> FLSysObject* { return MemoryManager::lock<FLSysObject>(self.debugOff()); }},
    {"setAccess", freeArgs(),
     [](OMAccess& self, CommandCall& call) -> FLSysObject* {
       return MemoryManager::lock<FLSysObject>(self.setAccess(call.arguments));
     }},
    {"export", freeArgs(),
     [](OMAccess& self, CommandCall& call) -> FLSysObject* {
       return MemoryManager::lock<FLSysObject>(self.exportCommand(call.arguments));
     }},
    {"clear", args(),
     [](OMAccess& self, CommandCall&) {
       self.clear();
       return self.lockedSelf();
     }},
};

// Own commands are tried first, and only a name not answered there goes on to FLSysObject. The
// test asks whether a command answered at all; the answer itself may be a null pointer.
FLSysObject* OMAccess::methodCall(const std::string& name, ArgList* arguments) {
  if (auto answer = runCommand<OMAccess>(shellCommands, *this, name, arguments, reportUndefinedMethodArg))
    return *answer;
  return FLSysObject::methodCall(name, arguments);
}

int OMAccess::isOk() { return om ? om->isOk() : 0; }

void OMAccess::print(OutputChannel& channel) const { channel << "anOMAccess"; }

int OMAccess::isA(const std::string& className) const {
  return className == "OMAccess" ? 1 : FLSysObject::isA(className);
}

void OMAccess::display(OutputChannel& channel) {
  channel << "This is a " << (om ? "normal" : "corrupted") << "OMAccess (OMAccessor)." << std::endl;
}

void OMAccess::help() const {
  HelpPage page;
  page.className = "OMAccess";
  page.standard = accessHelpEntries;
  writeHelp(helpChannel, page);
}

void OMAccess::invalidMethodArgErr(const std::string& name) { reportUndefinedMethodArg(name); }

// Without arguments insertTracing goes on and traceAll off; the word "all" turns both on. Any
// other single word is accepted and works like no argument. With wrong arguments the error is
// reported and both switches keep their values.
OMAccess* OMAccess::debugOn(ArgList* arguments) {
  FLSysObject* word = nullptr;
  if (noArguments(arguments)) {
    traceAll = 0;
  } else if (argumentCount(arguments) == 1 && checkParams(arguments, "FLSysString", word, nullptr)) {
    traceAll = stringOf(word) == "all";
  } else {
    invalidMethodArgErr("debugOn");
    return nullptr;
  }
  insertTracing = 1;
  return this;
}

// traceAll is left alone here; debugOn sets it anew whenever it succeeds.
OMAccess* OMAccess::debugOff() {
  insertTracing = 0;
  return this;
}

OMAccess* OMAccess::setAccess(ArgList* arguments) {
  // Both switches go off before the words are read, so a call has to name everything that is to
  // stay on: the single word "signature" leaves inheritanceAccess at 0. After refused arguments
  // both are off.
  inheritanceAccess = signatureAccess = 0;
  FLSysObject *first = nullptr, *second = nullptr;
  const int count = argumentCount(arguments);
  bool valid = false;
  if (count == 1 && checkParams(arguments, "FLSysString", first, nullptr)) {
    const std::string word = stringOf(first);
    valid = true;
    if (word == "all")
      inheritanceAccess = signatureAccess = 1;
    else if (word == "inheritance")
      inheritanceAccess = 1;
    else if (word == "signature")
      signatureAccess = 1;
    else
      valid = false;
  } else if (count == 2 && checkParams(arguments, "FLSysString", first, "FLSysString", second, nullptr)) {
    // Two words: each known word sets its switch, others are ignored.
    for (const std::string& word : {stringOf(first), stringOf(second)}) {
      // The word "all" counts only when it stands alone: "all" together with "signature" turns on
      // signatureAccess alone.
      if (word == "inheritance") inheritanceAccess = 1;
      if (word == "signature") signatureAccess = 1;
    }
    valid = true;
  }
  if (!valid) {
    invalidMethodArgErr("setAccess");
    return nullptr;
  }
  return this;
}

// ---------------------------------------------------------------------------
// Annotated literals and texts

InternalName OMAccess::resolveAnnotatedLiteral(InternalName x) {
  // One step only: the literal found is not looked up again, and an identifier without an entry
  // stands for itself.
  const InternalName* literal = annotatedLiterals.lookup(x);
  return literal ? *literal : x;
}

void OMAccess::recordAnnotatedLiteral(const InternalName& annotated, const InternalName& literal) {
  annotatedLiterals.assign(annotated, literal);
}

// Files the node under its document and its name. Each StoredDocument has a table from a name to a
// position in named, where the nodes of that name stand in the order they were noted. The document
// noted last is kept at the back of storedElements, so a run of nodes from one document needs no
// search.
void OMAccess::noteStoredElement(const InternalName& document, const InternalName& name, const InternalName& node) {
  // Documents are stored one at a time: the last one is looked at first.
  if (storedElements.empty() || storedElements.back().document != document) {
    auto same = [&](const StoredDocument& stored) { return stored.document == document; };
    auto found = std::find_if(storedElements.begin(), storedElements.end(), same);
    if (found == storedElements.end()) {
      storedElements.push_back(StoredDocument{document, {}, {}});
    } else {
      // Moves the found document to the back and keeps the order of the others: A B C becomes B C
      // A when A returns. The positions that storedElementsNamed takes shift with it.
      std::rotate(found, found + 1, storedElements.end());
    }
  }
  StoredDocument& stored = storedElements.back();
  // The next free position is used only when the name is new, and then named grows by one list, so
  // table and lists stay in step. If title comes first and author second, they get 0 and 1; a
  // second title node is appended to list 0.
  auto [place, added] = stored.names.try_emplace(name, static_cast<std::uint32_t>(stored.named.size()));
  if (added) stored.named.emplace_back();
  stored.named[*place].push_back(node);
}

// i is not checked and must be below the number of stored documents. Null means that no element of
// that name was noted. The pointer leads into the store, so it must not be kept across
// noteStoredElement or forgetStoredElements.
const std::vector<InternalName>* OMAccess::storedElementsNamed(std::size_t i, const InternalName& name) const {
  const StoredDocument& stored = storedElements[i];
  const std::uint32_t* place = stored.names.lookup(name);
  return place ? &stored.named[*place] : nullptr;
}

void OMAccess::recordWrittenNumber(const InternalName& host, const InternalName& method, const InternalName& number,
                                   const std::string& text) {
  writtenNumbers.insert_or_assign(NumberKey{host, method, number}, text);
}

// The pointer leads into the table and ends with its entry, at the latest in clear.
const std::string* OMAccess::writtenNumber(const InternalName& host, const InternalName& method,
                                           const InternalName& number) const {
  if (writtenNumbers.empty()) return nullptr;
  const auto found = writtenNumbers.find(NumberKey{host, method, number});
  return found == writtenNumbers.end() ? nullptr : &found->second;
}

InternalName OMAccess::mapStringToObj(std::string& text, InternalName::InternalType type) {
  SymTab* table = getSymTab();
  if (!table) return InternalName::UndefinedObject;
  InternalName object;
  addObject(table->getFSymbol(text, type, 0), object);
  return object;
}

InternalName OMAccess::mapStringToLiteral(std::string& text) {
  double value = 0;
  InternalName number;
  // The whole text has to be a decimal number, not just its start: "12" becomes the integer 12 and
  // "1.5" a float, while "12abc" has a prefix of 2 out of 5 characters and becomes a quoted
  // string. So does "1e999", which numberName refuses as not finite.
  if (!text.empty() && decimalPrefix(text, 0, value) == text.size() && numberName(value, number)) return number;
  return mapStrToObj("\"" + text + "\"", InternalName::StringValue);
}

std::string OMAccess::getString(const FSymbol& f) {
  SymTab* table = getSymTab();
  return table ? table->getName(f) : std::string();
}

// ---------------------------------------------------------------------------
// Recorded triggers

void OMAccess::killTriggerList() {
  delete triggerList;
  triggerList = nullptr;
}

void OMAccess::insertTriggerList() {
  if (!triggerList) return;
  // The loop walks the list in place, so insertProp must not delete it meanwhile. The results are
  // summed into successCount, and the list is dropped afterwards so that no trigger is inserted
  // twice.
  for (const Trigger& t : *triggerList) successCount += insertProp(t.host, t.method, t.args, t.nargs, t.type, t.value);
  killTriggerList();
}

// ---------------------------------------------------------------------------
// Straight through to the object base

int OMAccess::clear() {
  // Annotated literals of the emptied base stand for nothing any more.
  annotatedLiterals.clear();
  // Written numbers are keyed by identifiers and noted elements hold them, so both go with the
  // contents, even when there is no base to clear.
  writtenNumbers.clear();
  forgetStoredElements();
  return om ? om->clear() : 0;
}

// A merge replaces identifiers wherever they stand: the elements noted
// before it may no longer be what the base holds.
int OMAccess::makeEqual() {
  // Zero means that nothing was merged, and then the notes stay usable.
  const int merged = om ? om->makeEqual() : 0;
  if (merged) forgetStoredElements();
  return merged;
}

int OMAccess::mergeFirstObject(InternalName& survivor) {
  // As in makeEqual, the notes are dropped only after a real merge; without a base survivor is
  // left untouched.
  const int merged = om ? om->mergeFirstObject(survivor) : 0;
  if (merged) forgetStoredElements();
  return merged;
}

int OMAccess::makeString(const InternalName& x, std::string& text, int quoting, int context) {
  return om ? om->makeString(x, text, quoting, context) : 0;
}

int OMAccess::addObject(const FSymbol& symbol, InternalName& object) {
  return om ? om->addObject(symbol, object) : 0;
}

int OMAccess::initializeObject(const FSymbol& symbol, const InternalName& x) {
  return om ? om->initializeObject(symbol, x) : 0;
}

// Without a base, previous is released here and the caller must not use it after that.
// getSetIterator, isImplementedBy and subclOrMember keep the same rule.
Iterator* OMAccess::iterateOverAllObjects(Iterator* previous) {
  if (om) return om->iterateOverAllObjects(previous);
  MemoryManager::release(previous);
  return nullptr;
}

Iterator* OMAccess::iterateOverAllProperties(const InternalName& host, MethodType type) {
  return om ? om->iterateOverAllProperties(host, type, nullptr) : nullptr;
}

InternalName OMAccess::mapStrToObj(const std::string& text, InternalName::InternalType type) {
  return om ? om->mapStrToObj(text, type) : InternalName::UndefinedObject;
}

int OMAccess::getFSymbol(const InternalName& x, FSymbol& symbol) { return om ? om->getFSymbol(x, symbol) : 0; }

int OMAccess::isPredicate(const InternalName& p) { return om ? om->isPredicate(p) : 0; }

Iterator* OMAccess::getSetIterator(const InternalName& set, Iterator* previous) {
  if (om) return om->getSetIterator(set, previous);
  MemoryManager::release(previous);
  return nullptr;
}

int OMAccess::getObjectOrPred(const std::string& name, InternalName& x, int arity) {
  return om ? om->getObjectOrPred(name, x, arity) : 0;
}

SymTab* OMAccess::getSymTab() { return om ? om->getSymTab() : nullptr; }

int OMAccess::getFilename(const InternalName& x, std::string& name) { return om ? om->getFilename(x, name) : 0; }

// Answers 1 without a base, since a predicate has no tuples there; 0 would claim that it holds
// some.
int OMAccess::predIsEmpty(const FSymbol& p) { return om ? om->predIsEmpty(p) : 1; }

Iterator* OMAccess::isImplementedBy(const InternalName& method, MethodType type, int arity, Iterator* previous) {
  if (om) return om->isImplementedBy(method, type, arity, previous);
  MemoryManager::release(previous);
  return nullptr;
}

Iterator* OMAccess::subclOrMember(const InternalName& c, InheritanceType kind, Iterator* previous) {
  if (om) return om->subclOrMember(c, kind, previous);
  MemoryManager::release(previous);
  return nullptr;
}

int OMAccess::isarelation(const InternalName& x, const InternalName& c, InheritanceType kind) {
  return om ? om->isarelation(x, c, kind) : 0;
}

// Without a base the answer is 0 and result keeps what the caller had in it.
int OMAccess::giveResult(const InternalName& host, const InternalName& method, InternalName* args, int n,
                         MethodType type, InternalName& result) {
  return om ? om->giveResult(host, method, args, n, type, result) : 0;
}

// Hands out the pointer without a lock of its own: a caller that keeps it beyond this object's
// life has to lock it.
OM* OMAccess::giveOM() { return om; }

int OMAccess::enableDeltaPreds(delta* record) { return om ? om->enableDeltaPreds(record) : 0; }

void OMAccess::disableDeltaPreds() {
  if (om) om->disableDeltaPreds();
}

void OMAccess::showDeltas() {
  if (om) om->showDeltas();
}

void OMAccess::dump(OutputMode mode) {
  if (om) om->dump(mode);
}

FLSysObject* OMAccess::showFrame(std::string name, int arity) { return om ? om->showFrame(name, arity) : nullptr; }

}  // namespace tarno
