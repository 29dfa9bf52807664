// Arrays of the embedded interpreter: elements as shared or copied scalars,
// and removal and sorting through the glue package.
#include "access/perl/wPerlArray.h"

#include "access/perl/PerlValues.h"

#define PERL_NO_GET_CONTEXT
#include <EXTERN.h>
#include <perl.h>

namespace tarno {

using perlcall::Arg;

namespace {

// The value an element takes for a scalar stored shared: the scalar's own
// value, or a fresh undefined one for an empty wrapper.
SV* sharedValue(pTHX_ const wPerlScalar& s) {
  SV* value = s.get_ref();
  return value && value != &PL_sv_undef ? SvREFCNT_inc(value) : newSV(0);
}

SV* element(pTHX_ AV* array, int i) {
  if (!array) return nullptr;
  SV** found = av_fetch(array, i, 0);
  return found ? *found : nullptr;
}

// True when reading the array may run code of a class: the array is tied,
// or one of its elements is.
bool readingRunsCode(pTHX_ AV* array) {
  if (SvMAGICAL(reinterpret_cast<SV*>(array))) return true;
  SSize_t top = av_top_index(array);
  for (SSize_t i = 0; i <= top; ++i) {
    SV** e = av_fetch(array, i, 0);
    if (e && *e && SvMAGICAL(*e)) return true;
  }
  return false;
}

}  // namespace

wPerlArray::wPerlArray() {
  dTHXa(perlcall::ensure());
  if (my_perl) value = newAV();
}

wPerlArray::wPerlArray(av* a, XV_Share) {
  dTHXa(perlcall::ensure());
  if (a && my_perl) value = reinterpret_cast<AV*>(SvREFCNT_inc(reinterpret_cast<SV*>(a)));
}

wPerlArray::~wPerlArray() {
  if (!value) return;
  dTHXa(perlcall::enter());
  if (my_perl) SvREFCNT_dec(reinterpret_cast<SV*>(value));
}

void wPerlArray::share(av* a) {
  dTHXa(perlcall::ensure());
  if (!my_perl) return;
  if (a) SvREFCNT_inc(reinterpret_cast<SV*>(a));
  if (value) SvREFCNT_dec(reinterpret_cast<SV*>(value));
  value = a;
}

void wPerlArray::copy(const av* source) {
  dTHXa(perlcall::ensure());
  if (!my_perl) return;
  if (value)
    av_clear(value);
  else
    value = newAV();
  if (!source) return;
  AV* from = const_cast<AV*>(source);
  SSize_t top = av_top_index(from);
  for (SSize_t i = 0; i <= top; ++i) {
    SV** e = av_fetch(from, i, 0);
    if (e && *e) av_store(value, i, newSVsv(*e));
  }
}

int wPerlArray::length() const {
  if (!value) return 0;
  dTHXa(perlcall::enter());
  return my_perl ? static_cast<int>(av_top_index(value) + 1) : 0;
}

bool wPerlArray::exists(int i) const {
  int n = length();
  if (i < 0) i += n;
  return i >= 0 && i < n;
}

void wPerlArray::extend(int n) {
  if (!value || n < 1) return;
  dTHXa(perlcall::enter());
  if (my_perl) av_extend(value, n - 1);
}

void wPerlArray::clear() {
  dTHXa(perlcall::ensure());
  if (!my_perl) return;
  if (value)
    av_clear(value);
  else
    value = newAV();
}

wPerlScalarShadow wPerlArray::get(int i) const {
  dTHXa(perlcall::enter());
  return wPerlScalarShadow(my_perl ? element(aTHX_ value, i) : nullptr);
}

const char* wPerlArray::get_pv(int i) const {
  dTHXa(perlcall::enter());
  SV* e = my_perl ? element(aTHX_ value, i) : nullptr;
  return e ? SvPV_nolen(e) : nullptr;
}

int wPerlArray::get_iv(int i) const {
  dTHXa(perlcall::enter());
  SV* e = my_perl ? element(aTHX_ value, i) : nullptr;
  return e ? static_cast<int>(SvIV(e)) : -1;
}

void* wPerlArray::get_iv_as_pointer(int i) const {
  dTHXa(perlcall::enter());
  SV* e = my_perl ? element(aTHX_ value, i) : nullptr;
  return e ? INT2PTR(void*, SvIV(e)) : nullptr;
}

double wPerlArray::get_nv(int i) const {
  dTHXa(perlcall::enter());
  SV* e = my_perl ? element(aTHX_ value, i) : nullptr;
  return e ? static_cast<double>(SvNV(e)) : -1.0;
}

wPerlScalar wPerlArray::pop() {
  dTHXa(perlcall::enter());
  if (!value || !my_perl) return {};
  return wPerlScalar(av_pop(value), wPerlScalar::XV_Keep{});
}

wPerlScalar wPerlArray::shift() {
  dTHXa(perlcall::enter());
  if (!value || !my_perl) return {};
  return wPerlScalar(av_shift(value), wPerlScalar::XV_Keep{});
}

wPerlArray& wPerlArray::operator>>(wPerlScalar& s) {
  dTHXa(perlcall::enter());
  if (!value || !my_perl) return *this;
  SV* first = av_shift(value);
  s.copy(first);
  SvREFCNT_dec(first);
  return *this;
}

void wPerlArray::set_shared(int i, const wPerlScalar& s) {
  dTHXa(perlcall::enter());
  if (!value || !my_perl) return;
  SV* stored = sharedValue(aTHX_ s);
  if (!av_store(value, i, stored)) SvREFCNT_dec(stored);
}

void wPerlArray::set_as_pointer(int i, void* p) {
  dTHXa(perlcall::enter());
  if (!value || !my_perl) return;
  SV* stored = newSViv(PTR2IV(p));
  if (!av_store(value, i, stored)) SvREFCNT_dec(stored);
}

int wPerlArray::push_shared(const wPerlScalar& s) {
  dTHXa(perlcall::enter());
  if (!value || !my_perl) return -1;
  av_push(value, sharedValue(aTHX_ s));
  return static_cast<int>(av_top_index(value));
}

int wPerlArray::push(wPerlScalar s) { return push_shared(s); }

void wPerlArray::unshift_shared(const wPerlScalar& s) {
  dTHXa(perlcall::enter());
  if (!value || !my_perl) return;
  av_unshift(value, 1);
  SV* stored = sharedValue(aTHX_ s);
  if (!av_store(value, 0, stored)) SvREFCNT_dec(stored);
}

void wPerlArray::remove(int offset, unsigned count) {
  if (!value) return;
  perlcall::truth(perlcall::callGlue(perlcall::t_remove_elements,
                                     {Arg::ref(value), Arg::of(static_cast<long long>(offset)), Arg::of(static_cast<long long>(count))}));
}

wPerlArrayShadow wPerlArray::sort() const {
  wPerlArray sorted;
  if (value) perlcall::truth(perlcall::callGlue(perlcall::t_sort_array, {Arg::ref(sorted.value), Arg::ref(value)}));
  return wPerlArrayShadow(sorted);
}

wPerlArray& wPerlArray::append(const wPerlArray& other) {
  if (!other.value) return *this;
  dTHXa(perlcall::enter());
  if (!my_perl) return *this;
  if (!value) value = newAV();
  SSize_t base = av_top_index(value) + 1;
  SSize_t top = av_top_index(other.value);
  if (top >= 0) av_fill(value, base + top);  // the other's holes stay holes
  for (SSize_t i = 0; i <= top; ++i) {
    SV** e = av_fetch(other.value, i, 0);
    if (e && *e) av_store(value, base + i, newSVsv(*e));
  }
  return *this;
}

bool wPerlArray::assign(const wPerlArray& other) {
  if (!value || !other.value) return false;
  {
    dTHXa(perlcall::enter());
    if (!my_perl) return false;
    // Plain arrays of plain values are copied here; the glue package is
    // only needed where code of a class may run.
    if (!SvMAGICAL(reinterpret_cast<SV*>(value)) && !readingRunsCode(aTHX_ other.value)) {
      copy(other.value);
      return true;
    }
  }
  return perlcall::truth(perlcall::callGlue(perlcall::t_assign_array, {Arg::ref(value), Arg::ref(other.value)}));
}

sv* wPerlArray::get_shared_ref() const {
  dTHXa(perlcall::enter());
  if (!my_perl) return nullptr;
  return value ? newRV_inc(reinterpret_cast<SV*>(value)) : &PL_sv_undef;
}

}  // namespace tarno
