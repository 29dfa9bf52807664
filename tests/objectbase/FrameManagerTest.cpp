// The frame manager: filing and removal with their paired error reports, the
// annotated-literal rule of object frames, pooled allocation across blocks,
// clearing, and the name iterators with their reuse rule.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "objectbase/FrameManager.h"
#include "objectbase/OFrameIterator.h"

namespace tarno {
namespace {

using namespace frametest;
using Ids = std::vector<std::string>;

// Keeps only the first column of each row that rowsOf collects. The iterator still belongs to the
// caller, which may pass it in again to see the table's current names and must release it in the
// end.
std::vector<T> namesOf(Iterator* it) {
  std::vector<T> names;
  for (const auto& row : rowsOf(it, 1)) names.push_back(row[0]);
  return names;
}

// One frame kind seen through the manager's operations for it.
struct Kind {
  const char* name;
  T id;
  std::function<Frame*(FrameManager&)> make;  // a frame the test may file
  // Like unfile below, this answers 0 on success and 1 when the manager refuses.
  std::function<int(FrameManager&, const T&, Frame*)> file;
  std::function<int(FrameManager&, const T&)> unfile;
  std::function<Frame*(FrameManager&, const T&)> find;
  std::function<Iterator*(FrameManager&, Iterator*)> names;
  std::string namesClass;
  // The messages expected, in order, when a name is filed a second time and when a missing name is
  // removed. Each failure gives two: first the cause, then the operation that failed.
  Ids fileTwice, unfileMissing;
};

// Builds one entry per frame kind, so that a single test body can run over all four. The file
// lambdas downcast with static_cast, which checks nothing, so a frame may only be passed to the
// entry whose make produced it. Object and set frames come from the manager's allocate calls,
// predicate and parameter frames from plain new.
std::vector<Kind> kinds() {
  return {
      {"object", o(101), [](FrameManager& m) -> Frame* { return m.allocateObjFrame(); },
       [](FrameManager& m, const T& n, Frame* f) { return m.insertObjFrame(n, static_cast<MainMemObjFrame*>(f)); },
       [](FrameManager& m, const T& n) { return m.deleteObjFrame(n); },
       [](FrameManager& m, const T& n) -> Frame* {
         // The pointer starts at an invalid non-null value, so a lookup that finds nothing must
         // really write null to pass. The return value is 0 for a hit and a miss alike; only the
         // pointer tells them apart. It is compared and never dereferenced unless a frame was
         // found.
         MainMemObjFrame* f = reinterpret_cast<MainMemObjFrame*>(1);
         EXPECT_EQ(m.getObjFrame(f, n), 0);
         return f;
       },
       [](FrameManager& m, Iterator* it) { return m.iterateOverObjFrames(it); }, "ObjNamesIterator",
       {"ObjFrameExists", "Failed2InsertObjFrame"}, {"ObjFrameNotExists", "Failed2DeleteObjFrame"}},
      {"set", s(1), [](FrameManager& m) -> Frame* { return m.allocateSetFrame(); },
       [](FrameManager& m, const T& n, Frame* f) { return m.insertSetFrame(n, static_cast<MainMemSetFrame*>(f)); },
       [](FrameManager& m, const T& n) { return m.deleteSetFrame(n); },
       [](FrameManager& m, const T& n) -> Frame* {
         MainMemSetFrame* f = reinterpret_cast<MainMemSetFrame*>(1);
         EXPECT_EQ(m.getSetFrame(f, n), 0);
         return f;
       },
       [](FrameManager& m, Iterator* it) { return m.iterateOverSetFrames(it); }, "SetNamesIterator",
       {"SetFrameExists", "Failed2InsertSetFrame"}, {"SetFrameNotExists", "Failed2DeleteSetFrame"}},
      {"predicate", pr(7, 2), [](FrameManager&) -> Frame* { return new MainMemPredFrame(2); },
       [](FrameManager& m, const T& n, Frame* f) { return m.insertPredFrame(n, static_cast<MainMemPredFrame*>(f)); },
       [](FrameManager& m, const T& n) { return m.deletePredFrame(n); },
       [](FrameManager& m, const T& n) -> Frame* {
         MainMemPredFrame* f = reinterpret_cast<MainMemPredFrame*>(1);
         EXPECT_EQ(m.getPredFrame(f, n), 0);
         return f;
       },
       [](FrameManager& m, Iterator* it) { return m.iterateOverPredFrames(it); }, "PredNamesIterator",
       {"PredFrameExists", "Failed2InsertPredFrame"}, {"PredFrameNotExists", "Failed2DeletePredFrame"}},
      {"parameter", p(1, 3), [](FrameManager&) -> Frame* { return new MainMemParamFrame(3); },
       [](FrameManager& m, const T& n, Frame* f) {
         return m.insertParamFrame(n, static_cast<MainMemParamFrame*>(f));
       },
       [](FrameManager& m, const T& n) { return m.deleteParamFrame(n); },
       [](FrameManager& m, const T& n) -> Frame* {
         MainMemParamFrame* f = reinterpret_cast<MainMemParamFrame*>(1);
         EXPECT_EQ(m.getParamFrame(f, n), 0);
         return f;
       },
       [](FrameManager& m, Iterator* it) { return m.iterateOverParamFrames(it); }, "ParamNamesIterator",
       {"ParamFrameExists", "Failed2InsertParamFrame"}, {"ParamNameNotExists", "Failed2DeleteParamFrame"}},
  };
}

// Takes each kind through the same life: empty manager, first filing, refused second filing,
// removal, failed second removal. log.take() yields just the reports since the previous take, so
// each check covers the step right before it.
TEST(FrameManager, FilesLooksUpAndRemovesEveryKindWithPairedReports) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    ReportLog log;
    FrameManager manager(nullptr, nullptr);
    EXPECT_FALSE(manager.existFrames());
    EXPECT_EQ(kind.find(manager, kind.id), nullptr);

