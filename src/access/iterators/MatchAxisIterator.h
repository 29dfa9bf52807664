// The rows of a method atom along a document axis: an inner iterator chosen
// per axis supplies candidate nodes in one of its columns (set values member
// by member), and only the rows whose node passes the axis test are kept.
// Every row has the columns context node, element name, node reached.
#pragma once

#include <string>
#include <vector>

#include "access/IdentifierTable.h"
#include "language/vocabulary/LanguageEnums.h"
#include "objectbase/Iterator.h"

namespace tarno {

class OMAccess;
class Error;

class MatchAxisIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "MatchAxisIterator";
  static const Error InvalidUse;

  // Copies the n positions of the pattern and takes over the inner iterator;
  // candidates come from the inner column k. The fourth argument is unused.
  MatchAxisIterator(const InternalName* pattern, int n, Axis axis, int, Iterator* inner, int k, OMAccess* access);
  ~MatchAxisIterator() override;

  int first() override;
  int next() override;
  // A column outside 1..n is reported and answers UndefinedObject.
  InternalName atColumn(int i) override;
  int width() const override { return static_cast<int>(pattern.size()); }
  bool isA(const std::string& name) const override { return name == ClassName; }
  // Known where the rows are the accepted nodes of a walk down from root.
  std::size_t knownRowCount() const override;

 protected:
  virtual int nextMatch();
  virtual int nextValue();
  virtual int matchIsOk();

 private:
  // Takes the inner row's column k as the value, opening a set's members;
  // 0 for an empty set.
  int takeValue();
  InternalName value() const { return current; }
  bool isFree(const InternalName& x) const { return x == InternalName::UndefinedObject; }
  InternalName tagOfValue();
  // value : bound, where bound is the atom's element name.
  bool valueIsMember(const InternalName& bound);
  // An isa test of the inner row's column 2, which repeats from row to row.
  bool column2IsMember(const InternalName& cls);
  // The element name of a node below the walk's host: a node with one parent
  // link takes it from the names of its parent's children, read once per
  // parent; others ask the access layer.
  InternalName descendantTag(const InternalName& node);
  // The context node of the current row: the host of a descendant walk,
  // the inner row's node otherwise.
  InternalName context() { return listed ? pattern[0] : inner->atColumn(axis == DescendantAxis ? 2 : 1); }

  // A walk down from a node without parent by a bound element name reads
  // the name's members in identifier order, the order of the walk's rows,
  // and keeps those below the host: it meets no other node.
  bool startListedWalk();
  int nextListed();
  bool listedRowHolds(const InternalName& node);
  // Whether one of `parents` is the host or leads up to it; what it learns
  // about the nodes on the way is kept for the next nodes.
  bool leadsToHost(const std::vector<InternalName>& parents);
  // parent[name ->> node] is stored for the walk's element name, which is
  // an element name or the text method: then the node has an element name.
  bool heldUnderName(const InternalName& parent, const InternalName& node);
  // Where no data atom can inherit set values (none are declared), the
  // reading of a parent's children has no effect of its own: the members
  // held under the name by a parent they link to, one that leads to the
  // host, are rows found from the parents' sets, without reading each
  // member's links. Fills `accepted`, in identifier order.
  void acceptHeldMembers();
  // The same rows read from the elements the document store noted under
  // the name (OMAccess::noteStoredElement) in the documents below the host;
  // false when no document noted any. A member the notes miss has the
  // parents' children read after all (heldMembersPending).
  bool acceptNotedElements();
  // Whether the node is among the accepted ones, read in the listing's order.
  bool isAccepted(const InternalName& node);
  // Whether the name's members are the accepted nodes and no others: the
  // name has no subclasses and as many members as were accepted (each
  // accepted node is a member). Then the accepted nodes are the rows, and
  // the members need not be listed.
  bool namesOnlyAccepted();
  // Appends the members of a set-valued result (or the one value) to `into`.
  void readMembers(const InternalName& value, std::vector<InternalName>& into);
  // The node's parent links into `parents`.
  void readParents(const InternalName& node);

  std::vector<InternalName> pattern;
  Axis axis;
  Iterator* inner;
  Iterator* members = nullptr;
  bool inSet = false;
  int column;
  int rowCurrent = 0;
  OMAccess* access;
  InternalName tagCache = InternalName::UndefinedObject;
  bool tagKnown = false;
  InternalName current = InternalName::UndefinedObject;

  // What one walk learns once (cleared by first()): the classes whose members
  // are members of the bound element name (itself and its subclasses), or
  // its members themselves, the last column-2 isa answers, and the element
  // names of the children of the parents met.
  struct Column2Answer {
    InternalName column2 = InternalName::UndefinedObject;
    InternalName cls = InternalName::UndefinedObject;
    bool answer = false;
  };
  // A child's parent and element name; a child met under two parents is
  // left to the access layer.
  struct ChildName {
    InternalName parent;
    InternalName tag;
    bool ambiguous = false;
  };
  IdentifierTable<char> classesOrMembers;
  bool classesOrMembersKnown = false;
  bool membersListed = false;
  Column2Answer column2Answers[2];
  IdentifierTable<ChildName> childNames;
  IdentifierTable<char> parentsRead;
  Iterator* links = nullptr;

  // The listed walk: the members, the answers on the nodes above the
  // candidates (see leadsToHost), the set each parent holds under the
  // element name, and the search's scratch rows.
  bool listed = false;
  bool listingStarted = false;
  bool nameIsTag = false;
  Iterator* listing = nullptr;
  IdentifierTable<char> reachesHost;
  IdentifierTable<InternalName> childSets;
  std::vector<InternalName> parents;
  struct Visit {
    InternalName node;
    int from;
  };
  std::vector<Visit> visits;
  std::vector<InternalName> accepted;
  std::size_t acceptedAt = 0;
  bool heldMembersPending = false;
  bool rowsFromAccepted = false;
  std::vector<InternalName> heldByParent;
  std::vector<InternalName> linkedToParent;
  Iterator* reader = nullptr;
};

}  // namespace tarno
