/*
 * Carries out axis-aware insertions for rows of bindings. Each create() falls back to its base
 * class without an XML access layer; otherwise it fills the operand positions from the row, calls
 * the layer and hands back the host for a method value or the reached object for a path step.
 */
#include "xml/insertion/XMLInsertExpr.h"

#include "xml/web/XMLOMAccess.h"

namespace tarno {

// The isA test has to come before the cast, which checks nothing itself.
XMLOMAccess* asXMLOMAccess(OMAccess* access) {
  return access && access->isA("XMLOMAccess") ? static_cast<XMLOMAccess*>(access) : nullptr;
}

// ---- method values ----

XMLPropInsertExpr::XMLPropInsertExpr(OMAccess* access, MethodType type, Axis axis, InternalName* args, int nargs,
                                     int nresults)
    : PropInsertExpr(access, type, args, nargs, nresults), axis(axis) {}

XMLPropInsertExpr::~XMLPropInsertExpr() = default;

// Only a count of exactly 1 reads `value`; 0 or 3 results are taken from `values`. XMLCreator1
// calls this too, so both ways of inserting choose alike.
int XMLPropInsertExpr::insert(XMLOMAccess* xml, const InternalName& host, const InternalName& method,
                              InternalName* args, int nargs, MethodType type, Axis axis, int nresults,
                              const InternalName& value, set<InternalName>& values) {
  // No result stores the method's empty set, as a fact with "{}" does.
  return nresults == 1 ? xml->insertProp(host, method, args, nargs, type, axis, value)
                       : xml->insertProp(host, method, args, nargs, type, axis, values);
}

void XMLPropInsertExpr::create(Iterator* row, InternalName& result, int& changed) {
  XMLOMAccess* xml = asXMLOMAccess(access);
  if (!xml) {
    PropInsertExpr::create(row, result, changed);
    return;
  }
  if (!fillPositions(row, changed)) return;
  // The flag is raised but not reset here, so a change made by an earlier row stays recorded.
  if (insert(xml, host, method, arguments, a, type, axis, v, value, values)) changed = 1;
  // The set is a member reused for the next row, whose insertion would otherwise include this
  // row's values.
  values.clear();
  result = host;
}

// ---- path steps ----

XMLPathInsertExpr::XMLPathInsertExpr(OMAccess* access, MethodType type, Axis axis, InternalName* args, int nargs)
    : PathInsertExpr(access, type, args, nargs), axis(axis) {}

XMLPathInsertExpr::~XMLPathInsertExpr() = default;

void XMLPathInsertExpr::create(Iterator* row, InternalName& result, int& changed) {
  XMLOMAccess* xml = asXMLOMAccess(access);
  if (!xml) {
    PathInsertExpr::create(row, result, changed);
    return;
  }
  if (!fillPositions(row, changed)) return;
  // Reset for each row, so an object reached by an earlier row is not passed in again.
  result = InternalName::UndefinedObject;
  takeAnswer(xml->insertPath(host, method, arguments, a, type, axis, result), changed);
}

}  // namespace tarno