    Frame* first = kind.make(manager);
    EXPECT_EQ(kind.file(manager, kind.id, first), 0);
    EXPECT_TRUE(manager.existFrames());
    EXPECT_EQ(kind.find(manager, kind.id), first);
    EXPECT_EQ(log.take(), Ids{});

    // A second frame under the same name is refused; the first stays filed.
    Frame* second = kind.make(manager);
    EXPECT_EQ(kind.file(manager, kind.id, second), 1);
    EXPECT_EQ(log.take(), kind.fileTwice);
    EXPECT_EQ(kind.find(manager, kind.id), first);

    // This iterator is kept across the removal below. Reading it again then gives no names, so it
    // must follow the live table and not a copy made when it was created.
    Iterator* names = kind.names(manager, nullptr);
    EXPECT_TRUE(names->isA(kind.namesClass));
    EXPECT_EQ(namesOf(names), std::vector<T>{kind.id});

    // Removal unfiles the frame but leaves it alive; a second removal fails.
    EXPECT_EQ(kind.unfile(manager, kind.id), 0);
    EXPECT_EQ(kind.find(manager, kind.id), nullptr);
    EXPECT_FALSE(manager.existFrames());
    EXPECT_EQ(namesOf(names), std::vector<T>{});
    // Reads the frame after its removal, which is valid only because unfiling does not destroy it.
    EXPECT_EQ(first->size(), 0);
    EXPECT_EQ(kind.unfile(manager, kind.id), 1);
    EXPECT_EQ(log.take(), kind.unfileMissing);
    MemoryManager::release(names);

    // Unfiled predicate and parameter frames stay with the caller.
    if (first != second && !dynamic_cast<MainMemObjFrame*>(first) && !dynamic_cast<MainMemSetFrame*>(first)) {
      // The casts in the condition leave out object and set frames, which the manager allocated
      // and which must not be deleted here. The other two kinds were made with new, and neither
      // frame is filed at this point: the first was removed and the second was refused.
      delete first;
      delete second;
    }
  }
}

