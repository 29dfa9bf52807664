// Programs: the rule list with its shared symbol table, printing, linking,
// and the shell commands "asFacts", "lastQuery" and "save".
#include "language/FProgram.h"

#include <new>

#include "language/FactRun.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysString.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "runtime/OutputFile.h"

namespace tarno {

// Holds a parsed program as one ordered list of statements plus the symbol table they are printed
// with, and carries it through reading, linking, printing and the shell commands. Statements read
// in arrive through keep, which packs ground facts into FactRun entries at the end of the list and
// passes the rest to append. Readers walk the list with first, succ and analyze, or get extracts
// through asFacts and lastQuery, and must reckon with entries that stand for many facts. The list
// object is owned outright, while rules and table are counted references given back by the
// destructor.
const std::string FProgram::FProgramString = "FProgram";

// The list object now belongs to the program and is deleted by the destructor, so a caller must
// neither free it nor give it to a second program.
FProgram::FProgram(leda_list<FRule*>* rules, SymTab* symbols) : rules(rules), symbols(symbols), inheritance(0) {
  className = &FProgramString;
  if (rules)
    for (FRule* rule : *rules) MemoryManager::lock(rule);
  MemoryManager::lock(symbols);
}

// A constructor cannot answer a failure, so a failed copy is left with rules and symbols both
// null, which deepCopy detects. Null entries are not carried over, so the copy's list can be
// shorter than the original's.
FProgram::FProgram(const FProgram& other)
    : ParseTreeNode(other), rules(nullptr), symbols(nullptr), inheritance(other.inheritance) {
  if (other.symbols) {
    symbols = new SymTab(*other.symbols);
    if (!symbols) {
      CentralErrorHandler.Report(OutOfMemory);
      return;
    }
  }
  if (!other.rules) return;
  rules = new (std::nothrow) leda_list<FRule*>;
  bool failed = !rules;
  if (rules) {
    for (FRule* rule : *other.rules) {
      if (!rule) continue;
      FRule* copy = rule->deepCopy();
      if (!copy) {
        failed = true;
        break;
      }
      // No lock here: the reference the copy was created with becomes the list's.
      rules->append(copy);
    }
  }
  if (failed) {
    CentralErrorHandler.Report(OutOfMemory);
    if (rules) {
      for (FRule* rule : *rules) MemoryManager::release(rule);
      delete rules;
      rules = nullptr;
    }
    MemoryManager::release(symbols);
    symbols = nullptr;
  }
}

FProgram::~FProgram() {
  if (rules) {
    for (FRule* rule : *rules) MemoryManager::release(rule);
    delete rules;
  }
  MemoryManager::release(symbols);
}

// Each command checks its own arguments.
const Command<FProgram> FProgram::commands[] = {
    {"asFacts", freeArgs(), [](FProgram& self, CommandCall& call) { return self.asFacts(call.arguments); }},
    {"lastQuery", freeArgs(), [](FProgram& self, CommandCall& call) { return self.lastQuery(call.arguments); }},
    {"save", freeArgs(), [](FProgram& self, CommandCall& call) { return self.save(call.arguments); }},
};

// A command found in the table ends the lookup even when its own answer is null; a name the table
// does not hold goes on to the base class.
FLSysObject* FProgram::methodCall(const std::string& name, ArgList* arguments) {
  if (!isOk()) return nullptr;
  if (auto answer = runCommand<FProgram>(commands, *this, name, arguments)) return *answer;
  return ParseTreeNode::methodCall(name, arguments);
}

void FProgram::display(OutputChannel& channel) { print(channel, nullptr, nullptr); }

void FProgram::print(OutputChannel& channel, SymTab*, SymTab*) const {
  if (!rules || rules->empty()) {
    channel << "/* This FProgram is empty */ " << std::endl;
    return;
  }
  for (FRule* rule : *rules)
    if (rule) rule->print(channel, symbols, nullptr);
}

FProgram* FProgram::deepCopy() const {
  if (!rules && !symbols) return new FProgram(nullptr, nullptr);
  FProgram* copy = new FProgram(*this);
  // A part present here but null in the copy means the copy constructor gave up, so the half-made
  // program is released and the caller sees null.
  if ((rules && !copy->rules) || (symbols && !copy->symbols)) {
    MemoryManager::release(copy);
    return nullptr;
  }
  return copy;
}

void FProgram::appendVars(leda_list<FSymbol>&) const { CentralErrorHandler.Report(FProgramGiveVarsCalled); }

// The node must be an FProgram, since the cast is unchecked. Order depends on the rules alone;
// symbol table and inheritance do not count.
int FProgram::comp(const ParseTreeNode& node) const {
  const FProgram& other = static_cast<const FProgram&>(node);
  return compLists(rules, other.rules);
}

int FProgram::isA(const std::string& name) const { return name == FProgramString ? 1 : ParseTreeNode::isA(name); }

leda_list<FRule*>* FProgram::giveParsetree() const { return rules; }

SymTab* FProgram::giveSymbols() const { return symbols; }

// Takes a reference of its own, so the caller still has to release the one it holds, as keep does
// with a new run.
void FProgram::append(FRule* rule) {
  if (!rules) rules = new leda_list<FRule*>;
  MemoryManager::lock(rule);
  rules->append(rule);
}

// Linking a program to itself would pop and append the same rules without end, hence the early
// return. The other program stays usable, with an empty list and its table still referenced.
void FProgram::simpleLink(FProgram* other) {
  if (!other || other == this) return;
  if (!rules) rules = new leda_list<FRule*>;
  // The references move with the rules.
  if (other->rules)
    while (!other->rules->empty()) rules->append(other->rules->pop());
  SymTab* table = other->symbols;
  // Locked before the old table is released, because both programs may hold the same table and
  // releasing first could free it.
  MemoryManager::lock(table);
  MemoryManager::release(symbols);
  symbols = table;
}

void FProgram::keep(FRule* rule) {
  if (!FactRun::fits(rule)) {
    append(rule);
    return;
  }
  // Only the last statement is considered, which preserves program order: fact, fact, rule, fact
  // becomes a run of two, the rule, and a new run of one.
  FRule* last = rules && !rules->empty() ? rules->tail() : nullptr;
  // FRule::analyze does not answer Facts itself, so this kind marks a FactRun and makes the cast
  // valid.
  FactRun* run = last && last->analyze() == FRule::Facts ? static_cast<FactRun*>(last) : nullptr;
  // A run another program holds too (an atomized or a kept copy) stays as
  // that program saw it.
  if (!run || !run->continues(rule) || run->giveUseCount() != 1) {
    run = new FactRun(*rule);
    append(run);
    // Creation and append each count one reference. Dropping the first leaves a use count of 1,
    // which the test above needs to let the next fact join; at 2, each fact would start a run of
    // its own.
    MemoryManager::release(run);
  }
  run->add(rule);
}

FProgram::item FProgram::first() { return rules ? rules->first() : nullptr; }

FProgram::item FProgram::succ(item it) { return (rules && it) ? rules->succ(it) : nullptr; }

// The answer 0 is also the value of EmptyRule, so test rule for null to learn whether there was a
// statement.
int FProgram::analyze(item it, FRule*& rule) {
  rule = (rules && it) ? rules->inf(it) : nullptr;
  return rule ? rule->analyze() : 0;
}

// The loop runs to the end without stopping, so of "?- a." and "?- b." the second wins. A
// statement of kind Query has a non-empty body, so the body handed out is not null.
FLSysObject* FProgram::lastQuery(ArgList* arguments) {
  if (!checkParams(arguments, nullptr)) return nullptr;
  FRule* query = nullptr;
  if (rules)
    for (FRule* rule : *rules)
      if (rule && rule->analyze() == FRule::Query) query = rule;
  if (!query) {
    CentralErrorHandler.Report(NoQuery);
    return nullptr;
  }
  // The body stays with its rule; the caller gets a reference of its own.
  return MemoryManager::lock(query->giveBody());
}

// A single statement that is neither a fact nor a run, an empty rule included, discards everything
// gathered and answers null. A program without statements gives an empty list instead.
FLSysObject* FProgram::asFacts(ArgList* arguments) {
  if (!checkParams(arguments, nullptr)) return nullptr;
  FTermList* facts = new FTermList(nullptr);
  if (rules) {
    for (FRule* rule : *rules) {
      if (!rule) continue;
      if (rule->analyze() == FRule::Facts) {
        // A copy of each fact's term, as the heads of facts read are copied.
        static_cast<FactRun*>(rule)->forEach([&](const FactRun::Fact& fact) {
          FTerm* term = FactRun::makeTerm(fact);
          FTerm* copy = term->deepCopy();
          MemoryManager::release(term);
          facts->append(copy);
          // append took its own reference, so this one is dropped and the list remains the copy's
          // only holder.
          MemoryManager::release(copy);
        });
        continue;
      }
      if (rule->analyze() != FRule::Fact) {
        CentralErrorHandler.Report(NotOnlyFacts);
        MemoryManager::release(facts);
        return nullptr;
      }
      // This overload deep-copies the head's terms, so the answer shares none with the program; a
      // head of two terms adds two entries.
      facts->append(static_cast<const FTermList*>(rule->giveHead()));
    }
  }
  return facts;
}

FLSysObject* FProgram::save(ArgList* arguments) {
  FLSysObject* argument = nullptr;
  if (!checkParams(arguments, "FLSysString", argument, nullptr)) return nullptr;
  const std::string fileName = static_cast<FLSysString*>(argument)->giveString();

  // The earlier file is replaced only by a complete one.
  OutputChannel* channel = new OutputChannel();
  bool written = false;
  {
    // The inner block ends the target's life before the channel it refers to is released.
    ChannelToFile target(*channel);
    if (target.start(fileName)) {
      display(*channel);
      written = target.finish();
    }
  }
  MemoryManager::release(channel);
  if (!written) {
    CentralErrorHandler.Report(CannotOpenFile);
    return nullptr;
  }
  return lockedSelf();
}

OutputChannel& operator<<(OutputChannel& channel, const FProgram& program) {
  program.print(channel, nullptr, nullptr);
  return channel;
}

}  // namespace tarno
