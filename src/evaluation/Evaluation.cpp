/*
 * Turns shell calls into calls of the typed evaluation interface. Argument lists are checked
 * against a signature, the checked objects are cast, and the work goes to the virtual evaluate and
 * retrieve that a concrete evaluator supplies.
 */
#include "evaluation/Evaluation.h"

#include "language/FLiteralList.h"
#include "language/FProgram.h"
#include "runtime/FLSysBoolean.h"
#include "runtime/OutputChannel.h"

namespace tarno {

FLSysObject* Evaluation::methodCall(const std::string& name, ArgList* arguments) {
  if (!isOk()) return nullptr;
  if (name == "evaluate") return evaluate(arguments);
  return FLSysObject::methodCall(name, arguments);
}

void Evaluation::print(OutputChannel& channel) const { channel << "anEvaluation"; }

int Evaluation::isA(const std::string& className) const {
  return className == "Evaluation" ? 1 : FLSysObject::isA(className);
}

FLSysObject* Evaluation::evaluate(ArgList* arguments) {
  FProgram* program = nullptr;
  if (!arguments || arguments->empty()) {
    // With no argument the program stays null, so the call answers a new FLSysBoolean made from 0
    // and the evaluator is not entered.
    if (!checkParams(arguments, nullptr)) return nullptr;
  } else {
    FLSysObject* given = nullptr;
    if (!checkParams(arguments, "FProgram", given, nullptr)) return nullptr;
    program = static_cast<FProgram*>(given);
  }
  return new FLSysBoolean(program ? evaluate(program) : 0);
}

Operand* Evaluation::retrieve(ArgList* arguments) {
  FLSysObject* literals = nullptr;
  FLSysObject* symbols = nullptr;
  // The argument count picks the signature first, because checkParams fills the out-pointers for
  // one fixed list of classes closed by a null.
  if (arguments && arguments->length() == 2) {
    if (!checkParams(arguments, "FLiteralList", literals, "SymTab", symbols, nullptr)) return nullptr;
  } else if (arguments && arguments->length() == 1) {
    if (!checkParams(arguments, "FLiteralList", literals, nullptr)) return nullptr;
  } else if (!checkParams(arguments, nullptr)) {
    return nullptr;
  }
  return retrieve(static_cast<ParseTreeNode*>(static_cast<FLiteralList*>(literals)), nullptr);
}

}  // namespace tarno
