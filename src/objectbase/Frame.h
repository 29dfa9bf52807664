// The read interfaces of the object base's frames: what other subsystems see
// of an object frame, a set frame, a predicate frame and a parameter frame.
// Frames are plain polymorphic objects owned by the object base, not managed.
#pragma once

#include "language/vocabulary/LanguageEnums.h"
#include "language/vocabulary/InternalName.h"
#include "objectbase/Iterator.h"
#include "platform/Containers.h"

namespace tarno {

class OutputChannel;

class Frame {
 public:
  virtual ~Frame() = default;
  // A row view of the frame, reusing `previous` when it is of the right class.
  virtual Iterator* getIterator(Iterator* previous) = 0;
  virtual int size() = 0;
  virtual void clear() = 0;
  virtual void print(OutputChannel& channel) = 0;
};

// What is known about one object: its class, superclass and parent sets and
// one value per method entry.
class ObjectFrame : public Frame {
 public:
  using Frame::getIterator;
  // 1 and the stored value in `value` when (type, arity, method) is present.
  virtual int belongsTo(const InternalName& method, MethodType type, int arity, InternalName& value) = 0;
  // The method entries of one arrow kind (MtAny: every kind), any arity.
  virtual Iterator* getIterator(MethodType type, Iterator* previous) = 0;
  virtual Iterator* getIterator(MethodType type, int arity, Iterator* previous) = 0;
  virtual InternalName getClassInfo() = 0;
  virtual InternalName getSuperClassInfo() = 0;
  virtual InternalName getParentInfo() = 0;
};

// A set of identifiers.
class SetFrame : public Frame {
 public:
  virtual int appears(const InternalName& element) = 0;
};

// The rows of one predicate, all of one arity.
class PredicateFrame : public Frame {
 public:
  virtual int insert(const InternalName* row, int n) = 0;
  virtual int appears(const InternalName* row, int n) = 0;
  using Frame::getIterator;
  // The rows whose first n columns are `prefix`, read as one range.
  virtual Iterator* getIterator(const InternalName* prefix, int n, Iterator* previous) = 0;
};

// Argument rows with their results: methods with arguments and function terms.
class ParameterFrame : public Frame {
 public:
  // A whole row, arguments followed by the result.
  virtual int insert(const InternalName* row, int n) = 0;
  // 1 and the stored result in `result` when a row has these n arguments.
  virtual int appears(const InternalName* args, int n, InternalName& result) = 0;
  virtual int appears(leda_list<InternalName>& args, InternalName& result) = 0;
  using Frame::getIterator;
  // The rows whose first n arguments are `prefix`, read as one range.
  virtual Iterator* getIterator(const InternalName* prefix, int n, Iterator* previous) = 0;
};

// Writes the rows of a predicate or parameter frame as "{(c1,c2),\n (..)}"
// through the frame's own iterator, which is destroyed afterwards.
void printFrameRows(Frame& frame, OutputChannel& channel);

}  // namespace tarno
