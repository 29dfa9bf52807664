// A holder of one reference to a managed object: it locks what it is given
// (or adopts the creator's reference) and releases it when it lets go, so
// ownership under reference counting stays readable and leak-free.
#pragma once

#include <utility>

#include "runtime/MemoryManager.h"

namespace tarno {

template <class T>
class ManagedRef {
 public:
  ManagedRef() = default;
  // Takes a reference of its own.
  explicit ManagedRef(T* object) : object(MemoryManager::lock(object)) {}
  // Takes over a reference the caller already holds (a new object, a command's answer).
  static ManagedRef adopt(T* object) {
    ManagedRef ref;
    ref.object = object;
    return ref;
  }
  ManagedRef(const ManagedRef& other) : object(MemoryManager::lock(other.object)) {}
  ManagedRef(ManagedRef&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
  ManagedRef& operator=(ManagedRef other) noexcept {
    std::swap(object, other.object);
    return *this;
  }
  ~ManagedRef() { MemoryManager::release(object); }

  T* get() const { return object; }
  T* operator->() const { return object; }
  T& operator*() const { return *object; }
  explicit operator bool() const { return object != nullptr; }
  // Gives up the reference without releasing it and answers the object.
  T* detach() { return std::exchange(object, nullptr); }

 private:
  T* object = nullptr;
};

}  // namespace tarno
