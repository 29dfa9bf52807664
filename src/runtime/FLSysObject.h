// Base of every object the shell can name, call or pass as an argument.
// A shell command is a method call by name: each class compares the name with
// its own commands and hands the others to its base class, ending here with
// the generic commands and the standard argument checks.
#pragma once

#include <string>

#include "platform/Containers.h"
#include "runtime/Error.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class FLSysObject;
class OutputChannel;

// A command's argument list (null means no arguments) and a position in it
// (null stands before the first argument).
using ArgList = leda_list<FLSysObject*>;
using ArgItem = ArgList::item;

class FLSysObject : public ManagedObject {
 public:
  FLSysObject() = default;
  FLSysObject(const FLSysObject&) = default;
  ~FLSysObject() override;

  virtual FLSysObject* methodCall(const std::string& name, ArgList* arguments);
  virtual void setAttribute(const std::string& name, FLSysObject* value);
  virtual int isOk();
  virtual operator std::string() const;
  virtual void display(OutputChannel& channel);
  virtual void print(OutputChannel& channel) const;
  virtual int isA(const std::string& className) const;

  // Argument checks: 1 on success; on failure the check reports its own error
  // and answers 0. Nothing is locked or released.
  virtual int checkParams(ArgList* arguments, ArgItem position);
  virtual int checkParams(ArgList* arguments, const std::string& class1, FLSysObject*& object1,
                          ArgItem position);
  virtual int checkParams(ArgList* arguments, const std::string& class1, FLSysObject*& object1,
                          const std::string& class2, FLSysObject*& object2, ArgItem position);
  virtual int checkParams(ArgList* arguments, const std::string& class1, FLSysObject*& object1,
                          const std::string& class2, FLSysObject*& object2, const std::string& class3,
                          FLSysObject*& object3, ArgItem position);
  virtual int checkParams(ArgList* arguments, const std::string& class1, FLSysObject*& object1,
                          const std::string& class2, FLSysObject*& object2, const std::string& class3,
                          FLSysObject*& object3, const std::string& class4, FLSysObject*& object4,
                          ArgItem position);
  virtual int checkParams(ArgList* arguments, const std::string& class1, FLSysObject*& object1,
                          const std::string& class2, FLSysObject*& object2, const std::string& class3,
                          FLSysObject*& object3, const std::string& class4, FLSysObject*& object4,
                          const std::string& class5, FLSysObject*& object5, ArgItem position);
  virtual int checkParam(const std::string& className, FLSysObject*& object);
  virtual int checkParam(ArgList* arguments, ArgItem position, const std::string& className,
                         FLSysObject*& object);

  // Records that name the failing thing; the caller reports them.
  virtual Error UnknownMethod(const std::string& name) const;
  virtual Error PureVirtualCalled(const std::string& name) const;
  virtual Error FLSysObjectCorrupted(const std::string& className) const;

  static const Error& NullObject;
  static const Error& OutOfMemory;
  static const Error& WrongArgument;
  static const Error& WrongNumberOfArguments;
  static const Error& CannotOpenFile;
  static const Error& NoInterpreterFound;

 protected:
  // The receiver itself as a command's answer, with one reference for the caller.
  FLSysObject* lockedSelf();
};

// True when the list holds no argument.
inline bool noArguments(const ArgList* arguments) { return arguments == nullptr || arguments->empty(); }

}  // namespace tarno
