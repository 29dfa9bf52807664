// Frame printing and dumps of the whole store. The store decides what is
// written and in which order (objects by identifier, then predicates); the
// current dump formatter decides the characters. Everything goes to
// debugChannel, which a dump into a file redirects for its duration.
#include <unistd.h>

#include <iostream>

#include "language/vocabulary/SymTab.h"
#include "objectbase/DumpFormatter.h"
#include "objectbase/FrameManager.h"
#include "objectbase/MainMemOM.h"
#include "runtime/CancellableListing.h"
#include "runtime/ErrorHandler.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "runtime/OutputFile.h"

namespace tarno {

namespace {

// The order in which the slots of an object are written: data, inheritable,
// signatures, then the attribute kinds of each.
const MethodType slotOrder[] = {MtFunc,    MtSet,    MtFuncInherit, MtSetInherit, MtFuncSig,
                                MtSetSig,  MtAttr,   MtAttrInherit, MtAttrSig};

// Slots of these three kinds get the "@" in front of the method name in printOFrameSlot.
bool isAttributeArrow(MethodType arrow) { return arrow == MtAttr || arrow == MtAttrInherit || arrow == MtAttrSig; }
// MtAttrSig counts as both an attribute and a signature arrow, so a set-valued slot of that kind
// gets the "@" prefix and parentheses as well.
bool isSignatureArrow(MethodType arrow) { return arrow == MtFuncSig || arrow == MtSetSig || arrow == MtAttrSig; }

// Only builds the error; the file dump reports it at each of its three failure points: no write
// permission, no start, no clean finish.
Error cantWriteFile(const std::string& file) {
  return Error(5, 20, Error::RealError, "Cant Write file", "Can't write to " + file, "OMAccess::exportOM", "");
}

}  // namespace

// A dump on the channel is read by the user, who may cut it short.
void MainMemOM::dump(OutputMode mode) {
  // Has to live until the inner dump returns, because the printing loops further down poll
  // CancellableListing::cancelled(). The overload for files creates no such object.
  CancellableListing listing(debugChannel);
  dump(mode, "", "", "");
}

void MainMemOM::dump(OutputMode mode, const std::string& file, const std::string& document) {
  // Refuses only a file that exists and is not writable. For a path that does not exist yet the
  // first access call fails, the condition is false, and target.start below decides.
  if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) {
    CentralErrorHandler.Report(cantWriteFile(file));
    return;
  }
  // Tested before target.start, so an empty store leaves an existing file as it was, and the
  // warning appears on the channel rather than in the file.
  if (!frameManager->existFrames()) {
    debugChannel << "*** WARNING: OM is empty" << std::endl;
    return;
  }
  // The file is emptied only once it is known to be a regular file that can
  // be written; otherwise it is reported, and the channel keeps its stream.
  ChannelToFile target(debugChannel);
  if (!target.start(file)) {
    CentralErrorHandler.Report(cantWriteFile(file));
    return;
  }

  std::string idKind, id;
  if (!document.empty()) {
    // The document is looked up under its quoted form, as a string value: doc.xml is searched as
    // "doc.xml" with the quotes included.
    InternalName d = mapStrToObj("\"" + document + "\"", InternalName::StringValue);
    if (MainMemObjFrame* frame = findObjFrame(d)) {
      InternalName value;
      // A public slot takes precedence; the system slot is consulted only when there is none.
      if (frame->belongsTo(mapStrToObj("public", InternalName::FunctionSym), MtFunc, 0, value)) {
        idKind = "PUBLIC";
      } else {
        // The kind becomes SYSTEM even if the system slot is absent too. The value is then reset
        // to UndefinedObject, so makeString is skipped below and id stays empty.
        idKind = "SYSTEM";
        if (!frame->belongsTo(mapStrToObj("system", InternalName::FunctionSym), MtFunc, 0, value))
          value = InternalName::UndefinedObject;
      }
      if (value != InternalName::UndefinedObject) makeString(value, id, 1, 0);
    }
  }
  dump(mode, document, idKind, id);

  // A write error that shows only when the file is closed is reported too.
  if (!target.finish()) CentralErrorHandler.Report(cantWriteFile(file));
}

