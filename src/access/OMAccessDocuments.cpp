// Navigation in stored documents: method atoms along an axis, and the parent
// and tag of an element. An element is held by its parent as a set-valued
// child under its element name (parent[name ->> element]) and has a document
// parent link to it; attributes are stored with "@->>".
// Every layer answers axis atoms so: over plain facts, which hold no element
// names and no parent links, only the self axis and the text function find
// rows.
#include "access/OMAccess.h"
#include "access/iterators/DummyIterator.h"
#include "access/iterators/EmptyIterator.h"
#include "access/iterators/MatchAxisIterator.h"
#include "access/iterators/ParentIter.h"
#include "access/iterators/SiblingIter.h"
#include "runtime/ErrorHandler.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {

using Rows = ManagedRef<Iterator>;

// Inheritable and signature atoms know no navigation.
bool ignoresAxis(MethodType type) {
  return type == MtSetInherit || type == MtAttrInherit || type == MtSetSig || type == MtAttrSig;
}

bool isFree(const InternalName& x) { return x == InternalName::UndefinedObject; }

bool isLiteral(const InternalName& x) {
  const auto type = x.getType();
  return type == InternalName::StringValue || type == InternalName::IntegerValue ||
         type == InternalName::FloatValue;
}

void reportFunctionApplication(const char* id, const std::string& text) {
  CentralErrorHandler.Report(Error(6, 204, Error::RealError, id, text, "OMAccess::match", ""));
}

}  // namespace

InternalName OMAccess::getMyParent(InternalName x) { return parentAndTag(x).first; }

InternalName OMAccess::getMyTag(InternalName x) { return parentAndTag(x).second; }

std::pair<InternalName, InternalName> OMAccess::parentAndTag(const InternalName& node) {
  std::pair<InternalName, InternalName> found{InternalName::UndefinedObject, InternalName::UndefinedObject};
  // The node's own parent links; of those that list the node as a child,
  // the last in identifier order wins.
  Rows links = Rows::adopt(matchSpec(node, InternalName::UndefinedObject, InhParent, nullptr));
  if (!links) return found;
  for (int more = links->first(); more; more = links->next()) {
    InternalName child[3] = {links->atColumn(2), InternalName::UndefinedObject, node};
    Rows rows = Rows::adopt(matchAlongAxis(MtSet, ChildAxis, child, 3));
    if (rows && rows->first()) found = {child[0], rows->atColumn(2)};
  }
  return found;
}

Iterator* OMAccess::match(MethodType type, Axis axis, InternalName* pattern, int width, Iterator* previous) {
  if (axis == NoAxis || ignoresAxis(type)) return match(type, pattern, width, previous);
  // A walk that asks for the self of node after node re-aims one iterator.
  if (axis == SelfAxis && pattern && width == 3) return matchSelf(pattern, previous);
  MemoryManager::release(previous);
  // A pattern too narrow for a method atom is reported by the plain match.
  if (!pattern || width < 3) return match(type, pattern, width, nullptr);
  if (axis < NoAxis || axis > FuncApplAxis) return nullptr;
  if (width > 3) {
    CentralErrorHandler.Report(AxisWithArgs);
    return nullptr;
  }
  return matchAlongAxis(type, axis, pattern, width);
}

Iterator* OMAccess::matchAlongAxis(MethodType type, Axis axis, InternalName* pattern, int width) {
  const InternalName host = pattern[0], method = pattern[1], result = pattern[2];
  // A literal result is compared by the axis rows, which also accept a text
  // node standing for it: the inner atom leaves it free.
  InternalName inner[3] = {host, method, isLiteral(result) ? InternalName::UndefinedObject : result};
  switch (axis) {
    case ChildAxis:
      return new MatchAxisIterator(pattern, width, axis, 3, match(type, inner, 3, nullptr), 3, this);
    case AttributeAxis:
      return new MatchAxisIterator(pattern, width, axis, 3, match(MtAttr, inner, 3, nullptr), 3, this);
    case AncestorAxis:
      return new MatchAxisIterator(pattern, width, axis, 3,
                                   match(host, InternalName::UndefinedObject, InhParent, nullptr), 2, this);
    case DescendantAxis:
      return new MatchAxisIterator(pattern, width, axis, 3,
                                   match(InternalName::UndefinedObject, host, InhParent, nullptr), 1, this);
    case SiblingAxis:
      return new MatchAxisIterator(pattern, width, axis, 3, new SiblingIter(inner, 3, this), 3, this);
    case ParentAxis: {
      if (isFree(host))
        return new MatchAxisIterator(pattern, width, axis, 3, new ParentIter(pattern, 3, this), 3, this);
      // The one row [host, tag of the parent, parent], if it agrees with
      // the bound positions. A parent without an element name (the
      // document above its root element) is still the host's parent: with
      // the method free its row holds no name.
      const InternalName parent = parentAndTag(host).first;
      if (isFree(parent)) return new EmptyIterator();
      const InternalName parentTag = getMyTag(parent);
      if ((!isFree(method) && method != parentTag) || (!isFree(result) && result != parent))
        return new EmptyIterator();
      const InternalName row[3] = {host, parentTag, parent};
      return new DummyIterator(row, 3, 1);
    }
    case SelfAxis:
      return matchSelf(pattern, nullptr);
    case FuncApplAxis: {
      std::string name;
      makeString(method, name, 0, 0);
      if (isFree(method)) {
        reportFunctionApplication("Variable not allowed at function application", name);
        return nullptr;
      }
      // The function is named text, or is the text method itself (the node
      // test text() as the function's name, as in X!text()()).
      if (name == "text" || method == InternalName::textMethod) {
        // A document keeps its text under the text method text().
        InternalName texts[3] = {host, InternalName::textMethod, result};
        return match(MtSet, texts, width, nullptr);
      }
      reportFunctionApplication("Function not implemented", name);
      return nullptr;
    }
    default:
      return nullptr;
  }
}

Iterator* OMAccess::matchSelf(const InternalName* pattern, Iterator* previous) {
  const InternalName host = pattern[0], method = pattern[1], result = pattern[2];
  // Every node is its own self: a free host is the bound result, and with
  // both free there is no node to stand for.
  if (isFree(host)) {
    const InternalName row[3] = {result, method, result};
    return reuseIterator<DummyIterator>(previous, static_cast<const InternalName*>(row), 3, isFree(result) ? 0 : 1);
  }
  const bool holds =
      isFree(result) || result == host || (isLiteral(result) && resolveAnnotatedLiteral(host) == result);
  const InternalName row[3] = {host, method, isFree(result) ? host : result};
  return reuseIterator<DummyIterator>(previous, static_cast<const InternalName*>(row), 3, holds ? 1 : 0);
}

}  // namespace tarno
