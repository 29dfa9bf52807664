// What the exports and "describe" ask about classes: the arrow an arrow
// object names, the lowest classes of a set, whether a class takes part in
// signatures, and the class under which an object is exported.
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "access/OMAccess.h"
#include "access/iterators/DescIter.h"
#include "access/iterators/DescIterWithResult.h"
#include "access/iterators/DummyIterator.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {

using Rows = ManagedRef<Iterator>;

bool isFreePosition(const InternalName& x) { return x == InternalName::UndefinedObject; }

// The arity a "describe" argument asks for: the integer part of its value;
// one that no key can have when it is no number within range.
int describedArity(const InternalName& x) {
  // A free position gives -1, which leaves the arity open, whereas a bound argument that is no
  // usable number gives INT_MIN, so the two cases stay apart.
  if (isFreePosition(x)) return -1;
  const float whole = std::trunc(x.asNumber());
  // Written as a negated range so that NaN, which fails every comparison, lands here too. As a
  // float INT_MAX rounds up to 2147483648, which an int cannot hold, hence the strict upper bound;
  // the cast below is then always defined.
  if (!(whole >= static_cast<float>(INT_MIN) && whole < static_cast<float>(INT_MAX))) return INT_MIN;
  return static_cast<int>(whole);
}

// Whether the atom host[method@(args) => result] (with signature
// inheritance) has a row.
bool hasFunctionalSignature(OMAccess& access, std::vector<InternalName>& atom) {
  Rows rows = Rows::adopt(access.match(MtFuncSig, atom.data(), static_cast<int>(atom.size()), nullptr));
  // An iterator alone proves nothing, since it may have no rows; first() decides.
  return rows && rows->first();
}

}  // namespace

MethodType OMAccess::InternalName2ArrowType(const InternalName& arrow) {
  if (isFreePosition(arrow)) return MtAny;
  std::string text;
  if (!makeString(arrow, text, 1, 0) || text.size() < 2) return MtAny;
  // The text comes back quoted, so the first and last characters are cut: a four-character quoted
  // => becomes the two characters compared with the arrow table. The length test above keeps
  // size() - 2 from wrapping around.
  text = text.substr(1, text.size() - 2);
  for (int code = MtFunc; code <= MtAttrSig; ++code)
    if (text == arrowText(code)->written) return static_cast<MethodType>(code);
  return MtAny;
}

Iterator* OMAccess::describe(InternalName* args, int n) {
  if (!args || (n != 4 && n != 5)) return nullptr;
  const int arity = describedArity(args[2]);
  MethodType type = MtAny;
  if (!isFreePosition(args[3])) {
    type = InternalName2ArrowType(args[3]);
    // MtAny passed on would mean an open arrow, so a bound argument that names no arrow has to end
    // here or it would match every key.
    if (type == MtAny) return new DummyIterator(args, n, 0);
  }
  if (n == 5) return new DescIterWithResult(args[0], args[1], args[4], arity, type, this);
  if (!isFreePosition(args[0])) return new HostSpecDescIter(args[0], args[1], arity, type, this);
  return new UnSpecDescIter(args[0], args[1], arity, type, this);
}

set<InternalName>* OMAccess::getLowestClasses(set<InternalName>* classes) {
  auto* lowest = new set<InternalName>();
  if (!classes) return lowest;
  *lowest = *classes;
  // Both loops run over the untouched input while deletions go to the copy. With student :: person
  // and an unrelated course, {person, student, course} becomes {student, course}. A class already
  // deleted still removes others, so two classes that are subclasses of each other both disappear.
  for (const InternalName& a : *classes)
    for (const InternalName& b : *classes)
      if (a != b && lowest->member(b) && isarelation(a, b, InhSubclass)) lowest->del(b);
  return lowest;
}

Iterator* OMAccess::existsSignature(const InternalName& x, const InternalName& method, int n, MethodType type) {
  if (type < MtFunc || type > MtAttr || n < 0) return nullptr;
  // Each signature arrow lies 6 above its data arrow: 0 becomes 6, 1 becomes 7, 2 becomes 8. The
  // range test above keeps other types out of this sum.
  const auto signatureType = static_cast<MethodType>(type + 6);
  Rows classes = Rows::adopt(match(x, InternalName::UndefinedObject, InhMember, nullptr));
  if (!classes) return nullptr;
  std::vector<InternalName> atom(static_cast<std::size_t>(n) + 3, InternalName::UndefinedObject);
  atom[1] = method;
  // One atom serves all classes, with only its host replaced. For n = 2 it has width 5: class,
  // method, two free arguments, free result.
  for (int more = classes->first(); more; more = classes->next()) {
    atom[0] = classes->atColumn(2);
    Iterator* signature = match(signatureType, atom.data(), n + 3, nullptr);
    // The caller gets this iterator already on its first row and must release it; the ones that
    // found nothing are released here.
    if (signature && signature->first()) return signature;
    MemoryManager::release(signature);
  }
  return nullptr;
}

