// The isa closure over stored membership and subclass facts, and the check
// of data facts against signatures. The store keeps direct facts only, so
// every question about the closure walks the superclass sets from the start;
// walks remember what they have seen and so end on cyclic hierarchies.
#include <string>

#include "objectbase/FrameManager.h"
#include "objectbase/MainMemOM.h"
#include "objectbase/MainMemObjFrame.h"
#include "objectbase/MainMemParamFrame.h"
#include "objectbase/MainMemSetFrame.h"
#include "runtime/ErrorHandler.h"
#include "runtime/ManagedRef.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

bool isString(const InternalName& x) { return x.getType() == InternalName::StringValue; }
bool isNumber(const InternalName& x) {
  return x.getType() == InternalName::IntegerValue || x.getType() == InternalName::FloatValue;
}

// The method arguments of a stored value: a parameter identifier counts its
// result column as well.
int argumentCount(const InternalName& value) {
  // An identifier of arity 3 stands for 2 arguments and a result. A direct value or a set name
  // belongs to a method without arguments and gives 0.
  return value.getType() == InternalName::ParamFrameName ? value.getArity() - 1 : 0;
}

// Renders one method slot of an object as F-Logic text in memory, the way the
// F-Logic dump writes it. The type check installs no dump formatter (and must
// not write on debugChannel), so it renders its messages through this one.
class SlotTextFormatter {
 public:
  explicit SlotTextFormatter(MainMemOM& om) : om(om) {}

  std::string slot(const InternalName& method, const InternalName& value, MethodType arrow) {
    std::string methodText;
    if (arrow == MtAttr || arrow == MtAttrInherit || arrow == MtAttrSig) methodText = "@";
    om.makeString(method, methodText, 0, 0);
    // A method name that itself contains a dot or an exclamation mark is put in parentheses, so
    // that it reads as one unit in front of the arrow.
    if (methodText.find_first_of(".!") != std::string::npos) methodText = "(" + methodText + ")";

    std::string text;
    if (value.getType() != InternalName::ParamFrameName) {
      valuePart(text, methodText, dumpedArrow(arrow), value, arrow);
      return text;
    }
    ParameterFrame* params = om.getParameterFrame(value);
    if (!params) return text;
    auto rows = ManagedRef<Iterator>::adopt(params->getIterator(nullptr));
    int width = rows->width();
    bool firstRow = true;
    // Each row becomes a full entry with the method name repeated. Columns count from 1 and the
    // last holds the result: with a width of 3, columns 1 and 2 go into the argument list and
    // column 3 behind the arrow.
    for (int more = rows->first(); more; more = rows->next()) {
      if (!firstRow) text += ";\n  ";
      firstRow = false;
      std::string rest = "@(";
      for (int i = 1; i < width; ++i) {
        if (i > 1) rest += ",";
        om.makeString(rows->atColumn(i), rest, 0, 0);
      }
      rest += ")";
      rest += dumpedArrow(arrow);
      valuePart(text, methodText, rest, rows->atColumn(width), arrow);
    }
    return text;
  }

 private:
  void valuePart(std::string& text, const std::string& methodText, const std::string& rest, const InternalName& v,
                 MethodType arrow) {
    text += methodText;
    text += rest;
    if (v.getType() != InternalName::SetFrameName) {
      om.makeString(v, text, 0, 0);
      return;
    }
    // Sets of classes in a signature are written in parentheses, sets of data values in braces.
    bool signature = arrow == MtFuncSig || arrow == MtSetSig || arrow == MtAttrSig;
    text += signature ? "(" : "{";
    if (auto elements = ManagedRef<Iterator>::adopt(om.getSetIterator(v, nullptr))) {
      int i = 0;
      for (int more = elements->first(); more; more = elements->next()) {
        if (++i > 1) text += ",\n    ";
        om.makeString(elements->atColumn(1), text, 0, 0);
      }
    }
    text += signature ? ")" : "}";
  }

  MainMemOM& om;
};

// Frees the pairs of a failure list and empties it.
void dropFailures(leda_list<InternalName*>& failures) {
  // The list also holds null entries, which separate parameter rows. They need no test here, as
  // delete[] on a null pointer does nothing.
  for (InternalName* pair : failures) delete[] pair;
  failures.clear();
}

// The pair belongs to the list from here on, and dropFailures frees it. Entry 0 is the offending
// value, entry 1 the class it does not belong to.
void appendFailure(leda_list<InternalName*>& failures, const InternalName& value, const InternalName& cls) {
  InternalName* pair = new InternalName[2];
  pair[0] = value;
  pair[1] = cls;
  failures.append(pair);
}

}  // namespace

// ---------------------------------------------------------------------------
// The closure

