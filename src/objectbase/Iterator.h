// The row protocol through which every stored set, frame and query result is
// read: position on a first row, advance row by row, read numbered columns.
// An operation that hands out an iterator reuses the caller's previous one
// when it is of the wanted class (see reuseIterator).
#pragma once

#include <cstddef>
#include <string>

#include "language/vocabulary/InternalName.h"
#include "runtime/ManagedObject.h"
#include "runtime/MemoryManager.h"

namespace tarno {

class Iterator : public ManagedObject {
 public:
  ~Iterator() override;
  // 1 when positioned on a first row, else 0 (no row is current).
  virtual int first() = 0;
  // 1 while a row is current; 0 at the end and whenever no row is current.
  virtual int next() = 0;
  // Column i (from 1) of the current row; UndefinedObject outside the row.
  virtual InternalName atColumn(int i) = 0;
  virtual int width() const = 0;
  // True only for the iterator's own class name.
  virtual bool isA(const std::string& name) const = 0;
  // Once positioned, at most how many rows it gives from the current one
  // on, where it knows without reading them; 0 where it does not. A reader
  // that files the rows may make room for them.
  virtual std::size_t knownRowCount() const { return 0; }
};

// True when `previous` is an iterator of another class than T: such an
// iterator is destroyed and replaced by reuseIterator.
template <class T>
bool isForeignIterator(Iterator* previous) {
  return previous && !(previous->isA(T::ClassName) && dynamic_cast<T*>(previous));
}

// The caller's previous iterator re-aimed at new arguments when it is a T;
// otherwise the previous one (if any) is released and a new T is made. The
// caller owns the result and continues with it.
template <class T, class... Args>
T* reuseIterator(Iterator* previous, Args... args) {
  if (previous && previous->isA(T::ClassName)) {
    if (T* same = dynamic_cast<T*>(previous)) {
      same->reinitialize(args...);
      return same;
    }
  }
  if (previous) MemoryManager::release(previous);
  return new T(args...);
}

}  // namespace tarno
