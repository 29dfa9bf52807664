// Method entries of one object, with equality rewriting and the debug print.
#include "objectbase/MainMemObjFrame.h"

#include <new>
#include <ostream>
#include <vector>

#include "objectbase/OFrameIterator.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// The arrow written by the debug print of a frame: the dumped arrow, except
// that inherited attribute values show as "???" like unknown kinds.
const char* frameArrow(int type) {
  const ArrowText* arrow = type == MtAttrInherit ? nullptr : arrowText(type);
  return arrow ? arrow->dumped : "???";
}

// The default of each identifier, which a key of 0 stands for.
const InternalName& defaultInfo(int which) {
  return which == 2 ? InternalName::UndefinedObject : InternalName::UndefinedSet;
}

}  // namespace

// A new frame starts empty in the many form with no flag set. The union builds no member by
// itself, so the placement new is what makes many usable.
MainMemObjFrame::MainMemObjFrame() { new (&many) Many(); }

MainMemObjFrame::~MainMemObjFrame() {
  // The Single flag tells which union member is live. In the single form there is no array to
  // free; in the many form wide may be null, which delete[] accepts, and it goes first because it
  // is reached through many.
  if (single()) return;
  delete[] many.wide;
  many.~Many();
}

InternalName MainMemObjFrame::info(Info which) const {
  // Once Wide is set, infoKeys is no longer updated, so the whole identifiers have to be tried
  // first.
  if (state & Wide) return many.wide[which];
  if (infoKeys[which] == 0) return defaultInfo(which);
  return InternalName(infoKeys[which], InternalName::SetFrameName, 1);
}

void MainMemObjFrame::changeInfo(Info which, const InternalName& name) {
  if (state & Wide) {
    many.wide[which] = name;
    return;
  }
  if (name == defaultInfo(which)) {
    infoKeys[which] = 0;
    return;
  }
  // A bare number is enough only if rebuilding the identifier from it, as info does, gives an
  // equal one. The key must also be above 0, since 0 is taken by the default.
  if (name == InternalName(name.getKey(), InternalName::SetFrameName, 1) && name.getKey() > 0) {
    infoKeys[which] = name.getKey();
    return;
  }
  // An identifier of another form: all three are kept whole from now on.
  if (single()) toMany();
  auto* whole = new InternalName[3];
  // info still reads infoKeys here because Wide is set only at the end; setting it earlier would
  // make info follow many.wide while that is null.
  for (Info i : {ClassInfo, SuperClassInfo, ParentInfo}) whole[i] = info(i);
  whole[which] = name;
  many.wide = whole;
  state |= Wide;
}

void MainMemObjFrame::toMany() {
  // one and many share the same bytes, so the entry is copied out before many is built over it.
  const One entry = one;
  new (&many) Many();
  state &= ~Single;
  many.entries.insert(entry.key, entry.value);
}

template <class Visit>
void MainMemObjFrame::forEachEntry(Visit visit) {
  if (single()) {
    visit(one.key, one.value);
    return;
  }
  for (auto it : many.entries.items()) visit(many.entries.key(it), many.entries.inf(it));
}

Iterator* MainMemObjFrame::getIterator(Iterator* previous) { return previous; }

int MainMemObjFrame::size() { return single() ? 1 : many.entries.size(); }

void MainMemObjFrame::clear() {
  if (!single()) {
    many.entries.clear();
    return;
  }
  // A frame without entries is always in the many form. wide starts as null here, which fits
  // because a single frame is never Wide.
  new (&many) Many();
  state &= ~Single;
}

int MainMemObjFrame::belongsTo(const InternalName& method, MethodType type, int arity, InternalName& value) {
  return valueOf(MethodKey(type, arity, method), value) ? 1 : 0;
}

bool MainMemObjFrame::valueOf(const MethodKey& key, InternalName& value) const {
  if (single()) {
    if (compare(one.key, key) != 0) return false;
    value = one.value;
    return true;
  }
  Methods::item it = many.entries.lookup(key);
  if (!it) return false;
  value = many.entries.inf(it);
  return true;
}

bool MainMemObjFrame::entryFrom(const MethodKey* from, bool after, MethodKey& key) const {
  if (single()) {
    // Without a start key the entry counts as lying above it and is found. With a start key equal
    // to the entry, order is 0 and only after rejects it.
    const int order = from ? compare(one.key, *from) : 1;
    if (order < 0 || (order == 0 && after)) return false;
    key = one.key;
    return true;
  }
  Methods::item it = from ? many.entries.locate_succ(*from) : many.entries.first_item();
  // Steps on only when the entry found has exactly the key *from; if locate_succ has already
  // landed on a higher key, stepping would skip an entry.
  if (it && from && after && compare(many.entries.key(it), *from) == 0) it = many.entries.next_item(it);
  if (!it) return false;
  key = many.entries.key(it);
  return true;
}

