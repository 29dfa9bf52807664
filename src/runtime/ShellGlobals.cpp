// Storage and the fixed construction order of the shell's static objects.
// Each lives in a slot that static initialisation leaves untouched; the first
// ShellGlobalsInit to run builds them all in order, the last one to finish
// destroys them in reverse order.
#include "runtime/ShellGlobals.h"

#include <new>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysBoolean.h"
#include "runtime/FLSysObject.h"
#include "runtime/OutputChannel.h"
#include "runtime/StatisticHandler.h"
#include "runtime/Timer.h"

namespace tarno {

namespace {

// Raw room for one object; constructing the slot constructs nothing.
template <class T>
union Slot {
  // Makes the placeholder char the active member, so a slot can be initialised at compile time
  // without running a constructor of T.
  constexpr Slot() : empty() {}
  // Must be written out, because a union whose member has a non-trivial destructor gets no usable
  // one by default. It leaves the object alone; ending its life is the task of destroy.
  ~Slot() {}
  char empty;
  T object;
};

// With constinit the compiler rejects a slot that would need initialising at run time. A run-time
// initialiser could otherwise run after the first ShellGlobalsInit and overwrite objects already
// built.
constinit Slot<Error> okSlot;
constinit Slot<Error> nullObjectSlot;
constinit Slot<Error> outOfMemorySlot;
constinit Slot<Error> wrongArgumentSlot;
constinit Slot<Error> wrongNumberOfArgumentsSlot;
constinit Slot<Error> cannotOpenFileSlot;
constinit Slot<Error> noInterpreterFoundSlot;
constinit Slot<FLSysBoolean> trueSlot;
constinit Slot<FLSysBoolean> falseSlot;
constinit Slot<OutputChannel> answerSlot;
constinit Slot<OutputChannel> errorSlot;
constinit Slot<OutputChannel> debugSlot;
constinit Slot<OutputChannel> helpSlot;
constinit Slot<OutputChannel> statisticSlot;
constinit Slot<OutputChannel> systemSlot;
constinit Slot<ErrorHandler> handlerSlot;
constinit Slot<Timer> timerSlot;
constinit Slot<StatisticHandler> statisticHandlerSlot;

// Number of live ShellGlobalsInit objects. It is constant-initialised, so it is already 0 when the
// first static constructor runs.
int initCount = 0;

// The global placement form is named explicitly, so an operator new of the class itself is
// bypassed and the object is built inside its slot.
template <class T, class... Args>
void build(Slot<T>& slot, Args&&... args) {
  ::new (static_cast<void*>(&slot.object)) T(std::forward<Args>(args)...);
}

// Ends the object's life but frees no memory, as the slot is static storage. It must be called
// once for each build.
template <class T>
void destroy(Slot<T>& slot) {
  slot.object.~T();
}

}  // namespace

// The address of a slot's member is known before the object exists, so these references are bound
// at compile time. They may be used from other static initialisers, but what they refer to is
// usable only between the first ShellGlobalsInit and the last destructor.
constinit const Error& Error::OK = okSlot.object;
constinit const Error& FLSysObject::NullObject = nullObjectSlot.object;
constinit const Error& FLSysObject::OutOfMemory = outOfMemorySlot.object;
constinit const Error& FLSysObject::WrongArgument = wrongArgumentSlot.object;
constinit const Error& FLSysObject::WrongNumberOfArguments = wrongNumberOfArgumentsSlot.object;
constinit const Error& FLSysObject::CannotOpenFile = cannotOpenFileSlot.object;
constinit const Error& FLSysObject::NoInterpreterFound = noInterpreterFoundSlot.object;
constinit FLSysBoolean& FLSysBoolean::fLSysTrue = trueSlot.object;
constinit FLSysBoolean& FLSysBoolean::fLSysFalse = falseSlot.object;
constinit OutputChannel& answerChannel = answerSlot.object;
constinit OutputChannel& errorChannel = errorSlot.object;
constinit OutputChannel& debugChannel = debugSlot.object;
constinit OutputChannel& helpChannel = helpSlot.object;
constinit OutputChannel& statisticChannel = statisticSlot.object;
constinit OutputChannel& systemChannel = systemSlot.object;
constinit ErrorHandler& CentralErrorHandler = handlerSlot.object;
// A pointer, not a reference, so it can be aimed at another handler later; it starts at the same
// object as CentralErrorHandler.
constinit ErrorHandler* ErrorHandler::Leda_Target = &handlerSlot.object;
constinit Timer& CentralTimer = timerSlot.object;
constinit StatisticHandler& CentralStatistic = statisticHandlerSlot.object;

// The old count decides: of three instances, the first sees 0 and builds, while the others see 1
// and 2 and are merely counted. The count has no lock, so instances must not be created
// concurrently.
ShellGlobalsInit::ShellGlobalsInit() {
  if (initCount++ != 0) return;
  build(okSlot, 0, 0, Error::NoError, "OK", "no error occurred", "class Error", "Never Mind.");
  build(nullObjectSlot, 11, 2005, Error::RealError, "NullObject", "An undefined user interface object was used. \n ",
        "FLSysObject::...", "This is a serious internal error.");
  build(outOfMemorySlot, 11, 2009, Error::RealError, "OutOfMemory", "Memory allocation failed.",
        "A 'new' in an FLSysObject (or derived) .", "'New' returned NULL.");
  build(wrongArgumentSlot, 11, 2010, Error::RealError, "WrongArgument", "A method was called with an invalid argument.",
        "FLSysObject::...", "");
  build(wrongNumberOfArgumentsSlot, 11, 2011, Error::RealError, "WrongNumberOfArguments",
        "A method was called with a wrong number of arguments.", "FLSysObject::...", "");
  build(cannotOpenFileSlot, 11, 2015, Error::RealError, "CannotOpenFile", "No such file or directory.",
        "FLSysObject::..., FParser::...", "File does not exist or user has no permission.");
  build(noInterpreterFoundSlot, 11, 2018, Error::RealError, "NoInterpreterFound", "There is no interpreter found.",
        "FLSysObject::..., Block::...", "E.g. Blocks need Interpreters...");
  build(trueSlot, 1);
  build(falseSlot, 0);
  // The channels start without streams, so text written to them is dropped until setStream binds
  // one.
  build(answerSlot);
  build(errorSlot);
  build(debugSlot);
  build(helpSlot);
  build(statisticSlot);
  build(systemSlot);
  build(handlerSlot);
  build(timerSlot);
  build(statisticHandlerSlot);
}

// Counts down before testing: with three instances the count goes to 2, 1 and 0, and the last one
// destroys. A new global needs a build line above and a destroy line at the mirrored place here.
ShellGlobalsInit::~ShellGlobalsInit() {
  if (--initCount != 0) return;
  destroy(statisticHandlerSlot);
  destroy(timerSlot);
  destroy(handlerSlot);
  // Destroying a channel flushes its current stream and releases the streams it holds. The
  // booleans and errors were built earlier, so they still exist while that happens.
  destroy(systemSlot);
  destroy(statisticSlot);
  destroy(helpSlot);
  destroy(debugSlot);
  destroy(errorSlot);
  destroy(answerSlot);
  destroy(falseSlot);
  destroy(trueSlot);
  destroy(noInterpreterFoundSlot);
  destroy(cannotOpenFileSlot);
  destroy(wrongNumberOfArgumentsSlot);
  destroy(wrongArgumentSlot);
  destroy(outOfMemorySlot);
  destroy(nullObjectSlot);
  destroy(okSlot);
}

}  // namespace tarno
