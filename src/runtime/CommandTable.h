// A system object's shell commands as one table: each row names a command,
// says how its arguments are checked, runs it, and carries the lines the help
// page shows for it. The same rows serve dispatch (runCommand) and the help
// page (helpEntries), so a command cannot be answered yet missing from help
// or listed yet unknown.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/FLSysObject.h"
#include "runtime/HelpPage.h"

namespace tarno {

inline constexpr std::size_t maxCommandArguments = 5;

// How a command's arguments are checked before its handler runs.
struct ArgCheck {
  enum Kind {
    Free,   // the handler checks them itself
    Quiet,  // none allowed; with any, the command answers null without a report
    Typed,  // exactly the listed classes, checked and reported as checkParams does
  };
  Kind kind = Free;
  std::array<const char*, maxCommandArguments> classes{};
  std::size_t count = 0;
};

// Arguments left to the handler.
inline constexpr ArgCheck freeArgs() { return {ArgCheck::Free}; }
// No argument; any argument makes the command answer null silently.
inline constexpr ArgCheck quietArgs() { return {ArgCheck::Quiet}; }
// Exactly these classes, e.g. args("FLSysString", "FLSysInteger"); args()
// takes no argument and reports a count that does not fit.
template <class... Names>
constexpr ArgCheck args(Names... classes) {
  static_assert(sizeof...(Names) <= maxCommandArguments);
  return {ArgCheck::Typed, {classes...}, sizeof...(Names)};
}

// One running command: its name, its arguments, the arguments the check
// accepted (in order), and what the handler decided besides its answer.
class CommandCall {
 public:
  CommandCall(FLSysObject& receiver, const std::string& name, ArgList* arguments)
      : receiver(receiver), name(name), arguments(arguments) {}

  FLSysObject& receiver;
  const std::string& name;
  ArgList* arguments;  // null: no arguments
  std::array<FLSysObject*, maxCommandArguments> checked{};

  int count() const { return arguments ? arguments->length() : 0; }
  // The checked argument at `index` as the value it was checked for.
  std::string string(std::size_t index) const;
  int integer(std::size_t index) const;

  // Checks the arguments as `check` says (with its reports) and fills
  // `checked`; true when they fit.
  bool check(const ArgCheck& check);

  // Answers of a handler that does not give a result:
  // the command does not apply; the name goes on to the registry and the
  // generic commands as if the table had no such row;
  FLSysObject* passOn() {
    passedOn = true;
    return nullptr;
  }
  // the arguments do not fit; the table's refusal (if any) is reported.
  FLSysObject* refuse() {
    refused = true;
    return nullptr;
  }

  bool passedOn = false;
  bool refused = false;
};

template <class T>
struct Command {
  const char* name;
  ArgCheck check;
  // Answers the result with one reference for the caller, or null.
  FLSysObject* (*run)(T& self, CommandCall& call);
  // What the help page lists for the command: none, one, or several entries
  // (e.g. one per form of the arguments).
  std::initializer_list<HelpEntry> help = {};
};

// Reports that a command's arguments did not fit, after the check's own report.
using RefusalReport = void (*)(const std::string& name);

// Runs the row named `name` on `self`. Answers nothing when the table has no
// such row or the handler passed it on: the caller then goes on to its
// registry or base class. A refused command answers null after `refusal`.
template <class T>
std::optional<FLSysObject*> runCommand(std::span<const Command<T>> table, T& self, const std::string& name,
                                       ArgList* arguments, RefusalReport refusal = nullptr) {
  for (const Command<T>& row : table) {
    if (name != row.name) continue;
    CommandCall call(self, name, arguments);
    FLSysObject* answer = nullptr;
    if (call.check(row.check))
      answer = row.run(self, call);
    else if (row.check.kind == ArgCheck::Typed)
      call.refused = true;
    if (call.passedOn) return std::nullopt;
    if (call.refused && refusal) refusal(name);
    return answer;
  }
  return std::nullopt;
}

// The help entries of every row, in table order.
template <class T>
std::vector<HelpEntry> helpEntries(std::span<const Command<T>> table) {
  std::vector<HelpEntry> entries;
  for (const Command<T>& row : table) entries.insert(entries.end(), row.help.begin(), row.help.end());
  return entries;
}

}  // namespace tarno