// Object frames are found by a name with or without the annotated-literal flag, while the list of
// their names distinguishes the two. Filing and removal touch both tables, so they can succeed in
// one and fail in the other; the steps below build on the state each such half success leaves
// behind.
TEST(FrameManager, ObjectFramesIgnoreTheAnnotatedLiteralFlagButTheirNamesKeepIt) {
  ReportLog log;
  FrameManager manager(nullptr, nullptr);
  const T plain = T(105, T::StringValue, 0);
  const T literal = annotated(plain);

  MainMemObjFrame* frame = manager.allocateObjFrame();
  EXPECT_EQ(manager.insertObjFrame(literal, frame), 0);
  MainMemObjFrame* found = nullptr;
  manager.getObjFrame(found, plain);
  EXPECT_EQ(found, frame);
  // Reset so that the second lookup cannot pass on the pointer left by the first.
  found = nullptr;
  manager.getObjFrame(found, literal);
  EXPECT_EQ(found, frame);
  Iterator* names = manager.iterateOverObjFrames(nullptr);
  std::vector<T> listed = namesOf(names);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], literal);
  EXPECT_EQ(listed[0].isAnnotatedLiteral(), 1);

  // The plain name finds the frame, but its name is not the filed one.
  EXPECT_EQ(manager.insertObjFrame(plain, manager.allocateObjFrame()), 1);
  EXPECT_EQ(log.take(), (Ids{"ObjFrameExists", "Failed2InsertObjFrame"}));
  // The answer is 1, yet the frame is gone afterwards: the frame table accepts the plain name, and
  // only the removal from the name table fails. The annotated name therefore stays listed without
  // a frame.
  EXPECT_EQ(manager.deleteObjFrame(plain), 1);
  EXPECT_EQ(log.take(), (Ids{"InternalNameNotExists", "Failed2DeleteObjFrame"}));
  // found still holds the frame from the earlier lookup, so null here also shows that a miss
  // overwrites the pointer.
  manager.getObjFrame(found, plain);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(namesOf(names), std::vector<T>{literal});

  // Filing again under the annotated name meets its stale name: the frame is
  // filed, the name reported.
  EXPECT_EQ(manager.insertObjFrame(literal, frame), 1);
  EXPECT_EQ(log.take(), (Ids{"InternalNameExists", "Failed2InsertObjFrame"}));
  manager.getObjFrame(found, plain);
  EXPECT_EQ(found, frame);
  // With the annotated name both the frame and its name match, so this removal clears both tables
  // and reports nothing.
  EXPECT_EQ(manager.deleteObjFrame(literal), 0);
  EXPECT_EQ(log.take(), Ids{});
  EXPECT_FALSE(manager.existFrames());
  MemoryManager::release(names);
}

// Names are filed out of order and must be listed by ascending key. An integer name takes its
// place among the object names, 105 between 101 and 110. The key goes before the second number:
// p(1, 4) precedes p(2, 2) although 4 is greater than 2.
TEST(FrameManager, NameIteratorsListIdentifiersInKeyOrder) {
  FrameManager manager(nullptr, nullptr);
  for (int key : {120, 101, 110}) manager.insertObjFrame(o(key), manager.allocateObjFrame());
  manager.insertObjFrame(i(105), manager.allocateObjFrame());
  for (int key : {3, 1, 2}) manager.insertSetFrame(s(key), manager.allocateSetFrame());
  manager.insertPredFrame(pr(9, 1), new MainMemPredFrame(1));
  manager.insertPredFrame(pr(4, 0), new MainMemPredFrame(0));
  manager.insertParamFrame(p(2, 2), new MainMemParamFrame(2));
  manager.insertParamFrame(p(1, 4), new MainMemParamFrame(4));

  Iterator* it = manager.iterateOverObjFrames(nullptr);
  EXPECT_EQ(namesOf(it), (std::vector<T>{o(101), i(105), o(110), o(120)}));
  MemoryManager::release(it);
  it = manager.iterateOverSetFrames(nullptr);
  EXPECT_EQ(namesOf(it), (std::vector<T>{s(1), s(2), s(3)}));
  MemoryManager::release(it);
  it = manager.iterateOverPredFrames(nullptr);
  EXPECT_EQ(namesOf(it), (std::vector<T>{pr(4, 0), pr(9, 1)}));
  MemoryManager::release(it);
  it = manager.iterateOverParamFrames(nullptr);
  EXPECT_EQ(namesOf(it), (std::vector<T>{p(1, 4), p(2, 2)}));
  MemoryManager::release(it);
  manager.clear();
}