Iterator* MainMemObjFrame::getIterator(MethodType type, Iterator* previous) {
  return reuseIterator<OFrameIterator>(previous, OFrameIterator::OfFrame{this}, type, -1);
}

Iterator* MainMemObjFrame::getIterator(MethodType type, int arity, Iterator* previous) {
  return reuseIterator<OFrameIterator>(previous, OFrameIterator::OfFrame{this}, type, arity);
}

InternalName MainMemObjFrame::getClassInfo() { return info(ClassInfo); }
InternalName MainMemObjFrame::getSuperClassInfo() { return info(SuperClassInfo); }
InternalName MainMemObjFrame::getParentInfo() { return info(ParentInfo); }

int MainMemObjFrame::insert(const InternalName& method, const InternalName& value, MethodType type, int arity) {
  MethodKey key(type, arity, method);
  if (single()) {
    if (compare(one.key, key) == 0) return 0;
    toMany();
  } else if (many.entries.empty() && !(state & Wide)) {
    // The first entry of an empty frame goes inline. A Wide frame is kept out of this branch
    // because many.wide lies in the bytes that one would overwrite.
    many.~Many();
    new (&one) One{key, value};
    state |= Single;
    return 1;
  }
  if (many.entries.defined(key)) return 0;
  many.entries.insert(key, value);
  return 1;
}

void MainMemObjFrame::changeClassInfo(const InternalName& setName) { changeInfo(ClassInfo, setName); }
void MainMemObjFrame::changeSuperClassInfo(const InternalName& setName) { changeInfo(SuperClassInfo, setName); }
void MainMemObjFrame::changeParentInfo(const InternalName& setName) { changeInfo(ParentInfo, setName); }

int MainMemObjFrame::replace(const InternalName& oldName, const InternalName& newName,
                             leda_dictionary<InternalName, InternalName>& merges) {
  int occurred = 0;
  if (oldName == newName) {
    // Re-keying an entry onto itself would find "itself" as the existing
    // entry and drop it: nothing is to be rewritten.
    forEachEntry([&](const MethodKey& key, const InternalName& value) {
      if (key.method == oldName || value == oldName) occurred = 1;
    });
    return occurred;
  }
  if (single()) {
    // The one entry meets no other when it is re-keyed.
    if (one.key.method == oldName) {
      one.key.method = newName;
      occurred = 1;
    }
    if (one.value == oldName) {
      one.value = newName;
      occurred = 1;
    }
    return occurred;
  }
  Methods& methods = many.entries;
  // Entries are re-keyed only after the walk, so the walk sees a stable
  // dictionary; the re-keyed ones are remembered by key.
  std::vector<MethodKey> rekeyed;
  for (auto it : methods.items()) {
    const MethodKey& key = methods.key(it);
    InternalName& value = methods.inf(it);
    if (key.method == oldName) {
      occurred = 1;
      // A clash is sought under the same arrow kind and arity, with only the method changed. If
      // methods a and b have the values x and y there, replacing a by b files (x, y), and the loop
      // below leaves b's entry with y.
      Methods::item existing = methods.lookup(MethodKey(static_cast<MethodType>(key.type), key.arity, newName));
      if (existing) merges.insert(value, methods.inf(existing));
      rekeyed.push_back(key);
    }
    // Tested apart from the method, since one entry can hold oldName in both places. The value can
    // change in place because it has no part in the key order.
    if (value == oldName) {
      occurred = 1;
      value = newName;
    }
  }
  for (const MethodKey& key : rekeyed) {
    Methods::item entry = methods.lookup(key);
    MethodKey target(static_cast<MethodType>(key.type), key.arity, newName);
    if (!methods.defined(target)) methods.insert(target, methods.inf(entry));
    methods.del_item(entry);
  }
  return occurred;
}

void MainMemObjFrame::print(OutputChannel& channel) {
  channel << "[ : " << info(ClassInfo) << std::endl;
  channel << "  :: " << info(SuperClassInfo);
  forEachEntry([&](const MethodKey& key, const InternalName& value) {
    // The line end comes before each entry, so the closing bracket follows the last entry on the
    // same line, or the superclass when there are no entries.
    channel << std::endl << "  " << key.method << " " << frameArrow(key.type) << " " << value;
  });
  channel << "]" << std::endl;
}

}  // namespace tarno
