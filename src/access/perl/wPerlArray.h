// An array of the embedded Perl interpreter: its elements as scalars, and
// the array operations of the glue package (removal, sorting).
#pragma once

#include "access/perl/wPerlScalar.h"

struct av;
struct sv;

namespace tarno {

class wPerlArray {
 public:
  struct XV_Share {};

  wPerlArray();
  wPerlArray(av* a, XV_Share);
  wPerlArray(const wPerlArray&) = delete;
  wPerlArray& operator=(const wPerlArray&) = delete;
  ~wPerlArray();

  void share(av* a);
  void copy(const av* source);
  bool defined() const { return value != nullptr; }
  bool is_true() const { return length() >= 1; }
  int length() const;
  bool exists(int i) const;
  void extend(int n);
  void clear();
  wPerlScalarShadow get(int i) const;
  wPerlScalarShadow operator[](int i) const { return get(i); }
  const char* get_pv(int i) const;
  int get_iv(int i) const;
  void* get_iv_as_pointer(int i) const;
  double get_nv(int i) const;
  wPerlScalar pop();
  wPerlScalar shift();
  wPerlArray& operator>>(wPerlScalar& s);
  void set_shared(int i, const wPerlScalar& s);
  void set_as_pointer(int i, void* p);
  int push_shared(const wPerlScalar& s);
  int push(wPerlScalar s);
  wPerlArray& operator<<(wPerlScalar s) { push(s); return *this; }
  void unshift_shared(const wPerlScalar& s);
  void remove(int offset, unsigned count);
  wPerlArrayShadow sort() const;
  wPerlArray& append(const wPerlArray& other);
  // Replaces the elements by copies of another array's, through the glue
  // package: a tied array runs code of its class, which may die. False,
  // with the elements as they were, when it did.
  bool assign(const wPerlArray& other);
  sv* get_shared_ref() const;
  av* get_array() const { return value; }

 protected:
  av* value = nullptr;
};

class wPerlArrayShadow : public wPerlArray {
 public:
  explicit wPerlArrayShadow(av* a) : wPerlArray(a, XV_Share{}) {}
  explicit wPerlArrayShadow(const wPerlArray& other) : wPerlArray(other.get_array(), XV_Share{}) {}
  wPerlArrayShadow(const wPerlArrayShadow& other) : wPerlArray(other.get_array(), XV_Share{}) {}
};

}  // namespace tarno
