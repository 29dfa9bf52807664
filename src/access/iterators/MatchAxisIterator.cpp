// Rows along a document axis, filtered from an inner iterator.
#include "access/iterators/MatchAxisIterator.h"

#include <algorithm>
#include <iterator>

#include "access/OMAccess.h"
#include "objectbase/Frame.h"
#include "objectbase/OM.h"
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

// Classes whose members the store answers for literals and objects alike.
bool isBuiltInClass(const InternalName& c) {
  return c == InternalName::LiteralType || c == InternalName::StringType || c == InternalName::NumericType ||
         c == InternalName::ObjectType;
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
  MemoryManager::release(links);
  MemoryManager::release(listing);
  MemoryManager::release(reader);
}

int MatchAxisIterator::first() {
  tagKnown = false;
  rowCurrent = 0;
  classesOrMembers.clear();
  classesOrMembersKnown = false;
  membersListed = false;
  for (Column2Answer& known : column2Answers) known = Column2Answer();
  childNames.clear();
  parentsRead.clear();
  reachesHost.clear();
  childSets.clear();
  listingStarted = false;
  listed = startListedWalk();
  if (listed) return rowCurrent = nextListed();
  if (!inner || !access || !inner->first()) return 0;
  if (!takeValue() && !nextValue()) return 0;
  rowCurrent = matchIsOk() ? 1 : nextMatch();
  return rowCurrent;
}

int MatchAxisIterator::next() {
  tagKnown = false;
  if (!rowCurrent) return 0;
  rowCurrent = listed ? nextListed() : nextMatch();
  return rowCurrent;
}

std::size_t MatchAxisIterator::knownRowCount() const {
  if (!rowCurrent || !listed || !rowsFromAccepted) return 0;
  // The current row was taken from the one before acceptedAt.
  return accepted.size() - acceptedAt + 1;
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
    tagCache = axis == DescendantAxis ? descendantTag(current) : access->getMyTag(current);
    tagKnown = true;
  }
  return tagCache;
}

// A descendant's parent is the walk's host or another descendant, all of
// whose children the walk meets: reading each parent's children once costs
// no more than the walk itself. The first child row that holds the node
// names it, as for the access layer's own lookup.
InternalName MatchAxisIterator::descendantTag(const InternalName& node) {
  if (isLiteral(node)) return access->getMyTag(node);
  links = access->matchSpec(node, InternalName::UndefinedObject, InhParent, links);
  if (!links || !links->first()) return InternalName::UndefinedObject;
  const InternalName parent = links->atColumn(2);
  if (links->next()) return access->getMyTag(node);
  if (parentsRead.try_emplace(parent, 1).second) {
    InternalName children[3] = {parent, InternalName::UndefinedObject, InternalName::UndefinedObject};
    auto* rows = new MatchAxisIterator(children, 3, ChildAxis, 3, access->match(MtSet, children, 3, nullptr), 3, access);
    for (int more = rows->first(); more; more = rows->next()) {
      auto [known, added] = childNames.try_emplace(rows->atColumn(3), ChildName{parent, rows->atColumn(2)});
      if (!added && known->parent != parent) known->ambiguous = true;
    }
    MemoryManager::release(rows);
  }
  const ChildName* found = childNames.lookup(node);
  if (!found || (!found->ambiguous && found->parent != parent)) return InternalName::UndefinedObject;
  return found->ambiguous ? access->getMyTag(node) : found->tag;
}

// The built-in classes of literals and objects are answered by the store;
// any other class's members are the members of it and of its subclasses.
// A walk down from a node without parent (root, a document) meets the whole
// of one or all documents: the class's members are listed once for it;
// other walks look at the classes of each node they meet.
bool MatchAxisIterator::valueIsMember(const InternalName& bound) {
  const InternalName v = value();
  if (isLiteral(v) || bound == InternalName::LiteralType || bound == InternalName::StringType ||
      bound == InternalName::NumericType || bound == InternalName::ObjectType)
    return access->isarelation(v, bound, InhMember);
  if (!classesOrMembersKnown) {
    classesOrMembersKnown = true;
    const InternalName host = inner->atColumn(2);
    links = access->matchSpec(host, InternalName::UndefinedObject, InhParent, links);
    membersListed = axis == DescendantAxis && !(links && links->first());
    if (Iterator* rows = access->match(InternalName::UndefinedObject, bound, membersListed ? InhMember : InhSubclass,
                                       nullptr)) {
      for (int more = rows->first(); more; more = rows->next()) classesOrMembers.try_emplace(rows->atColumn(1), 1);
      MemoryManager::release(rows);
    }
    if (!membersListed) classesOrMembers.try_emplace(bound, 1);
  }
  if (membersListed) return classesOrMembers.lookup(v) != nullptr;
  links = access->matchSpec(v, InternalName::UndefinedObject, InhMember, links);
  if (!links) return false;
  for (int more = links->first(); more; more = links->next())
    if (classesOrMembers.lookup(links->atColumn(2))) return true;
  return false;
}

