/*
 * Inserts method specifications and path steps together with their navigation axis. Both transpose
 * overloads look for an XML access layer first and leave the work to Creator1 without one. In mode
 * 0 they push an insertion expression that does its work later, row by row; in other modes they
 * pop the operands, insert at once and push one value back for the enclosing term. Both ways end
 * in the same axis-aware calls of the layer.
 */
#include "xml/insertion/XMLCreator1.h"

#include "access/OMAccess.h"
#include "language/Reference.h"
#include "language/Spec.h"
#include "runtime/ErrorHandler.h"
#include "runtime/OutputChannel.h"
#include "xml/insertion/XMLInsertExpr.h"
#include "xml/web/XMLOMAccess.h"

namespace tarno {

const Error XMLCreator1::WrongOMAccess(6, 118, Error::RealError, "WrongOMAccess", "XMLCreator needs an XMLOMAccess.",
                                       "XMLCreator1::create", "");

std::span<const Command<FLSysObject>> XMLCreator1::classCommands() {
  static const Command<FLSysObject> table[] = {
      {"new", args("OMAccess"),
       [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         return new XMLCreator1(static_cast<OMAccess*>(call.checked[0]));
       }},
  };
  return table;
}

XMLCreator1::XMLCreator1(OMAccess* access) : Creator1(access) {
  if (!asXMLOMAccess(access)) CentralErrorHandler.Report(WrongOMAccess);
}

XMLCreator1::~XMLCreator1() = default;

void XMLCreator1::print(OutputChannel& channel) const { channel << "aXMLCreator1"; }

int XMLCreator1::isA(const std::string& className) const {
  return className == "XMLCreator1" ? 1 : Creator1::isA(className);
}

void XMLCreator1::transpose(Spec* spec, int a, int v) {
  XMLOMAccess* xml = asXMLOMAccess(access);
  if (!xml) {
    Creator1::transpose(spec, a, v);
    return;
  }
  if (skip()) return;
  MethodType type = static_cast<MethodType>(spec->giveTypeOfMethod());
  Axis axis = spec->giveAxis();
  if (mode == 0) {
    auto* expr = new XMLPropInsertExpr(access, type, axis, a > 0 ? new InternalName[a] : nullptr, a, v);
    // The count covers host and method besides arguments and values: one argument and two values
    // make 1 + 2 + 2 = 5.
    initInsertExpr(expr, v + a + 2);
    pushExpr(expr);
    return;
  }
  AtomOperands operands = popSpec(a, v);
  count(XMLPropInsertExpr::insert(xml, operands.host, operands.method, operands.args, a, type, axis, v,
                                  operands.value, operands.values));
  delete[] operands.args;
  // A specification leaves its host on the stack, so further specifications can apply to the same
  // object. A path step pushes the object it leads to instead.
  valueStack.push_back(operands.host);
}

void XMLCreator1::transpose(Reference* reference, int a) {
  XMLOMAccess* xml = asXMLOMAccess(access);
  if (!xml) {
    Creator1::transpose(reference, a);
    return;
  }
  if (skip()) return;
  MethodType type = static_cast<MethodType>(reference->giveArrow());
  Axis axis = reference->giveAxis();
  if (mode == 0) {
    auto* expr = new XMLPathInsertExpr(access, type, axis, a > 0 ? new InternalName[a] : nullptr, a);
    initInsertExpr(expr, a + 2);
    pushExpr(expr);
    return;
  }
  AtomOperands operands = popPath(a);
  // Starts as the undefined object, so that is what gets pushed if insertPath sets no result.
  InternalName result = InternalName::UndefinedObject;
  count(xml->insertPath(operands.host, operands.method, operands.args, a, type, axis, result));
  delete[] operands.args;
  valueStack.push_back(result);
}

}  // namespace tarno