int MainMemOM::isarelation(const InternalName& x, const InternalName& c, InheritanceType kind) {
  // The built-in classes are decided by the type of the name, without any stored fact, so this
  // must come before the frame lookup, which would answer 0 for a literal that has no frame.
  if (kind == InhMember) {
    if ((c == InternalName::LiteralType || c == InternalName::StringType) && isString(x)) return 1;
    if ((c == InternalName::LiteralType || c == InternalName::NumericType) && isNumber(x)) return 1;
    if (c == InternalName::ObjectType && !isString(x) && !isNumber(x)) return 1;
  }
  // Subclass is reflexive, membership and parent are not. The type check relies on this when a
  // class declares both the signature and the inheritable value.
  if (kind == InhSubclass && x == c) return 1;

  set<InternalName> work;
  if (isString(x)) work.insert(InternalName::StringType);
  if (isNumber(x)) work.insert(InternalName::NumericType);

  MainMemObjFrame* frame = findObjFrame(x);
  if (!frame) return 0;
  InternalName first;
  switch (kind) {
    case InhMember: first = frame->getClassInfo(); break;
    case InhSubclass: first = frame->getSuperClassInfo(); break;
    case InhParent: first = frame->getParentInfo(); break;
    default: return 0;
  }

  set<InternalName> dropped;
  // Looks c up in the set frame `setName`, queueing its unseen elements;
  // -1 when there is no such set frame.
  auto step = [&](const InternalName& setName) -> int {
    // Asking the set for c first settles a direct hit without iterating. A 0 means the set exists
    // but lacks c, and only then are its elements worth queueing.
    if (const int holds = frameManager->setHolds(setName, c); holds != 0) return holds;
    // This iterator is a member, reused from call to call and shared with giveSuperclasses. All
    // elements are therefore copied into the work set before another set is opened on it.
    setIterator = getSetIterator(setName, setIterator);
    for (int more = setIterator ? setIterator->first() : 0; more; more = setIterator->next()) {
      InternalName y = setIterator->atColumn(1);
      if (!dropped.member(y)) work.insert(y);
    }
    return 0;
  };

  int found = step(first);
  if (found != 0) return found == 1 ? 1 : 0;
  while (!work.empty()) {
    InternalName y = work.choose();
    work.del(y);
    // Marked before its superclasses are read, so that a class listed above itself is not queued
    // again.
    dropped.insert(y);
    MainMemObjFrame* yFrame = findObjFrame(y);
    if (yFrame && step(yFrame->getSuperClassInfo()) == 1) return 1;
  }
  return 0;
}

// Collects all classes above x; x itself is among them only if the hierarchy leads back to it. The
// result set doubles as the list of visited classes, so it should be empty on entry: a class
// already in it is not queued when met above another.
void MainMemOM::giveSuperclasses(const InternalName& x, set<InternalName>& result) {
  MainMemObjFrame* frame = findObjFrame(x);
  if (!frame) return;
  setIterator = getSetIterator(frame->getSuperClassInfo(), setIterator);
  if (!setIterator) return;
  set<InternalName> work;
  for (int more = setIterator->first(); more; more = setIterator->next()) work.insert(setIterator->atColumn(1));
  while (!work.empty()) {
    InternalName y = work.choose();
    if (MainMemObjFrame* yFrame = findObjFrame(y)) {
      // Assigned back even when null, so the next call is offered either a live iterator to reuse
      // or none.
      if ((setIterator = getSetIterator(yFrame->getSuperClassInfo(), setIterator))) {
        for (int more = setIterator->first(); more; more = setIterator->next()) {
          InternalName z = setIterator->atColumn(1);
          if (!result.member(z)) work.insert(z);
        }
      }
    }
    result.insert(y);
    // Removed after the scan, not before: a class that is its own superclass would have been
    // queued again by the loop above, and this takes it out.
    work.del(y);
  }
}

// Mirrors giveSuperclasses over the inverse table that addIsaInfo maintains, so it needs no object
// frames and no iterator. With a under b and b under c, asking for c yields b and then a.
void MainMemOM::giveSubclasses(const InternalName& c, set<InternalName>& result) {
  auto direct = [this](const InternalName& y) -> NameSet* {
    NameSet* const* filed = SuperClassToClassTable.lookup(y);
    return filed ? *filed : nullptr;
  };
  NameSet* start = direct(c);
  if (!start) return;
  set<InternalName> work;
  for (const InternalName& y : *start) work.insert(y);
  while (!work.empty()) {
    InternalName y = work.choose();
    if (NameSet* subs = direct(y))
      for (const InternalName& z : *subs)
        if (!result.member(z)) work.insert(z);
    result.insert(y);
    work.del(y);
  }
}

// ---------------------------------------------------------------------------
// The type check

