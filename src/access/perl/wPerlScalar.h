// A scalar value of the embedded Perl interpreter, held in keep, share or
// copy mode, with its conversions and the string and pattern operations of
// the glue package. An empty wrapper reads as "", -1, -1.0, null.
#pragma once

struct sv;

namespace tarno {

class wPerlArray;
class wPerlArrayShadow;
class wPerlHashShadow;
class wPerlPattern;
class wPerlScalarShadow;

class wPerlScalar {
 public:
  struct XV_Keep {};
  struct XV_Share {};
  struct Force_Integer_Type {};
  struct Force_Real_Type {};
  struct Force_Pointer_Type {};

  wPerlScalar() = default;
  wPerlScalar(sv* s, XV_Keep) : value(s) {}
  wPerlScalar(sv* s, XV_Share);
  explicit wPerlScalar(const sv* s);
  wPerlScalar(const wPerlScalar& other);
  wPerlScalar(const void* bytes, unsigned n);
  wPerlScalar(const char* text);
  wPerlScalar(int n);
  wPerlScalar(int n, Force_Integer_Type) : wPerlScalar(n) {}
  wPerlScalar(double d);
  wPerlScalar(double d, Force_Real_Type) : wPerlScalar(d) {}
  wPerlScalar(void* p, Force_Pointer_Type);
  // A reference to a new scalar holding p, blessed into the package className.
  wPerlScalar(void* p, const char* className);
  ~wPerlScalar();

  wPerlScalar& operator=(const wPerlScalar& other);
  wPerlScalar& operator=(const char* text);
  void copy(const sv* s);
  void share(sv* s);

  char* set_as_bytes(const void* bytes, unsigned n);
  void set_as_integer(int n);
  void set_as_pointer(void* p);
  void set_as_real(double d);
  // Sets the integer form of a value and keeps its real and string forms
  // valid if they were, so that it has two faces; nothing when empty.
  void add_additional(int n);
  void append(const void* bytes, unsigned n);
  void append(const wPerlScalar& other);
  void prepend(const void* bytes, unsigned n);
  void prepend(const wPerlScalar& other);

  const char* as_bytes(unsigned* n) const;
  const char* as_string() const;
  int as_integer() const;
  void* as_pointer() const;
  double as_real() const;
  // The pointer held by a blessed reference whose package is className or
  // derives from it; null otherwise.
  void* as_object(const char* className) const;
  unsigned length() const;
  bool defined() const;
  bool is_true() const;
  sv* get_ref() const;
  sv* get_shared_ref() const;
  bool isa_ref() const;
  bool isa_scalar_ref() const;
  bool isa_array_ref() const;
  bool isa_hash_ref() const;
  bool isa_subroutine() const;
  wPerlScalarShadow deref_as_scalar() const;
  wPerlArrayShadow deref_as_array() const;
  wPerlHashShadow deref_as_hash() const;
  void clobber_closure();

  bool find(const char* re, wPerlArray* groups = nullptr) const;
  bool find_next(const char* re, wPerlArray* groups = nullptr) const;
  unsigned find_all(const char* re, wPerlArray* groups = nullptr) const;
  bool apply_pattern(const wPerlPattern& p, wPerlArray* groups = nullptr) const;
  int found_at() const;
  void restart_search(unsigned pos) const;
  bool replace(const char* re, const char* replacement) const;
  int index(const char* text, unsigned from = 0) const;
  int rindex(const char* text, unsigned from = 0, bool use_from = false) const;
  wPerlScalar substr(unsigned offset, unsigned length = 0, bool use_length = false);
  void replace_substr(const char* text, unsigned offset, unsigned length = 0, bool use_length = false);
  void split(const char* re, wPerlArray* out, int limit = 0);

  wPerlScalar& operator+=(double d);
  wPerlScalar& operator-=(double d);
  wPerlScalar& operator*=(double d);
  wPerlScalar& operator/=(double d);
  wPerlScalar& operator+=(const wPerlScalar& s) { return *this += s.as_real(); }
  wPerlScalar& operator-=(const wPerlScalar& s) { return *this -= s.as_real(); }
  wPerlScalar& operator*=(const wPerlScalar& s) { return *this *= s.as_real(); }
  wPerlScalar& operator/=(const wPerlScalar& s) { return *this /= s.as_real(); }
  wPerlScalar& operator++() { return *this += 1.0; }
  wPerlScalar& operator--() { return *this -= 1.0; }
  wPerlScalar operator++(int);
  wPerlScalar operator--(int);

  int cmp(const wPerlScalar& other) const;
  bool lt(const wPerlScalar& o) const { return cmp(o) < 0; }
  bool le(const wPerlScalar& o) const { return cmp(o) <= 0; }
  bool gt(const wPerlScalar& o) const { return cmp(o) > 0; }
  bool ge(const wPerlScalar& o) const { return cmp(o) >= 0; }
  bool eq(const wPerlScalar& o) const { return cmp(o) == 0; }
  bool ne(const wPerlScalar& o) const { return cmp(o) != 0; }

  // Calls the value (a code value or a reference to one) with the arguments
  // as aliases; the sub's defined result, or an empty scalar.
  template <typename... Args>
  wPerlScalar operator()(const Args&... args) const {
    static_assert(sizeof...(Args) <= 8, "at most eight arguments");
    const wPerlScalar* list[] = {&args..., nullptr};
    return callWith(static_cast<int>(sizeof...(Args)), list);
  }

 protected:
  wPerlScalar callWith(int count, const wPerlScalar* const* arguments) const;
  void release();

  sv* value = nullptr;
};

wPerlScalar operator+(const wPerlScalar& a, const wPerlScalar& b);
wPerlScalar operator-(const wPerlScalar& a, const wPerlScalar& b);
wPerlScalar operator*(const wPerlScalar& a, const wPerlScalar& b);
wPerlScalar operator/(const wPerlScalar& a, const wPerlScalar& b);
inline bool operator<(const wPerlScalar& a, const wPerlScalar& b) { return a.as_real() < b.as_real(); }
inline bool operator<=(const wPerlScalar& a, const wPerlScalar& b) { return a.as_real() <= b.as_real(); }
inline bool operator>(const wPerlScalar& a, const wPerlScalar& b) { return a.as_real() > b.as_real(); }
inline bool operator>=(const wPerlScalar& a, const wPerlScalar& b) { return a.as_real() >= b.as_real(); }
inline bool operator==(const wPerlScalar& a, const wPerlScalar& b) { return a.as_real() == b.as_real(); }
inline bool operator!=(const wPerlScalar& a, const wPerlScalar& b) { return a.as_real() != b.as_real(); }

// Perl's truth of a value; null is false.
bool sv_is_true(sv* s);

class wPerlScalarShadow : public wPerlScalar {
 public:
  explicit wPerlScalarShadow(sv* s) : wPerlScalar(s, XV_Share{}) {}
};

}  // namespace tarno
