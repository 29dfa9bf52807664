// A hash of the embedded Perl interpreter; keys are byte strings with an
// explicit length.
#pragma once

#include "access/perl/wPerlScalar.h"

struct hv;
struct sv;

namespace tarno {

class wPerlHash {
 public:
  struct XV_Share {};

  wPerlHash();
  wPerlHash(hv* h, XV_Share);
  wPerlHash(const wPerlHash&) = delete;
  wPerlHash& operator=(const wPerlHash&) = delete;
  ~wPerlHash();

  void share(hv* h);
  void copy(const hv* source);
  bool defined() const { return value != nullptr; }
  bool is_true() const;
  void clear();
  sv* get_shared_ref() const;
  bool exists(const void* key, unsigned n) const;
  wPerlScalarShadow get(const void* key, unsigned n) const;
  const char* get_pv(const void* key, unsigned n) const;
  int get_iv(const void* key, unsigned n) const;
  void* get_iv_as_pointer(const void* key, unsigned n) const;
  double get_nv(const void* key, unsigned n) const;
  void remove(const void* key, unsigned n);
  void set_shared(const void* key, unsigned n, const wPerlScalar& s);
  void set_as_pointer(const void* key, unsigned n, void* p);
  void reset() const;
  bool each(char** key, wPerlScalar* value) const;
  const char* each(unsigned* n, wPerlScalar* value) const;
  wPerlArrayShadow keys() const;
  hv* get_hash() const { return value; }

 protected:
  hv* value = nullptr;
};

class wPerlHashShadow : public wPerlHash {
 public:
  explicit wPerlHashShadow(hv* h) : wPerlHash(h, XV_Share{}) {}
  wPerlHashShadow(const wPerlHashShadow& other) : wPerlHash(other.get_hash(), XV_Share{}) {}
};

}  // namespace tarno
