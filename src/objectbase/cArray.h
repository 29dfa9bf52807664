// A reference-counted array with a freely chosen lowest index. The signature
// iterators keep the rows they have delivered as arrays of identifiers in a
// set ordered by content.
#pragma once

#include <new>

#include "language/vocabulary/InternalName.h"
#include "runtime/ManagedObject.h"

namespace tarno {

// Reports of every array, kept out of the template.
void reportIllegalArrayIndex();
void reportArrayOutOfMemory();

template <class T>
class cArray : public ManagedObject {
 public:
  // Valid indexes are lowestIndex .. lowestIndex+length-1; a length below 1
  // gives an empty array with lowest index 0.
  cArray(int length, int lowestIndex) {
    if (length < 1) return;
    data_ = new (std::nothrow) T[length];
    if (!data_) {
      reportArrayOutOfMemory();
      return;
    }
    length_ = length;
    lowestIndex_ = lowestIndex;
  }
  cArray(const cArray&) = delete;
  cArray& operator=(const cArray&) = delete;
  ~cArray() override { delete[] data_; }

  // A bad index is reported; the writable form then hands out a spare cell
  // of the array itself, so no storage outside it is touched.
  T& operator[](int i) {
    if (!inRange(i)) {
      reportIllegalArrayIndex();
      spare_ = T();
      return spare_;
    }
    return data_[i - lowestIndex_];
  }
  T operator[](int i) const {
    if (!inRange(i)) {
      reportIllegalArrayIndex();
      return T();
    }
    return data_[i - lowestIndex_];
  }

  int lowestIndex() const { return lowestIndex_; }
  int length() const { return length_; }

  // Element by element from the first elements, whatever the lowest indexes;
  // a proper prefix comes first.
  virtual int comp(const cArray<T>& other) const {
    int m = length_ < other.length_ ? length_ : other.length_;
    for (int k = 0; k < m; ++k) {
      int c = compare(data_[k], other.data_[k]);
      if (c < 0) return -1;
      if (c > 0) return 1;
    }
    if (length_ < other.length_) return -1;
    if (length_ > other.length_) return 1;
    return 0;
  }

 private:
  bool inRange(int i) const { return i >= lowestIndex_ && i - lowestIndex_ < length_; }

  T* data_ = nullptr;
  int length_ = 0;
  int lowestIndex_ = 0;
  T spare_{};
};

// Sets of arrays compare them by content, not by address.
int compare(const cArray<InternalName>* a, const cArray<InternalName>* b);

}  // namespace tarno