// An iterator passed back to the operation that made it is returned as the same object, so it is
// released only once at the end. One of another class is answered with a different iterator of the
// right class and one report.
TEST(FrameManager, IteratorsReuseTheirOwnClassAndReplaceOthersWithAReport) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    ReportLog log;
    FrameManager manager(nullptr, nullptr);
    Iterator* it = kind.names(manager, nullptr);
    EXPECT_EQ(kind.names(manager, it), it);
    EXPECT_EQ(log.take(), Ids{});

    // An empty methods table is enough here, since the foreign iterator serves only for its class
    // and is not walked by the test.
    MainMemObjFrame::Methods methods;
    Iterator* foreign = new OFrameIterator(&methods);
    Iterator* fresh = kind.names(manager, foreign);
    EXPECT_TRUE(fresh->isA(kind.namesClass));
    EXPECT_EQ(log.take(), Ids{"GotUnknownIterator"});
    MemoryManager::release(fresh);
    MemoryManager::release(it);
  }
}

// Collects the addresses handed out in a set, where a frame given out twice would count once. One
// frame plus 10000 from the loop must give 10001 set frames, and one plus 5000 must give 5001
// object frames.
TEST(FrameManager, PoolsHandOutEveryFrameOnceAcrossBlocks) {
  FrameManager manager(nullptr, nullptr);
  std::set<MainMemSetFrame*> setFrames;
  MainMemSetFrame* firstSet = manager.allocateSetFrame();
  firstSet->insert(o(101));
  setFrames.insert(firstSet);
  for (int k = 1; k < 10001; ++k) setFrames.insert(manager.allocateSetFrame());
  EXPECT_EQ(setFrames.size(), 10001u);
  // The first frame was filled before the thousands of later allocations; its element must survive
  // them, so growing the pool may neither move nor reset frames already handed out.
  EXPECT_EQ(firstSet->appears(o(101)), 1);

  std::set<MainMemObjFrame*> objFrames;
  MainMemObjFrame* firstObj = manager.allocateObjFrame();
  firstObj->insert(o(101), o(102), MtFunc, 0);
  objFrames.insert(firstObj);
  for (int k = 1; k < 5001; ++k) objFrames.insert(manager.allocateObjFrame());
  EXPECT_EQ(objFrames.size(), 5001u);
  T value;
  EXPECT_EQ(firstObj->belongsTo(o(101), MtFunc, 0, value), 1);
  EXPECT_EQ(value, o(102));
  manager.clear();
}

// Clearing drops the filed names of all four kinds, but addresses given out earlier must not come
// back from the allocate calls. Callers may still hold such pointers, and the test itself reads
// two of them after the clear.
TEST(FrameManager, ClearEmptiesEveryTableAndNeverHandsAFrameOutAgain) {
  FrameManager manager(nullptr, nullptr);
  std::set<Frame*> handedOut;
  for (int k = 0; k < 12000; ++k) handedOut.insert(manager.allocateSetFrame());
  for (int k = 0; k < 3; ++k) handedOut.insert(manager.allocateObjFrame());
  // This frame and the object frame below are allocated after all the others of their kind, which
  // places them among the frames whose emptying is checked after the clear.
  MainMemSetFrame* set = manager.allocateSetFrame();
  set->insert(o(101));
  handedOut.insert(set);
  MainMemObjFrame* object = manager.allocateObjFrame();
  object->insert(o(101), o(102), MtFunc, 0);
  object->changeClassInfo(s(1));
  handedOut.insert(object);
  manager.insertSetFrame(s(1), set);
  manager.insertObjFrame(o(101), object);
  // Unlike set and object, this frame is not looked at again once the manager has been cleared.
  MainMemPredFrame* pred = new MainMemPredFrame(1);
  const T row[] = {o(101)};
  pred->insert(row, 1);
  manager.insertPredFrame(pr(5, 1), pred);
  manager.insertParamFrame(p(1, 2), new MainMemParamFrame(2));
  ASSERT_TRUE(manager.existFrames());

  manager.clear();
  EXPECT_FALSE(manager.existFrames());
  // Frames of the current blocks are emptied; an object frame keeps its isa information.
  EXPECT_EQ(set->size(), 0);
  EXPECT_EQ(object->size(), 0);
  EXPECT_EQ(object->getClassInfo(), s(1));
  // Starts at the old frame, so the null expected below proves that the lookup wrote its answer.
  MainMemSetFrame* found = set;
  manager.getSetFrame(found, s(1));
  EXPECT_EQ(found, nullptr);
  // The four operations share one signature, so they can be called through a member pointer; on an
  // emptied table first() must answer 0.
  for (auto iterate : {&FrameManager::iterateOverObjFrames, &FrameManager::iterateOverSetFrames,
                       &FrameManager::iterateOverPredFrames, &FrameManager::iterateOverParamFrames}) {
    Iterator* it = (manager.*iterate)(nullptr);
    EXPECT_EQ(it->first(), 0);
    MemoryManager::release(it);
  }
  EXPECT_EQ(handedOut.count(manager.allocateSetFrame()), 0u);
  EXPECT_EQ(handedOut.count(manager.allocateObjFrame()), 0u);

  // Filing works as before after a clear.
  EXPECT_EQ(manager.insertSetFrame(s(1), manager.allocateSetFrame()), 0);
  EXPECT_TRUE(manager.existFrames());
}

}  // namespace
}  // namespace tarno