int OMAccess::occursAsHostClass(const InternalName& c) {
  for (const InternalName& arrow : {InternalName::funcSignatureSym, InternalName::setSignatureSym}) {
    // With method and arity free, one row for either arrow is enough.
    InternalName args[] = {c, InternalName::UndefinedObject, InternalName::UndefinedObject, arrow};
    Rows rows = Rows::adopt(describe(args, 4));
    if (rows && rows->first()) return 1;
  }
  return 0;
}

namespace {

// Calls `test` with the atom host[method@(k free arguments) => free] of
// every functional signature stored, until it answers true.
template <class Test>
bool anyFunctionalSignature(OMAccess& access, Test test) {
  InternalName args[] = {InternalName::UndefinedObject, InternalName::UndefinedObject,
                         InternalName::UndefinedObject, InternalName::funcSignatureSym};
  Rows signatures = Rows::adopt(access.describe(args, 4));
  if (!signatures) return false;
  for (int more = signatures->first(); more; more = signatures->next()) {
    // Column 3 is the arity, counting columns from 1; it sets the width of the atom, which is
    // built afresh for each signature so that a test may change it.
    const int k = static_cast<int>(signatures->atColumn(3).asNumber());
    std::vector<InternalName> atom(static_cast<std::size_t>(k) + 3, InternalName::UndefinedObject);
    atom[0] = signatures->atColumn(1);
    atom[1] = signatures->atColumn(2);
    if (test(atom, k)) return true;
  }
  return false;
}

}  // namespace

int OMAccess::occursAsResultClass(const InternalName& c) {
  return anyFunctionalSignature(*this, [&](std::vector<InternalName>& atom, int k) {
    // The result follows the k arguments: for k = 1 the atom is host, method, argument, result,
    // and c goes to index 3.
    atom[static_cast<std::size_t>(k) + 2] = c;
    return hasFunctionalSignature(*this, atom);
  });
}

int OMAccess::occursAsArgumentClass(const InternalName& c) {
  return anyFunctionalSignature(*this, [&](std::vector<InternalName>& atom, int k) {
    bool found = false;
    for (int i = 0; i < k; ++i) {
      atom[static_cast<std::size_t>(i) + 2] = c;
      if (hasFunctionalSignature(*this, atom)) found = true;
      // Freed again so that each position is tested alone; otherwise the next round would ask for
      // c in both positions. Without arguments the loop does not run and the answer is false.
      atom[static_cast<std::size_t>(i) + 2] = InternalName::UndefinedObject;
    }
    return found;
  });
}

set<InternalName>* OMAccess::collectRelevantSuperClasses(const InternalName& x, InheritanceType kind) {
  auto* relevant = new set<InternalName>();
  Rows classes = Rows::adopt(match(x, InternalName::UndefinedObject, kind, nullptr));
  if (!classes) return relevant;
  for (int more = classes->first(); more; more = classes->next()) {
    const InternalName c = classes->atColumn(2);
    if (c == x) continue;
    // The host test comes first because it needs no walk over all functional signatures, which the
    // other two do.
    if (occursAsHostClass(c) ||
        (!isarelation(c, InternalName::LiteralType, InhSubclass) && (occursAsResultClass(c) || occursAsArgumentClass(c))))
      relevant->insert(c);
  }
  return relevant;
}

InternalName OMAccess::getLowestRelevantClass(const InternalName& x) {
  // Both set queries hand over new sets, so each is owned here and freed on every return path.
  std::unique_ptr<set<InternalName>> relevant(collectRelevantSuperClasses(x, InhMember));
  if (!relevant || relevant->empty()) return InternalName::ObjectType;
  if (relevant->size() == 1) return relevant->choose();
  std::unique_ptr<set<InternalName>> lowest(getLowestClasses(relevant.get()));
  // Only a cycle of subclass links leaves no lowest class.
  if (!lowest || lowest->empty()) return InternalName::ObjectType;
  return lowest->choose();
}

}  // namespace tarno