// Common end of both public dumps. It creates the formatter, installs it for the print methods,
// which reach it through the dumpFormatter member, and owns it until the end. DebugOutput needs
// none, so made stays null there.
void MainMemOM::dump(OutputMode mode, const std::string& root, const std::string& idKind, const std::string& id) {
  // Repeated here because the dump on the channel arrives without having tested for an empty
  // store.
  if (!frameManager->existFrames()) {
    debugChannel << "OM is empty" << std::endl;
    return;
  }
  DumpFormatter* made = nullptr;
  switch (mode) {
    case FLogicOutput:
      made = makeDumpFormatter(FLogicOutput, this);
      // Leaves the switch, not the method, so the cleanup below still runs; nothing is written.
      if (!made) break;
      setDumpFormatter(made);
      dumpFramewise(mode);
      break;
    case DebugOutput:
      dumpDebug();
      break;
    case XMLOutput:
      made = makeDumpFormatter(XMLOutput, this);
      if (!made) break;
      setDumpFormatter(made);
      // The prolog must precede the root element, and the frames lie inside it. A cancelled
      // listing only makes dumpFramewise return early, so endOutput still closes the root.
      made->printProlog(root, idKind, id);
      made->startOutput(root);
      dumpFramewise(mode);
      made->endOutput(root);
      break;
    default:
      break;
  }
  // Uninstalled before it is released, so that the print methods, which test dumpFormatter for
  // null, cannot reach a freed object.
  setDumpFormatter(nullptr);
  if (made) MemoryManager::release(made);
}

void MainMemOM::dumpFramewise(OutputMode) {
  auto objects = ManagedRef<Iterator>::adopt(iterateOverAllObjects(nullptr));
  // Cancellation is polled between objects here and again between slots, rows and set elements in
  // the methods called, so that a single large object can be cut short too.
  for (int more = objects->first(); more && !CancellableListing::cancelled(); more = objects->next()) {
    InternalName o = objects->atColumn(1);
    // The built-in classes of strings and numbers are the store's own.
    if (o == InternalName::StringType || o == InternalName::NumericType) continue;
    if (MainMemObjFrame* frame = findObjFrame(o)) printOFrame(o, frame);
  }

  auto predicates = ManagedRef<Iterator>::adopt(iterateOverPredFrames(nullptr));
  for (int more = predicates->first(); more && !CancellableListing::cancelled(); more = predicates->next()) {
    InternalName p = predicates->atColumn(1);
    if (MainMemPredFrame* frame = findPredFrame(p)) printPredFrame(p, frame);
    debugChannel << std::endl;
  }
}

void MainMemOM::dumpDebug() {
  // Takes over the iterator it is given. The identifier is printed before the lookup, so a name
  // without a frame still shows up, with nothing under it.
  auto listing = [](Iterator* taken, auto find) {
    auto names = ManagedRef<Iterator>::adopt(taken);
    for (int more = names->first(); more && !CancellableListing::cancelled(); more = names->next()) {
      InternalName x = names->atColumn(1);
      debugChannel << x.asString() << std::endl;
      if (Frame* frame = find(x)) frame->print(debugChannel);
      debugChannel << std::endl;
    }
  };
  listing(iterateOverAllObjects(nullptr), [this](const InternalName& x) -> Frame* { return findObjFrame(x); });
  // A set held without a frame prints as its frame would.
  auto names = ManagedRef<Iterator>::adopt(iterateOverSetFrames(nullptr));
  // One buffer serves every readSet call, so the elements returned must be printed before the next
  // call, as the loop does.
  NameSet scratch;
  for (int more = names->first(); more && !CancellableListing::cancelled(); more = names->next()) {
    InternalName x = names->atColumn(1);
    debugChannel << x.asString() << std::endl;
    if (const NameSet* elements = frameManager->readSet(x, scratch)) MainMemSetFrame::print(*elements, debugChannel);
    debugChannel << std::endl;
  }
  listing(iterateOverParamFrames(nullptr), [this](const InternalName& x) -> Frame* { return findParamFrame(x); });
  listing(iterateOverPredFrames(nullptr), [this](const InternalName& x) -> Frame* { return findPredFrame(x); });
}