// The walk that starts below a node without parent meets every node under
// it, and keeps those of the element name (valueIsMember): the name's
// members below the host, taken in identifier order, are the same rows.
// Left to the node-by-node walk: a host in the class of text nodes, which
// admits every node, and a name above the built-in classes of literals,
// whose members are not all listed.
bool MatchAxisIterator::startListedWalk() {
  if (axis != DescendantAxis || pattern.size() < 3 || !inner || !access) return false;
  const InternalName host = pattern[0], name = pattern[1];
  if (isFree(host) || isLiteral(host) || isFree(name) || isBuiltInClass(name)) return false;
  links = access->matchSpec(host, InternalName::UndefinedObject, InhParent, links);
  if (links && links->first()) return false;
  if (access->isarelation(host, InternalName::textMethod, InhMember) ||
      access->isarelation(InternalName::StringType, name, InhSubclass) ||
      access->isarelation(InternalName::NumericType, name, InhSubclass))
    return false;
  nameIsTag = access->isarelation(name, InternalName::SGMLtag, InhMember) ||
              access->isarelation(name, InternalName::textMethod, InhMember);
  listing = access->match(InternalName::UndefinedObject, name, InhMember, listing);
  accepted.clear();
  acceptedAt = 0;
  heldMembersPending = false;
  rowsFromAccepted = false;
  OM* om = access->giveOM();
  if (nameIsTag && isFree(pattern[2]) && om && !om->holdsMethodsOfType(MtSetInherit)) {
    heldMembersPending = acceptNotedElements();
    if (!heldMembersPending) acceptHeldMembers();
    rowsFromAccepted = heldMembersPending && namesOnlyAccepted();
  }
  return true;
}

bool MatchAxisIterator::namesOnlyAccepted() {
  const InternalName name = pattern[1];
  reader = access->subclOrMember(name, InhSubclass, reader);
  if (!reader || reader->first()) return false;
  reader = access->subclOrMember(name, InhMember, reader);
  if (!reader) return false;
  std::size_t members = 0;
  for (int more = reader->first(); more; more = reader->next()) ++members;
  return members == accepted.size();
}

namespace {

bool inOrder(const InternalName& a, const InternalName& b) { return a.orderKey() < b.orderKey(); }

// Appends column `column` of every row to `into`.
void appendColumn(Iterator* rows, int column, std::vector<InternalName>& into) {
  if (!rows) return;
  for (int more = rows->first(); more; more = rows->next()) into.push_back(rows->atColumn(column));
}

void sortOnce(std::vector<InternalName>& names) {
  if (!std::is_sorted(names.begin(), names.end(), inOrder)) std::sort(names.begin(), names.end(), inOrder);
}

}  // namespace

void MatchAxisIterator::readMembers(const InternalName& value, std::vector<InternalName>& into) {
  if (value.getType() != InternalName::SetFrameName) {
    if (!isFree(value)) into.push_back(value);
    return;
  }
  reader = access->getSetIterator(value, reader);
  appendColumn(reader, 1, into);
}

void MatchAxisIterator::readParents(const InternalName& node) {
  parents.clear();
  links = access->matchSpec(node, InternalName::UndefinedObject, InhParent, links);
  appendColumn(links, 2, parents);
}

