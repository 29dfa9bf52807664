// Navigation in stored documents: method atoms along an axis and the parent
// and tag of an element. Until the document layer fills them in, no object
// has a document parent; the self axis answers its one row, and every other
// axis reads the plain method facts, so statements of the XML syntax work
// over facts stated without documents.
#include "access/OMAccess.h"
#include "access/iterators/DummyIterator.h"
#include "shell/runtime/ErrorHandler.h"
#include "shell/runtime/MemoryManager.h"

namespace tarno {

namespace {

// Inheritable and signature atoms know no navigation.
bool ignoresAxis(MethodType type) {
  return type == MtSetInherit || type == MtAttrInherit || type == MtSetSig || type == MtAttrSig;
}

}  // namespace

InternalName OMAccess::getMyParent(InternalName) { return InternalName::UndefinedObject; }

InternalName OMAccess::getMyTag(InternalName) { return InternalName::UndefinedObject; }

Iterator* OMAccess::match(MethodType type, Axis axis, InternalName* pattern, int width, Iterator* previous) {
  if (axis == NoAxis || ignoresAxis(type)) return match(type, pattern, width, previous);
  MemoryManager::release(previous);
  // A pattern too narrow for a method atom is reported by the plain match.
  if (!pattern || width < 3) return match(type, pattern, width, nullptr);
  if (axis < NoAxis || axis > FuncApplAxis) return nullptr;
  if (width > 3) {
    CentralErrorHandler.Report(AxisWithArgs);
    return nullptr;
  }
  if (axis == SelfAxis) {
    // Every node is its own self: the one row [host, method, host]. A free
    // host has no node to stand for, so it has no row.
    const InternalName host = pattern[0];
    const InternalName row[3] = {host, pattern[1], host};
    const bool holds = host != InternalName::UndefinedObject &&
                       (pattern[2] == InternalName::UndefinedObject || pattern[2] == host);
    return new DummyIterator(row, 3, holds ? 1 : 0);
  }
  return match(type, pattern, width, nullptr);
}

}  // namespace tarno