// Returns 0 only if no such set exists, and 1 even when no formatter is installed. Elements are
// numbered from 1, so a set of three passes 1, 2 and 3 to the formatter.
int MainMemOM::printSFrame(OutputChannel&, std::string& method, std::string& params, const InternalName& setName) {
  if (!frameManager->hasSet(setName)) return 0;
  if (!dumpFormatter) return 1;
  // The setIterator member is handed back in and replaced by the result. printOFrame uses the same
  // member, so its class loops must be over before a slot is printed.
  setIterator = getSetIterator(setName, setIterator);
  int i = 0;
  for (int more = setIterator->first(); more && !CancellableListing::cancelled(); more = setIterator->next())
    dumpFormatter->outputElementOfResultSet(method, params, setIterator->atColumn(1), ++i);
  return 1;
}

void MainMemOM::printOFrame(const InternalName& object, MainMemObjFrame* frame) {
  if (!dumpFormatter || !frame) return;
  // The result is tested because an object need not have a superclass set; the same holds for the
  // classes below.
  if ((setIterator = getSetIterator(frame->getSuperClassInfo(), setIterator))) {
    for (int more = setIterator->first(); more; more = setIterator->next())
      dumpFormatter->printSubclass(object, setIterator->atColumn(1));
  }
  // The element class of the object (XML names its element after it) is its
  // last class.
  InternalName elementClass = InternalName::ObjectType;
  if ((setIterator = getSetIterator(frame->getClassInfo(), setIterator))) {
    // ObjectType stands only for an object without a class set. With classes a and b, each round
    // overwrites the last and b remains; an empty set leaves UndefinedObject.
    elementClass = InternalName::UndefinedObject;
    for (int more = setIterator->first(); more; more = setIterator->next()) {
      elementClass = setIterator->atColumn(1);
      dumpFormatter->printIsa(object, elementClass);
    }
  }

  // The object is opened only at its first slot, so one without slots gets just its class lines
  // and the empty line. Later slots are preceded by a separator: three slots, two separators.
  bool written = false;
  Iterator* slots = nullptr;
  for (MethodType arrow : slotOrder) {
    // The iterator passes from one arrow kind to the next and is released once after the loop. It
    // is local because printOFrameSlot moves the shared set and parameter iterators during this
    // walk.
    slots = frame->getIterator(arrow, slots);
    for (int more = slots->first(); more && !CancellableListing::cancelled(); more = slots->next()) {
      if (!written) {
        dumpFormatter->startObject(object, elementClass);
        dumpFormatter->startObjectBody();
        written = true;
      } else {
        dumpFormatter->printPropertySeparator();
      }
      printOFrameSlot(slots->atColumn(1), slots->atColumn(2), debugChannel, arrow);
    }
  }
  if (slots) MemoryManager::release(slots);
  // Reached after a cancelled walk too, so an object that was opened is also closed.
  if (written) dumpFormatter->finishObject(object, elementClass);
  dumpFormatter->emptyline();
}

void MainMemOM::printOFrameSlot(const InternalName& method, const InternalName& value, OutputChannel& channel,
                                MethodType arrow) {
  if (!dumpFormatter) return;
  // The prefix goes in first because makeString appends to the text it is given.
  std::string methodText = isAttributeArrow(arrow) ? "@" : "";
  makeString(method, methodText, 1, 0);

  // The value part: a set between brackets (parentheses for signatures), or
  // a single value.
  auto writeValue = [&](std::string& rest, const InternalName& v) {
    if (v.getType() == InternalName::SetFrameName) {
      const bool signature = isSignatureArrow(arrow);
      dumpFormatter->openSetSlot(methodText, rest, signature ? "(" : "{");
      printSFrame(channel, methodText, rest, v);
      dumpFormatter->closeBracket(signature ? ")" : "}");
    } else {
      dumpFormatter->outputScalarSlot(methodText, rest, v);
    }
  };

  if (value.getType() != InternalName::ParamFrameName) {
    std::string rest = dumpFormatter->printArrow(arrow);
    writeValue(rest, value);
    return;
  }
  // A method with arguments: one slot per argument row, the result last.
  MainMemParamFrame* params = findParamFrame(value);
  if (!params) return;
  paramIterator = params->getIterator(paramIterator);
  // The width includes the result column: with width 3, columns 1 and 2 are arguments and column 3
  // is the result.
  const int width = paramIterator->width();
  for (int more = paramIterator->first(); more && !CancellableListing::cancelled();) {
    std::string rest = dumpFormatter->startParams();
    for (int i = 1; i < width; ++i) rest += dumpFormatter->addParam(i, paramIterator->atColumn(i));
    rest += dumpFormatter->closeParam();
    rest += dumpFormatter->printArrow(arrow);
    writeValue(rest, paramIterator->atColumn(width));
    // Advancing before the separator is written puts it between rows only: two rows, one
    // separator.
    more = paramIterator->next();
    if (more) dumpFormatter->printPropertySeparator();
  }
}

