// Rows along a document axis, filtered from an inner iterator.
#include "access/iterators/MatchAxisIterator.h"

#include "access/OMAccess.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

const Error MatchAxisIterator::InvalidUse(6, 6, Error::RealError, "InvalidUse",
                                          "Invalid use of MatchAxisIter::atColumn(int), the result is an undefined "
                                          "object ",
                                          "::atColumn(int) ", "");

namespace {

bool isLiteral(const InternalName& x) {
  const auto type = x.getType();
  return type == InternalName::StringValue || type == InternalName::IntegerValue ||
         type == InternalName::FloatValue;
}

}  // namespace

MatchAxisIterator::MatchAxisIterator(const InternalName* atom, int n, Axis axis, int, Iterator* inner, int k,
                                     OMAccess* access)
    : pattern(atom && n > 0 ? std::vector<InternalName>(atom, atom + n) : std::vector<InternalName>()),
      axis(axis),
      inner(inner),
      column(k),
      access(access) {}

MatchAxisIterator::~MatchAxisIterator() {
  MemoryManager::release(inner);
  MemoryManager::release(members);
}

int MatchAxisIterator::first() {
  tagKnown = false;
  rowCurrent = 0;
  if (!inner || !access || !inner->first()) return 0;
  if (!takeValue() && !nextValue()) return 0;
  rowCurrent = matchIsOk() ? 1 : nextMatch();
  return rowCurrent;
}

int MatchAxisIterator::next() {
  tagKnown = false;
  if (!rowCurrent) return 0;
  rowCurrent = nextMatch();
  return rowCurrent;
}

int MatchAxisIterator::takeValue() {
  const InternalName v = inner->atColumn(column);
  inSet = v.getType() == InternalName::SetFrameName;
  if (!inSet) {
    current = v;
    return 1;
  }
  members = access->getSetIterator(v, members);
  if (!members || !members->first()) return 0;
  current = members->atColumn(1);
  return 1;
}

int MatchAxisIterator::nextValue() {
  while (inner->next())
    if (takeValue()) return 1;
  return 0;
}

int MatchAxisIterator::nextMatch() {
  for (;;) {
    if (inSet && members) {
      while (members->next()) {
        current = members->atColumn(1);
        tagKnown = false;
        if (matchIsOk()) return 1;
      }
    }
    if (!nextValue()) return 0;
    tagKnown = false;
    if (matchIsOk()) return 1;
  }
}

InternalName MatchAxisIterator::tagOfValue() {
  if (!tagKnown) {
    tagCache = access->getMyTag(current);
    tagKnown = true;
  }
  return tagCache;
}

int MatchAxisIterator::matchIsOk() {
  const InternalName v = value();
  // A bound result admits the node itself, or a text node that stands for
  // the bound literal.
  if (pattern.size() >= 3 && !isFree(pattern[2]) && v != pattern[2] &&
      !(isLiteral(pattern[2]) && access->resolveAnnotatedLiteral(v) == pattern[2]))
    return 0;
  const InternalName method = inner->atColumn(2);
  if (access->isarelation(method, InternalName::textMethod, InhMember)) return 1;
  const InternalName bound = pattern.size() >= 2 ? pattern[1] : InternalName::UndefinedObject;
  switch (axis) {
    case ChildAxis:
      return access->isarelation(method, InternalName::SGMLtag, InhMember);
    case ParentAxis:
      return access->isarelation(method, InternalName::SGMLtag, InhMember) && (isFree(bound) || method == bound);
    case SiblingAxis:
      return v != inner->atColumn(1) && access->isarelation(method, InternalName::SGMLtag, InhMember);
    case AttributeAxis:
      return 1;
    case DescendantAxis:
    case AncestorAxis: {
      if (!isFree(bound) && !access->isarelation(v, bound, InhMember)) return 0;
      const InternalName context = inner->atColumn(axis == DescendantAxis ? 2 : 1);
      return v != context && !isFree(tagOfValue());
    }
    default:
      return 0;
  }
}

InternalName MatchAxisIterator::atColumn(int i) {
  if (i < 1 || i > width()) {
    CentralErrorHandler.Report(InvalidUse);
    return InternalName::UndefinedObject;
  }
  if (!rowCurrent) return InternalName::UndefinedObject;
  if (i == 1) return inner->atColumn(axis == DescendantAxis ? 2 : 1);
  if (i == 2) {
    if (axis == ChildAxis || axis == SiblingAxis || axis == AttributeAxis) return inner->atColumn(2);
    return isFree(pattern[1]) ? tagOfValue() : pattern[1];
  }
  // Rows agree with a bound result, also where a text node stood for it.
  if (i == 3 && !isFree(pattern[2])) return pattern[2];
  return current;
}

}  // namespace tarno