void MainMemOM::typeCheck() {
  // Pairs each data arrow with the signature arrow it must meet and the relation that ties the
  // host to the declaring class. Inheritable values sit on classes, so there the host must be a
  // subclass rather than a member. The last column selects the message used when no declaring
  // class is related.
  static const struct {
    MethodType data;
    MethodType signature;
    InheritanceType relation;
    int unrelatedKind;
  } arrows[] = {
      {MtFunc, MtFuncSig, InhMember, 2},
      {MtSet, MtSetSig, InhMember, 2},
      {MtFuncInherit, MtFuncSig, InhSubclass, 3},
      {MtSetInherit, MtSetSig, InhSubclass, 3},
  };
  bool clean = true;
  leda_list<InternalName*> failures;
  set<int> combinations;
  Iterator* objects = iterateOverAllObjects(nullptr);
  Iterator* slots = nullptr;
  for (int moreObjects = objects->first(); moreObjects; moreObjects = objects->next()) {
    InternalName o = objects->atColumn(1);
    MainMemObjFrame* frame = findObjFrame(o);
    if (!frame) continue;
    for (const auto& arrow : arrows) {
      slots = frame->getIterator(arrow.data, slots);
      for (int more = slots->first(); more; more = slots->next()) {
        InternalName m = slots->atColumn(1);
        InternalName v = slots->atColumn(2);
        int n = argumentCount(v);
        // The index is asked with the signature type, not the data type, and with the argument
        // count read from the stored value. A signature for another number of arguments therefore
        // does not count as a declaration.
        auto declared = MethodsTable.lookup(MethodKey(arrow.signature, n, m));
        if (!declared) {
          errormessage(failures, combinations, o, slots, arrow.data, 1);
          clean = false;
          continue;
        }
        bool related = false;
        // The walk does not stop at the first related class: the value must fit the signature of
        // each one, and every class it fails gets its own report.
        for (const InternalName& k : *MethodsTable.inf(declared)) {
          if (!isarelation(o, k, arrow.relation)) continue;
          related = true;
          MainMemObjFrame* classFrame = findObjFrame(k);
          InternalName s;
          if (!classFrame || !classFrame->belongsTo(m, arrow.signature, n, s)) continue;
          int fits = n > 0 ? covered(failures, combinations, v, s, nullptr, nullptr, nullptr, nullptr)
                           : covered(failures, v, s, nullptr, nullptr);
          if (!fits) {
            errormessage(failures, combinations, o, slots, arrow.data, 0);
            clean = false;
          }
          // A successful check with arguments leaves its null separators in the list as well. They
          // must go before the next class, or its row numbers would start too high.
          dropFailures(failures);
          combinations.clear();
        }
        if (!related) {
          errormessage(failures, combinations, o, slots, arrow.data, arrow.unrelatedKind);
          clean = false;
        }
      }
    }
  }
  // Still null if no object had a frame.
  if (slots) MemoryManager::release(slots);
  MemoryManager::release(objects);
  if (clean) answerChannel << "No violation of typing conditions found" << std::endl;
}

// Compares one result with one signature entry. Several classes in a signature are a conjunction:
// the value must be a member of each of them. Pairings other than the three handled here answer 0
// without a failure pair.
int MainMemOM::covered(leda_list<InternalName*>& failures, InternalName& value, InternalName& signature,
                       Iterator* it1, Iterator* it2) {
  const bool valueIsObject = value.representsObject();
  const bool valueIsSet = value.getType() == InternalName::SetFrameName;
  const bool signatureIsSet = signature.getType() == InternalName::SetFrameName;
  if (valueIsObject && signature.representsObject()) {
    if (isarelation(value, signature, InhMember)) return 1;
    appendFailure(failures, value, signature);
    return 0;
  }
  // The iterators offered by the caller are reused, and the ones this check
  // ends up with released: they are its own from here on.
  int answer = 0;
  if (valueIsObject && signatureIsSet) {
    it1 = getSetIterator(signature, it1);
    if (it1) {
      answer = 1;
      for (int more = it1->first(); more; more = it1->next()) {
        InternalName k = it1->atColumn(1);
        if (!isarelation(value, k, InhMember)) {
          appendFailure(failures, value, k);
          answer = 0;
        }
      }
    }
  } else if (valueIsSet && signatureIsSet && frameManager->hasSet(value) && frameManager->hasSet(signature)) {
    it1 = getSetIterator(value, it1);
    // Starts as covered, so an empty set of values fits any signature. Otherwise each element is
    // tested against each class: two elements and two classes make four tests, and every miss is
    // noted.
    answer = 1;
    for (int more = it1->first(); more; more = it1->next()) {
      InternalName e = it1->atColumn(1);
      it2 = getSetIterator(signature, it2);
      for (int moreK = it2->first(); moreK; moreK = it2->next()) {
        InternalName k = it2->atColumn(1);
        if (!isarelation(e, k, InhMember)) {
          appendFailure(failures, e, k);
          answer = 0;
        }
      }
    }
  }
  for (Iterator* it : {it1, it2})
    if (it) MemoryManager::release(it);
  return answer;
}

