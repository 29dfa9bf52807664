// Method entries of one object, with equality rewriting and the debug print.
#include "objectbase/MainMemObjFrame.h"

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

}  // namespace

MainMemObjFrame::MainMemObjFrame()
    : classInfo(InternalName::UndefinedSet),
      superClassInfo(InternalName::UndefinedSet),
      parentInfo(InternalName::UndefinedObject) {}

MainMemObjFrame::~MainMemObjFrame() = default;

Iterator* MainMemObjFrame::getIterator(Iterator* previous) { return previous; }

int MainMemObjFrame::size() { return methods.size(); }

void MainMemObjFrame::clear() { methods.clear(); }

int MainMemObjFrame::belongsTo(const InternalName& method, MethodType type, int arity, InternalName& value) {
  Methods::item it = methods.lookup(MethodKey(type, arity, method));
  if (!it) return 0;
  value = methods.inf(it);
  return 1;
}

Iterator* MainMemObjFrame::getIterator(MethodType type, Iterator* previous) {
  return reuseIterator<OFrameIterator>(previous, &methods, type);
}

Iterator* MainMemObjFrame::getIterator(MethodType type, int arity, Iterator* previous) {
  return reuseIterator<OFrameIterator>(previous, &methods, type, arity);
}

InternalName MainMemObjFrame::getClassInfo() { return classInfo; }

InternalName MainMemObjFrame::getSuperClassInfo() { return superClassInfo; }

InternalName MainMemObjFrame::getParentInfo() { return parentInfo; }

int MainMemObjFrame::insert(const InternalName& method, const InternalName& value, MethodType type, int arity) {
  MethodKey key(type, arity, method);
  if (methods.defined(key)) return 0;
  methods.insert(key, value);
  return 1;
}

void MainMemObjFrame::changeClassInfo(const InternalName& setName) { classInfo = setName; }

void MainMemObjFrame::changeSuperClassInfo(const InternalName& setName) { superClassInfo = setName; }

void MainMemObjFrame::changeParentInfo(const InternalName& setName) { parentInfo = setName; }

int MainMemObjFrame::replace(const InternalName& oldName, const InternalName& newName,
                             leda_dictionary<InternalName, InternalName>& merges) {
  int occurred = 0;
  if (oldName == newName) {
    // Re-keying an entry onto itself would find "itself" as the existing
    // entry and drop it: nothing is to be rewritten.
    for (auto it : methods.items())
      if (methods.key(it).method == oldName || methods.inf(it) == oldName) return 1;
    return 0;
  }
  // Entries are re-keyed only after the walk, so the walk sees a stable
  // dictionary; the re-keyed ones are remembered by key.
  std::vector<MethodKey> rekeyed;
  for (auto it : methods.items()) {
    const MethodKey& key = methods.key(it);
    InternalName& value = methods.inf(it);
    if (key.method == oldName) {
      occurred = 1;
      Methods::item existing = methods.lookup(MethodKey(static_cast<MethodType>(key.type), key.arity, newName));
      if (existing) merges.insert(value, methods.inf(existing));
      rekeyed.push_back(key);
    }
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
  channel << "[ : " << classInfo << std::endl;
  channel << "  :: " << superClassInfo;
  for (auto it : methods.items()) {
    const MethodKey& key = methods.key(it);
    channel << std::endl << "  " << key.method << " " << frameArrow(key.type) << " " << methods.inf(it);
  }
  channel << "]" << std::endl;
}

}  // namespace tarno