void MatchAxisIterator::acceptHeldMembers() {
  const InternalName host = pattern[0], name = pattern[1];
  OM* om = access->giveOM();
  std::vector<InternalName> holders;
  reader = access->isImplementedBy(name, MtSet, 0, reader);
  appendColumn(reader, 1, holders);
  for (const InternalName& parent : holders) {
    if (parent != host) {
      readParents(parent);
      if (parents.empty() || !leadsToHost(parents)) continue;
    }
    ObjectFrame* frame = om->getObjectFrame(parent);
    InternalName value = InternalName::UndefinedObject;
    if (!frame || !frame->belongsTo(name, MtSet, 0, value)) continue;
    heldByParent.clear();
    readMembers(value, heldByParent);
    // The children that link to the parent.
    linkedToParent.clear();
    reader = access->subclOrMember(parent, InhParent, reader);
    appendColumn(reader, 1, linkedToParent);
    sortOnce(heldByParent);
    sortOnce(linkedToParent);
    std::set_intersection(heldByParent.begin(), heldByParent.end(), linkedToParent.begin(), linkedToParent.end(),
                          std::back_inserter(accepted), inOrder);
  }
  sortOnce(accepted);
  accepted.erase(std::unique(accepted.begin(), accepted.end()), accepted.end());
}

bool MatchAxisIterator::acceptNotedElements() {
  const InternalName host = pattern[0], name = pattern[1];
  const std::size_t documents = access->storedDocumentCount();
  if (documents == 0) return false;
  for (std::size_t i = 0; i < documents; ++i) {
    const std::vector<InternalName>* noted = access->storedElementsNamed(i, name);
    if (!noted || noted->empty()) continue;
    const InternalName document = access->storedDocument(i);
    if (document != host) {
      readParents(document);
      if (parents.empty() || !leadsToHost(parents)) continue;
    }
    // A copy: the walk's rows may be read while the notes grow.
    accepted.insert(accepted.end(), noted->begin(), noted->end());
  }
  sortOnce(accepted);
  return true;
}

bool MatchAxisIterator::isAccepted(const InternalName& node) {
  while (acceptedAt < accepted.size() && inOrder(accepted[acceptedAt], node)) ++acceptedAt;
  return acceptedAt < accepted.size() && accepted[acceptedAt] == node;
}

int MatchAxisIterator::nextListed() {
  if (rowsFromAccepted) {
    while (acceptedAt < accepted.size()) {
      const InternalName node = accepted[acceptedAt++];
      if (node != pattern[0]) {
        current = node;
        return 1;
      }
    }
    return 0;
  }
  if (!listing) return 0;
  const bool started = listingStarted;
  listingStarted = true;
  for (int more = started ? listing->next() : listing->first(); more; more = listing->next()) {
    const InternalName node = listing->atColumn(1);
    if (listedRowHolds(node)) {
      current = node;
      return 1;
    }
  }
  return 0;
}

// The tests of matchIsOk on a member of the element name, with the walk's
// own: the node lies below the host.
bool MatchAxisIterator::listedRowHolds(const InternalName& node) {
  if (node == pattern[0]) return false;
  if (!isFree(pattern[2]) && node != pattern[2] &&
      !(isLiteral(pattern[2]) && access->resolveAnnotatedLiteral(node) == pattern[2]))
    return false;
  // The accepted members come in the order of the listing.
  if (isAccepted(node)) return true;
  if (heldMembersPending) {
    // A member that no document noted: the parents' children are read as
    // without notes, and the accepted nodes are those found so.
    heldMembersPending = false;
    accepted.clear();
    acceptHeldMembers();
    acceptedAt = static_cast<std::size_t>(std::lower_bound(accepted.begin(), accepted.end(), node, inOrder) -
                                          accepted.begin());
    if (isAccepted(node)) return true;
  }
  readParents(node);
  if (parents.empty() || !leadsToHost(parents)) return false;
  if (parents.size() == 1 && heldUnderName(parents.front(), node)) return true;
  return !isFree(descendantTag(node));
}

