// The generic shell commands every system object answers, the typed
// argument checks, and the records of the standard errors.
#include "runtime/FLSysObject.h"

#include "runtime/ErrorHandler.h"
#include "runtime/FLSysBoolean.h"
#include "runtime/FLSysString.h"
#include "runtime/HelpPage.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// The item after `position`, or the first one when `position` is null.
ArgItem nextArgument(ArgList* arguments, ArgItem position) {
  // A null list ends here with a null position, which checkParam then reports as a wrong number of
  // arguments.
  if (!arguments) return nullptr;
  return position ? arguments->succ(position) : arguments->first();
}

}  // namespace

FLSysObject::~FLSysObject() = default;

// Takes a reference for the answer before handing out `this`. Without the lock, the caller's
// release of the answer would use up a reference that belongs to another holder of the object.
FLSysObject* FLSysObject::lockedSelf() {
  MemoryManager::lock(this);
  return this;
}

FLSysObject* FLSysObject::methodCall(const std::string& name, ArgList* arguments) {
  if (name == "isOk") {
    if (checkParams(arguments, nullptr)) return FLSysBoolean::make(isOk());
  } else if (name == "print" || name == "display") {
    // With no argument the output goes to systemChannel; otherwise the list must hold exactly one
    // OutputChannel, and a failed check answers null before anything is printed.
    OutputChannel* target = &systemChannel;
    if (!noArguments(arguments)) {
      FLSysObject* channel = nullptr;
      if (!checkParams(arguments, "OutputChannel", channel, nullptr)) return nullptr;
      // The cast relies on checkParams having answered 1, which means that channel is non-null and
      // its isA accepted "OutputChannel".
      target = static_cast<OutputChannel*>(channel);
    }
    if (name == "print")
      print(*target);
    else
      display(*target);
    return lockedSelf();
  } else if (name == "isA") {
    FLSysObject* className = nullptr;
    // isA is virtual, so the receiver's own class chain decides: an FLSysString that inherits this
    // command answers 1 for "FLSysString" as well as for "FLSysObject".
    if (checkParams(arguments, "FLSysString", className, nullptr))
      return FLSysBoolean::make(isA(static_cast<FLSysString*>(className)->giveString()));
  } else if (name == "help") {
    if (noArguments(arguments)) {
      writeHelpTitle(helpChannel, "FLSysObject");
      helpChannel << "This object has only the standard methods : \n";
      writeHelpEntries(helpChannel, standardHelpEntries);
      helpChannel << "\n\n";
      return lockedSelf();
    }
  }
  // Names that no branch took arrive here, and so does help with arguments, since its branch
  // returns only for an empty list. The null answer tells the caller that an error was reported.
  CentralErrorHandler.Report(UnknownMethod(name));
  return nullptr;
}

// No attribute exists at this level, so the value is neither stored nor released. Assigning to "x"
// reports "Unknown method : assignment to x".
void FLSysObject::setAttribute(const std::string& name, FLSysObject*) {
  CentralErrorHandler.Report(UnknownMethod("assignment to " + name));
}

// checkParam asks this of each argument, so an override that answers 0 keeps a damaged object from
// reaching a command.
int FLSysObject::isOk() { return 1; }

FLSysObject::operator std::string() const { return "anFLSysObject"; }

// Goes through the virtual print, so a class that overrides print alone gets a matching display
// with a line end.
void FLSysObject::display(OutputChannel& channel) {
  print(channel);
  channel << std::endl;
}

void FLSysObject::print(OutputChannel& channel) const { channel << "aFLSysObject"; }

// End of the isA chain: a derived class compares its own name first and then asks its base,
// otherwise its objects would no longer pass as their base classes.
int FLSysObject::isA(const std::string& className) const { return className == "FLSysObject"; }

// Closes every typed check by making sure nothing is left over. `position` is the last argument
// already checked: in a list of two, standing on the first gives 0 and on the second gives 1. A
// null position accepts only an empty list.
int FLSysObject::checkParams(ArgList* arguments, ArgItem position) {
  if (noArguments(arguments) || (position && position == arguments->last())) return 1;
  CentralErrorHandler.Report(WrongNumberOfArguments);
  return 0;
}

// `position` is the argument checked before this one, null at the start. The object may already be
// set when the count check fails afterwards, so callers must go by the result and not by the
// pointer.
int FLSysObject::checkParams(ArgList* arguments, const std::string& class1, FLSysObject*& object1,
                             ArgItem position) {
  ArgItem next = nextArgument(arguments, position);
  if (!checkParam(arguments, next, class1, object1)) return 0;
  return checkParams(arguments, next);
}

