// Insertion along the navigation axes: what a rule head such as
// X/child::m -> V or X/text() -> "t" stores.
//
//   child, descendant, sibling   host[m -> v] plus m : tag, m :: node, and for
//                                "->>" v : m with a parent link from v to the
//                                host; a literal v is held through a text node
//                                N (an annotated literal with N[text() -> v])
//   attribute                    host[m @->> v] (and the inheritable and
//                                signature forms); "->", "*->", "=>" nothing
//   text()                       the host becomes an annotated literal that
//                                stands for its text
//   parent, ancestor, self       nothing
//
// A sibling is inserted below the host's parent; a host without parent gets
// nothing.
#include <vector>

#include "language/vocabulary/SymTab.h"
#include "objectbase/Frame.h"
#include "objectbase/Iterator.h"
#include "objectbase/OM.h"
#include "runtime/ErrorHandler.h"
#include "runtime/ManagedRef.h"
#include "xml/web/XMLOMAccess.h"

namespace tarno {

namespace {

bool isLiteral(const InternalName& x) {
  const auto type = x.getType();
  return type == InternalName::StringValue || type == InternalName::IntegerValue ||
         type == InternalName::FloatValue;
}

bool isArithmetic(MethodType type) { return type >= MtPlus && type <= MtDivide; }

bool isFree(const InternalName& x) { return x == InternalName::UndefinedObject; }

// The attribute form of an arrow; MtAny for the arrows attributes lack.
MethodType attributeArrow(MethodType type) {
  switch (type) {
    case MtSet:
    case MtAttr: return MtAttr;
    case MtSetInherit:
    case MtAttrInherit: return MtAttrInherit;
    case MtSetSig:
    case MtAttrSig: return MtAttrSig;
    default: return MtAny;
  }
}

// A text without the quotes of its string.
std::string unquoted(const InternalName& x, const std::string& text) {
  if (x.getType() != InternalName::StringValue || text.size() < 2) return text;
  return text.substr(1, text.size() - 2);
}

}  // namespace

int XMLOMAccess::insertPath(InternalName host, const InternalName& method, InternalName* args, int n,
                            MethodType type, Axis axis, InternalName& result) {
  if (axis == NoAxis && type != MtFunc && type != MtFuncInherit && !isArithmetic(type)) {
    CentralErrorHandler.Report(WrongMetType);
    return 0;
  }
  if (type == MtSet && axis != NoAxis) {
    // A fresh node on every call.
    addObject(getSymTab()->createNewSymbol(InternalName::FunctionSym, 0), result);
    return insertProp(host, method, args, n, MtSet, axis, result);
  }
  if (axis == SiblingAxis) {
    host = getMyParent(host);
    if (isFree(host)) return 0;
  }
  const int answer = OMAccess::insertPath(host, method, args, n, type, result);
  if (mayHaveChanged(answer) && type == MtFunc) checkActiveMethodCall(host, method, args, n, MtFunc, result);
  return answer;
}

int XMLOMAccess::insertProp(InternalName host, const InternalName& method, InternalName* args, int n,
                            MethodType type, Axis axis, const InternalName& value) {
  if (type < MtFunc || type > MtAttrSig) {
    CentralErrorHandler.Report(WrongMetType);
    return 0;
  }
  if (axis == SiblingAxis) {
    host = getMyParent(host);
    if (isFree(host)) return 0;
  }
  int count = 0;
  switch (axis) {
    case NoAxis:
      count = OMAccess::insertProp(host, method, args, n, type, value);
      break;
    case ChildAxis:
    case DescendantAxis:
    case SiblingAxis: {
      InternalName held = value;
      if (isLiteral(value)) {
        bool made = false;
        held = textNode(host, method, args, n, type, value, made);
        if (made) OMAccess::insert(held, method, InhMember);
        count = OMAccess::insertProp(host, method, args, n, type, held) +
                OMAccess::insertProp(held, InternalName::textMethod, nullptr, 0, type, value);
      } else {
        count = OMAccess::insertProp(host, method, args, n, type, value);
      }
      if (count) {
        // A literal is a value, not a node: its text node is the child.
        if (type == MtSet) {
          if (held == value) insert(value, method, InhMember);
          insert(held, host, InhParent);
        }
        insert(method, InternalName::SGMLtag, InhMember);
        insert(method, InternalName::SGMLnode, InhSubclass);
      }
      break;
    }
    case AttributeAxis: {
      const MethodType arrow = attributeArrow(type);
      if (arrow != MtAny) count = OMAccess::insertProp(host, method, args, n, arrow, value);
      break;
    }
    case FuncApplAxis: {
      std::string name;
      makeString(method, name, 0, 0);
      if (name == "text" || method == InternalName::textMethod) count = insertText(host, type, value);
      break;
    }
    default:
      break;
  }
  if (mayHaveChanged(count) && type == MtFunc) checkActiveMethodCall(host, method, args, n, MtFunc, value);
  return count;
}

int XMLOMAccess::insertProp(InternalName host, const InternalName& method, InternalName* args, int n,
                            MethodType type, Axis axis, set<InternalName>& values) {
  if (axis == SiblingAxis) {
    host = getMyParent(host);
    if (isFree(host)) return 0;
  }
  const int answer = OMAccess::insertProp(host, method, args, n, type, values);
  if (axis != NoAxis)
    for (const InternalName& v : values) {
      // Literals are values: no class, no parent.
      if (isLiteral(v)) continue;
      insert(v, method, InhMember);
      insert(v, host, InhParent);
    }
  return answer;
}

std::uint32_t XMLOMAccess::textKeyHash(const InternalName& host, const InternalName& method, MethodType type,
                                       const InternalName& literal) {
  std::uint64_t h = hashInto(hashInto(hashInto(static_cast<std::uint64_t>(type), host), method), literal);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

bool XMLOMAccess::holdsValue(const InternalName& host, const InternalName& method, MethodType type,
                             const InternalName& node) {
  ObjectFrame* frame = om ? om->getObjectFrame(host) : nullptr;
  InternalName value;
  if (!frame || !frame->belongsTo(method, type, 0, value)) return false;
  if (value.getType() != InternalName::SetFrameName) return value == node;
  SetFrame* members = om->getSetFrame(value);
  return members && members->appears(node);
}

InternalName XMLOMAccess::textNode(const InternalName& host, const InternalName& method, InternalName* args, int n,
                                   MethodType type, const InternalName& literal, bool& made) {
  // A node the host holds already for the same literal serves again, so a
  // fact inserted twice makes no second node.
  auto standsFor = [&](const InternalName& held) {
    return held.isAnnotatedLiteral() && !isLiteral(held) && resolveAnnotatedLiteral(held) == literal;
  };
  made = false;
  auto textNodeOf = [](std::uint32_t key) {
    InternalName node(static_cast<int>(key), InternalName::Object, 0);
    node.makeAnnotatedLiteral();
    return node;
  };
  if (n == 0) {
    const std::uint32_t known =
        textNodes.find(textKeyHash(host, method, type, literal), [&](std::uint32_t key) {
          const InternalName node = textNodeOf(key);
          return standsFor(node) && holdsValue(host, method, type, node);
        });
    if (known != HashedNumbers::None) return textNodeOf(known);
  } else {
    std::vector<InternalName> pattern(n + 3, InternalName::UndefinedObject);
    pattern[0] = host;
    pattern[1] = method;
    for (int i = 0; i < n; ++i) pattern[i + 2] = args[i];
    auto rows = ManagedRef<Iterator>::adopt(matchBasic(type, pattern.data(), n + 3, nullptr));
    ManagedRef<Iterator> members;
    if (rows)
      for (int more = rows->first(); more; more = rows->next()) {
        const InternalName held = rows->atColumn(n + 3);
        if (held.getType() != InternalName::SetFrameName) {
          if (standsFor(held)) return held;
          continue;
        }
        // A set-valued method: its members.
        members = ManagedRef<Iterator>::adopt(getSetIterator(held, members.detach()));
        if (members)
          for (int member = members->first(); member; member = members->next())
            if (standsFor(members->atColumn(1))) return members->atColumn(1);
      }
  }
  InternalName node;
  addObject(getSymTab()->createNewSymbol(InternalName::FunctionSym, 0), node);
  node.makeAnnotatedLiteral();
  recordAnnotatedLiteral(node, literal);
  if (n == 0 && node == textNodeOf(static_cast<std::uint32_t>(node.getKey())))
    textNodes.add(textKeyHash(host, method, type, literal), static_cast<std::uint32_t>(node.getKey()));
  made = true;
  return node;
}

int XMLOMAccess::insertText(const InternalName& host, MethodType type, const InternalName& value) {
  if (!host.isAnnotatedLiteral()) {
    // The host's annotated form records the text and replaces the host when
    // the equalities are applied.
    InternalName annotated = host;
    annotated.makeAnnotatedLiteral();
    recordAnnotatedLiteral(annotated, value);
    if (om) om->declareAsEqual(host, annotated, 1);
    return OMAccess::insertProp(annotated, InternalName::textMethod, nullptr, 0, type, value);
  }
  const int count = OMAccess::insertProp(host, InternalName::textMethod, nullptr, 0, type, value);
  // A text already held is not joined again.
  if (!count) return 0;
  const InternalName recorded = resolveAnnotatedLiteral(host);
  InternalName joined = value;
  if (recorded.getType() == InternalName::StringValue) {
    std::string before, after;
    makeString(recorded, before, 0, 0);
    makeString(value, after, 0, 0);
    std::string text(1, '"');
    text.append(unquoted(recorded, before)).append(unquoted(value, after)).push_back('"');
    joined = mapStrToObj(text, InternalName::StringValue);
  }
  recordAnnotatedLiteral(host, joined);
  return count;
}

}  // namespace tarno