// Writes each tuple as a fact of its own: two rows of width 2 give two start/close pairs with one
// comma in each.
void MainMemOM::printPredFrame(const InternalName& predicate, MainMemPredFrame* frame) {
  if (!dumpFormatter || !frame) return;
  std::string name;
  makeString(predicate, name, 1, 0);
  tupleIterator = frame->getIterator(tupleIterator);
  const int width = tupleIterator->width();
  bool any = false;
  for (int more = tupleIterator->first(); more && !CancellableListing::cancelled(); more = tupleIterator->next()) {
    any = true;
    dumpFormatter->startPredFrame(name);
    for (int i = 1; i <= width; ++i) {
      if (i > 1) dumpFormatter->theComma();
      dumpFormatter->thePredFrame(tupleIterator->atColumn(i), "", i);
    }
    dumpFormatter->closePredFrame();
  }
  // A fact without arguments holds by its frame alone.
  if (!any && predicate.getArity() == 0) dumpFormatter->noArgPred(name);
}

// Prints one slot of the host without opening the object around it. Nothing appears unless a
// formatter is installed, hence throughFormatter for callers outside a dump.
void MainMemOM::outputMethodResults(const InternalName& host, const InternalName& method, MethodType type,
                                    int arity) {
  MainMemObjFrame* frame = findObjFrame(host);
  if (!frame) return;
  InternalName value = InternalName::UndefinedObject;
  frame->belongsTo(method, type, arity, value);
  printOFrameSlot(method, value, debugChannel, type);
}

// An installed formatter is used and left in place. Otherwise an F-Logic one is set up for this
// call only, and dumpFormatter is null again afterwards, as it was on entry.
void MainMemOM::throughFormatter(const std::function<void()>& print) {
  if (dumpFormatter) {
    print();
    return;
  }
  DumpFormatter* formatter = makeDumpFormatter(FLogicOutput, this);
  setDumpFormatter(formatter);
  print();
  setDumpFormatter(nullptr);
  MemoryManager::release(formatter);
}

// The sign of arity selects the kind: 2 looks for the predicate of that name with two arguments,
// -1 for an object.
FLSysObject* MainMemOM::showFrame(std::string name, int arity) {
  CancellableListing listing(debugChannel);
  if (arity >= 0) {
    FSymbol p = symbolTable->getFSymbol(name, InternalName::PredicateSym, arity);
    if (MainMemPredFrame* frame = findPredFrame(p)) {
      throughFormatter([&] {
        printPredFrame(p, frame);
        debugChannel << std::endl;
      });
    } else {
      debugChannel << "There is no predicate frame corresponding to predicate symbol " << name << " and arity "
                   << arity << std::endl;
    }
    return this;
  }
  InternalName x;
  // The frame is null both when the name is unknown and when its object has no frame; one message
  // covers both.
  MainMemObjFrame* frame = getObjectOrPred(name, x, -1) ? findObjFrame(x) : nullptr;
  if (frame)
    throughFormatter([&] { printOFrame(x, frame); });
  else
    debugChannel << "There is no object frame corresponding to " << name << std::endl;
  return this;
}

void MainMemOM::showEquiv(std::string) { std::cout << "MainMemOM::showEquiv not implemented yet"; }

}  // namespace tarno