// Checks the first pair and leaves the rest to the next shorter overload. For a list (a, b), a is
// checked here, b in the one-class overload, and the count check then finds b to be the last item.
// If a fails, object2 is not touched.
int FLSysObject::checkParams(ArgList* arguments, const std::string& class1, FLSysObject*& object1,
                             const std::string& class2, FLSysObject*& object2, ArgItem position) {
  ArgItem next = nextArgument(arguments, position);
  if (!checkParam(arguments, next, class1, object1)) return 0;
  return checkParams(arguments, class2, object2, next);
}

int FLSysObject::checkParams(ArgList* arguments, const std::string& class1, FLSysObject*& object1,
                             const std::string& class2, FLSysObject*& object2, const std::string& class3,
                             FLSysObject*& object3, ArgItem position) {
  ArgItem next = nextArgument(arguments, position);
  if (!checkParam(arguments, next, class1, object1)) return 0;
  return checkParams(arguments, class2, object2, class3, object3, next);
}

int FLSysObject::checkParams(ArgList* arguments, const std::string& class1, FLSysObject*& object1,
                             const std::string& class2, FLSysObject*& object2, const std::string& class3,
                             FLSysObject*& object3, const std::string& class4, FLSysObject*& object4,
                             ArgItem position) {
  ArgItem next = nextArgument(arguments, position);
  if (!checkParam(arguments, next, class1, object1)) return 0;
  return checkParams(arguments, class2, object2, class3, object3, class4, object4, next);
}

// The longer overloads repeat the same step, so five classes pass through four, three, two and one
// before the count check. The first failure returns through all levels, and just one error is
// reported.
int FLSysObject::checkParams(ArgList* arguments, const std::string& class1, FLSysObject*& object1,
                             const std::string& class2, FLSysObject*& object2, const std::string& class3,
                             FLSysObject*& object3, const std::string& class4, FLSysObject*& object4,
                             const std::string& class5, FLSysObject*& object5, ArgItem position) {
  ArgItem next = nextArgument(arguments, position);
  if (!checkParam(arguments, next, class1, object1)) return 0;
  return checkParams(arguments, class2, object2, class3, object3, class4, object4, class5, object5, next);
}

// The order matters: null must be excluded before the virtual calls, and the class is tested
// before the state, so a damaged object of another class is reported as a wrong argument.
int FLSysObject::checkParam(const std::string& className, FLSysObject*& object) {
  if (!object) {
    CentralErrorHandler.Report(NullObject);
    return 0;
  }
  if (!object->isA(className)) {
    CentralErrorHandler.Report(WrongArgument);
    // Clears the caller's pointer so that an object of the wrong class cannot be cast later; its
    // reference count stays as it was.
    object = nullptr;
    return 0;
  }
  if (!object->isOk()) {
    CentralErrorHandler.Report(FLSysObjectCorrupted(className));
    object = nullptr;
    return 0;
  }
  return 1;
}

// The object is handed out of the list without a lock, so a caller that keeps it beyond the
// command needs a reference of its own.
int FLSysObject::checkParam(ArgList* arguments, ArgItem position, const std::string& className,
                            FLSysObject*& object) {
  if (arguments && position) {
    object = arguments->inf(position);
    return checkParam(className, object);
  }
  CentralErrorHandler.Report(WrongNumberOfArguments);
  object = nullptr;
  return 0;
}

Error FLSysObject::UnknownMethod(const std::string& name) const {
  return Error(11, 2012, Error::RealError, "UnknownMethod", "Unknown method : " + name, "FLSysObject::...",
               "This message also appears in case of unknown attributes and unknown global Variables.");
}

Error FLSysObject::PureVirtualCalled(const std::string& name) const {
  return Error(11, 2003, Error::RealError, "PureVirtualCalled", "The pure virtual method \"" + name + "\" was called.",
               "FLSysObject::...", "This is a serious internal error.");
}

// checkParam passes the class it asked for, so a damaged object of a derived class is reported
// under the base class name.
Error FLSysObject::FLSysObjectCorrupted(const std::string& className) const {
  return Error(11, 2016, Error::RealError, "FLSysObjectCorrupted",
               "A user interface object (class " + className + " ) was found inconsistent.", className + "::...",
               "Normally, this one is an internal error. Sorry, that I can't give it more precise.");
}

}  // namespace tarno
