// Shared by the tests of system objects: runs one shell command on an object
// with strings and integers as arguments, under the start-up error settings,
// and keeps what the command wrote on the channels.
#pragma once

#include <string>
#include <vector>

#include "runtime/FLSysInteger.h"
#include "runtime/FLSysString.h"
#include "support/ShellTestSupport.h"

namespace tarno::testing {

// An argument of a shell command: a string or an integer.
struct Arg {
  Arg(const char* text) : text(text) {}
  Arg(int number) : number(number), isNumber(true) {}
  std::string text;
  int number = 0;
  bool isNumber = false;
};

// What one command did: its answer (released by the caller) and the texts
// of the channels.
struct Outcome {
  FLSysObject* answer;
  std::string errors, debug, help, answers;
};

// The reports shown for a command whose arguments do not fit.
inline const std::string wrongNumber = shownError("A method was called with a wrong number of arguments.");
inline const std::string wrongArgument = shownError("A method was called with an invalid argument.");

// The report of a command of the object base ("OM") or an access layer
// ("OMAccess") whose arguments do not fit.
inline std::string undefinedArg(const std::string& command, const std::string& receiver) {
  return shownError("Invalid Method Argument(s) to method call " + command + " to the " + receiver);
}

// Runs `name` on `receiver`; with `nullList` the command gets no argument
// list at all.
inline Outcome call(FLSysObject& receiver, const std::string& name, const std::vector<Arg>& args,
                    bool nullList = false) {
  HandlerState handler;
  Capture errors(errorChannel), debug(debugChannel), help(helpChannel), answers(answerChannel);
  ArgList list;
  for (const Arg& a : args)
    list.append(a.isNumber ? static_cast<FLSysObject*>(new FLSysInteger(a.number))
                           : static_cast<FLSysObject*>(new FLSysString(a.text)));
  FLSysObject* answer = receiver.methodCall(name, nullList ? nullptr : &list);
  for (FLSysObject* a : list) MemoryManager::release(a);
  return {answer, errors.text(), debug.text(), help.text(), answers.text()};
}

}  // namespace tarno::testing