// A search up the parent links, breadth first. A node found to lead to the
// host makes every node on the way from the start lead there too; a search
// that ends without the host learns that none of the nodes it met leads
// there. Nodes met but not settled are forgotten (0) for the next search.
bool MatchAxisIterator::leadsToHost(const std::vector<InternalName>& start) {
  enum : char { Unknown = 0, Leads = 1, DoesNotLead = 2, Met = 3 };
  const InternalName host = pattern[0];
  visits.clear();
  // Whether `node` is the host or known to lead there; queues it when new.
  auto meet = [&](const InternalName& node, int from) {
    if (node == host) return true;
    auto [state, added] = reachesHost.try_emplace(node, Met);
    if (!added && *state != Unknown) return *state == Leads;
    *state = Met;
    visits.push_back({node, from});
    return false;
  };
  int reached = -2;  // the visit whose parent led there; -1: a start node
  for (const InternalName& node : start)
    if (meet(node, -1)) {
      reached = -1;
      break;
    }
  for (std::size_t i = 0; reached == -2 && i < visits.size(); ++i) {
    links = access->matchSpec(visits[i].node, InternalName::UndefinedObject, InhParent, links);
    if (!links) continue;
    for (int more = links->first(); more; more = links->next())
      if (meet(links->atColumn(2), static_cast<int>(i))) {
        reached = static_cast<int>(i);
        break;
      }
  }
  if (reached == -2) {
    for (const Visit& visit : visits) reachesHost.assign(visit.node, DoesNotLead);
    return false;
  }
  for (int i = reached; i >= 0; i = visits[i].from) reachesHost.assign(visits[i].node, Leads);
  for (const Visit& visit : visits)
    if (char* state = reachesHost.lookup(visit.node); *state == Met) *state = Unknown;
  return true;
}

bool MatchAxisIterator::heldUnderName(const InternalName& parent, const InternalName& node) {
  if (!nameIsTag) return false;
  OM* om = access->giveOM();
  if (!om) return false;
  auto [held, added] = childSets.try_emplace(parent, InternalName::UndefinedObject);
  if (added) {
    // descendantTag reads a parent's children through the atom
    // parent[M ->> C], with which a trigger search may first insert what the
    // parent inherits: the walk asks it the same, in the same order. Once a
    // search has inserted something, its answers are dropped and asked
    // again; the walk then leaves all to descendantTag.
    InternalName children[3] = {parent, InternalName::UndefinedObject, InternalName::UndefinedObject};
    MemoryManager::release(access->match(MtSet, children, 3, nullptr));
    if (access->searchSuccessful()) nameIsTag = false;
    if (!nameIsTag) return false;
    ObjectFrame* frame = om->getObjectFrame(parent);
    InternalName value = InternalName::UndefinedObject;
    if (frame && frame->belongsTo(pattern[1], MtSet, 0, value)) *held = value;
  }
  const InternalName value = *held;
  if (value.getType() != InternalName::SetFrameName) return !isFree(value) && value == node;
  SetFrame* members = om->getSetFrame(value);
  return members && members->appears(node);
}

bool MatchAxisIterator::column2IsMember(const InternalName& cls) {
  const InternalName column2 = inner->atColumn(2);
  Column2Answer& known = column2Answers[cls == InternalName::textMethod ? 0 : 1];
  if (known.cls != cls || known.column2 != column2) {
    known.cls = cls;
    known.column2 = column2;
    known.answer = access->isarelation(column2, cls, InhMember) != 0;
  }
  return known.answer;
}

int MatchAxisIterator::matchIsOk() {
  const InternalName v = value();
  // A bound result admits the node itself, or a text node that stands for
  // the bound literal.
  if (pattern.size() >= 3 && !isFree(pattern[2]) && v != pattern[2] &&
      !(isLiteral(pattern[2]) && access->resolveAnnotatedLiteral(v) == pattern[2]))
    return 0;
  if (column2IsMember(InternalName::textMethod)) return 1;
  const InternalName bound = pattern.size() >= 2 ? pattern[1] : InternalName::UndefinedObject;
  switch (axis) {
    case ChildAxis:
      return column2IsMember(InternalName::SGMLtag);
    case ParentAxis:
      return column2IsMember(InternalName::SGMLtag) && (isFree(bound) || inner->atColumn(2) == bound);
    case SiblingAxis:
      return v != inner->atColumn(1) && column2IsMember(InternalName::SGMLtag);
    case AttributeAxis:
      return 1;
    case DescendantAxis:
    case AncestorAxis: {
      if (!isFree(bound) && !valueIsMember(bound)) return 0;
      return v != context() && !isFree(tagOfValue());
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
  if (i == 1) return context();
  if (i == 2) {
    if (axis == ChildAxis || axis == SiblingAxis || axis == AttributeAxis) return inner->atColumn(2);
    return isFree(pattern[1]) ? tagOfValue() : pattern[1];
  }
  // Rows agree with a bound result, also where a text node stood for it.
  if (i == 3 && !isFree(pattern[2])) return pattern[2];
  return current;
}

}  // namespace tarno