namespace tarno {
namespace {

// Reads a set through the readSet overload that takes a NameSet, with scratch declared outside the
// condition so that it outlives the loop. A missing set gives an empty vector, just as a set
// without elements would, so callers that need the difference ask hasSet too.
std::vector<T> elementsOf(FrameManager& manager, const T& name) {
  NameSet scratch;
  std::vector<T> elements;
  if (const NameSet* set = manager.readSet(name, scratch))
    for (const T& x : *set) elements.push_back(x);
  return elements;
}

// A set of one element is kept without a frame; each change below starts
// from {o102} and must answer and leave the set as a framed set would.
TEST(FrameManager, ASetOfOneElementAnswersAsAFramedSetThroughEveryChange) {
  struct Case {
    const char* what;
    std::function<int(FrameManager&)> change;
    int answer;
    // The expected elements in ascending order, since they are compared as a sequence. An empty
    // list means that the set itself must be gone.
    std::vector<T> after;
  };
  // insertIntoSet answers 1 when the element is new and 0 when it was already there; replaceInSet
  // answers 1 only if the old element was in the set. deleteSetFrame follows the other convention,
  // where 0 is success.
  const Case cases[] = {
      {"the same element again", [](FrameManager& m) { return m.insertIntoSet(s(1), o(102)); }, 0, {o(102)}},
      {"a smaller second element", [](FrameManager& m) { return m.insertIntoSet(s(1), o(101)); }, 1, {o(101), o(102)}},
      {"a greater second element", [](FrameManager& m) { return m.insertIntoSet(s(1), o(103)); }, 1, {o(102), o(103)}},
      {"the element replaced", [](FrameManager& m) { return m.replaceInSet(s(1), o(102), o(105)); }, 1, {o(105)}},
      {"another element replaced", [](FrameManager& m) { return m.replaceInSet(s(1), o(104), o(105)); }, 0, {o(102)}},
      {"a frame asked for, then a second element",
       [](FrameManager& m) {
         MainMemSetFrame* frame = nullptr;
         m.getSetFrame(frame, s(1));
         EXPECT_NE(frame, nullptr);
         EXPECT_EQ(frame->size(), 1);
         // The insert must reach the frame already handed out. If the set moved to another frame,
         // the pointer from the first lookup would go on showing one element instead of two.
         const int answer = m.insertIntoSet(s(1), o(101));
         MainMemSetFrame* again = nullptr;
         m.getSetFrame(again, s(1));
         EXPECT_EQ(again, frame);
         EXPECT_EQ(frame->size(), 2);
         return answer;
       },
       1, {o(101), o(102)}},
      {"the set removed", [](FrameManager& m) { return m.deleteSetFrame(s(1)); }, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportLog log;
    // A new manager for each case keeps the changes independent, so each one starts from {o102}.
    FrameManager manager(nullptr, nullptr);
    ASSERT_EQ(manager.insertSet(s(1), o(102)), 0);
    EXPECT_EQ(c.change(manager), c.answer);
    EXPECT_EQ(elementsOf(manager, s(1)), c.after);
    EXPECT_EQ(manager.hasSet(s(1)), !c.after.empty());
    for (const T& x : c.after) EXPECT_EQ(manager.setHolds(s(1), x), 1);
    // setHolds has three answers: 1 for an element of the set, 0 for one that is not, and -1 when
    // there is no set of that name. Treating the result as a plain truth value would take a
    // missing set for a hit.
    EXPECT_EQ(manager.setHolds(s(1), o(999)), c.after.empty() ? -1 : 0);
    Iterator* names = manager.iterateOverSetFrames(nullptr);
    // A set kept without a frame must still be listed among the set names.
    EXPECT_EQ(namesOf(names), c.after.empty() ? std::vector<T>{} : std::vector<T>{s(1)});
    MemoryManager::release(names);
    EXPECT_EQ(log.take(), Ids{});
    manager.clear();
  }
}

// Sets filed by insertSet under every kind of name, a name filed twice, and
// the sets that are not there.
TEST(FrameManager, InsertSetFilesEveryNameOnceAndOtherCallsSeeNoSetWhereNoneIs) {
  ReportLog log;
  FrameManager manager(nullptr, nullptr);
  const T hashed(3, T::SetFrameName, 2);
  // Each name goes through the same steps: filed with o(7), refused with o(8), which leaves {o7},
  // then extended by o(6), which gives {o6, o7}.
  for (const T& name : {s(1), s(5000000), hashed}) {
    SCOPED_TRACE(name.asString());
    EXPECT_EQ(manager.insertSet(name, o(7)), 0);
    EXPECT_EQ(manager.insertSet(name, o(8)), 1);
    EXPECT_EQ(log.take(), (Ids{"SetFrameExists", "Failed2InsertSetFrame"}));
    EXPECT_EQ(elementsOf(manager, name), std::vector<T>{o(7)});
    EXPECT_EQ(manager.insertIntoSet(name, o(6)), 1);
    EXPECT_EQ(elementsOf(manager, name), (std::vector<T>{o(6), o(7)}));
  }
  // Inserting into a missing set answers -1 and does not create it, as hasSet confirms below.
  // These calls on a missing set also report nothing, whereas removing one with deleteSetFrame
  // does.
  EXPECT_EQ(manager.insertIntoSet(s(2), o(1)), -1);
  EXPECT_EQ(manager.replaceInSet(s(2), o(1), o(2)), 0);
  EXPECT_EQ(manager.readSet(s(2), static_cast<Iterator*>(nullptr)), nullptr);
  EXPECT_FALSE(manager.hasSet(s(2)));
  EXPECT_EQ(log.take(), Ids{});
  manager.clear();
}

// A reader of a set without a frame goes on over the elements put in while
// it reads, as a reader of a framed set does, also once the set gets a frame.
TEST(FrameManager, AReaderOfASetOfOneElementGoesOnThroughInsertsWhileReading) {
  FrameManager manager(nullptr, nullptr);
  manager.insertSet(s(1), o(102));
  manager.insertSet(s(2), o(200));
  manager.insertIntoSet(s(2), o(201));
  // A null iterator asks for a new reader; later calls pass the existing one to have it re-aimed.
  Iterator* reader = manager.readSet(s(1), static_cast<Iterator*>(nullptr));
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(reader->isA("SetIterator"));
  ASSERT_EQ(reader->first(), 1);
  EXPECT_EQ(reader->atColumn(1), o(102));
  EXPECT_EQ(manager.insertIntoSet(s(1), o(101)), 1);
  EXPECT_EQ(manager.insertIntoSet(s(1), o(104)), 1);
  // The reader stands on o(102) when o(101) and o(104) arrive. It moves on to o(104), because
  // o(101) sorts before its position and is passed over.
  ASSERT_EQ(reader->next(), 1);
  EXPECT_EQ(reader->atColumn(1), o(104));
  EXPECT_EQ(manager.insertIntoSet(s(1), o(103)), 1);
  // o(103) was inserted behind the current o(104), so this pass is over. The full read below
  // starts from the beginning and finds all four elements in order.
  EXPECT_EQ(reader->next(), 0);
  EXPECT_EQ(rowsOf(reader, 1), (std::vector<std::vector<T>>{{o(101)}, {o(102)}, {o(103)}, {o(104)}}));

  // The same reader re-aimed at a framed set, and back at a set without one.
  reader = manager.readSet(s(2), reader);
  EXPECT_EQ(rowsOf(reader, 1), (std::vector<std::vector<T>>{{o(200)}, {o(201)}}));
  manager.insertSet(s(3), o(300));
  reader = manager.readSet(s(3), reader);
  EXPECT_EQ(rowsOf(reader, 1), (std::vector<std::vector<T>>{{o(300)}}));
  // For a missing set the answer is null even when a reader is passed in, so the result has to be
  // checked before it is used.
  EXPECT_EQ(manager.readSet(s(4), reader), nullptr);
  manager.clear();
}

}  // namespace
}  // namespace tarno