// Checks a parameter frame row by row. A signature row applies when each argument is a member of
// the class in the same column, and then the result must be covered by that row's result. Every
// data row needs at least one applicable signature row.
int MainMemOM::covered(leda_list<InternalName*>& failures, set<int>& combinations, InternalName& value,
                       InternalName& signature, Iterator* it1, Iterator* it2, Iterator* it3, Iterator* it4) {
  MainMemParamFrame* data = findParamFrame(value);
  MainMemParamFrame* signatures = findParamFrame(signature);
  // Captures the iterators by reference, so it releases whatever they point to at the time of the
  // call, not what the caller passed in.
  auto releaseAll = [&]() {
    for (Iterator* it : {it1, it2, it3, it4})
      if (it) MemoryManager::release(it);
  };
  if (value.getArity() != signature.getArity() || !data || !signatures) {
    releaseAll();
    return 0;
  }
  const int width = value.getArity();
  // One separator goes before the first row and one after each row, so the number of nulls passed
  // equals the row number. A pair from row 2 comes after two of them, which is how errormessage
  // names the combination.
  failures.append(nullptr);
  bool failed = false;
  int number = 0;
  it1 = data->getIterator(it1);
  for (int more = it1->first(); more; more = it1->next()) {
    ++number;
    bool matched = false;
    it2 = signatures->getIterator(it2);
    for (int moreSig = it2->first(); moreSig; moreSig = it2->next()) {
      bool fits = true;
      // Stops at the first argument that does not fit; the last column is the result and is left
      // to the nested check.
      for (int i = 1; i < width && fits; ++i) fits = isarelation(it1->atColumn(i), it2->atColumn(i), InhMember);
      if (!fits) continue;
      matched = true;
      InternalName r = it1->atColumn(width);
      InternalName rs = it2->atColumn(width);
      // The nested check gets iterators of its own; it3 and it4 are offered to it.
      if (!covered(failures, r, rs, it3, it4)) failed = true;
      // Cleared because the nested check owned them; otherwise releaseAll would release them a
      // second time.
      it3 = it4 = nullptr;
    }
    if (!matched) {
      // Rows whose arguments match no signature are noted by number, apart from the value and
      // class pairs. The numbering starts at 1, as with the separators.
      combinations.insert(number);
      failed = true;
    }
    failures.append(nullptr);
  }
  releaseAll();
  return failed ? 0 : 1;
}

// Builds the whole message and then reports it once. Kind 0 lists the collected failures and
// empties both collections, 1 means no signature anywhere, and 2 and 3 mean that no declaring
// class is related to the host by membership or by subclass.
void MainMemOM::errormessage(leda_list<InternalName*>& failures, set<int>& combinations, InternalName& host,
                             Iterator* slot, MethodType arrow, int kind) {
  const InternalName method = slot->atColumn(1);
  std::string text = "Violation of typing conditions found in : \n";
  makeString(host, text, 0, 0);
  text += " [";
  text += SlotTextFormatter(*this).slot(method, slot->atColumn(2), arrow);
  text += "]. \n";
  switch (kind) {
    case 0: {
      // Counts the separators passed so far. A method without arguments has none, so q stays 0 and
      // the mention of a parameter combination is left out.
      int q = 0;
      for (InternalName* pair : failures) {
        if (!pair) {
          ++q;
          continue;
        }
        text += "result ";
        makeString(pair[0], text, 0, 0);
        if (q > 0) text += " of " + std::to_string(q) + ". parameter combination";
        text += " is not a member of class ";
        makeString(pair[1], text, 0, 0);
        text += "\n";
      }
      dropFailures(failures);
      if (!combinations.empty()) {
        for (int c : combinations)
          text += "method argument(s) in " + std::to_string(c) + ". parameter combination doesn't hold class" +
                  " membership \n";
        text += "\n";
        combinations.clear();
      }
      break;
    }
    case 1:
      text += "there is no signature at all for method ";
      makeString(method, text, 0, 0);
      break;
    case 2:
    case 3:
      makeString(host, text, 0, 0);
      text += kind == 2 ? " is not a member of a class " : " is not a subclass of a class ";
      text += "which provides signature for method ";
      makeString(method, text, 0, 0);
      break;
    default: break;
  }
  CentralErrorHandler.Report(
      Error(5, 41, Error::RealError, "Type Violation", text, "MainMemOM::errormessage", ""));
}

}  // namespace tarno
