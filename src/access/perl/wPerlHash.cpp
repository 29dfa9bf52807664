// Hashes of the embedded interpreter: keys as byte strings with a length,
// values shared or copied, iteration in the hash's own order.
#include "access/perl/wPerlHash.h"

#include "access/perl/PerlValues.h"
#include "access/perl/wPerlArray.h"

#define PERL_NO_GET_CONTEXT
#include <EXTERN.h>
#include <perl.h>

namespace tarno {

namespace {

SV* entry(pTHX_ HV* hash, const void* key, unsigned n) {
  if (!hash || !key) return nullptr;
  SV** found = hv_fetch(hash, static_cast<const char*>(key), static_cast<I32>(n), 0);
  return found ? *found : nullptr;
}

void store(pTHX_ HV* hash, const void* key, unsigned n, SV* stored) {
  SV** at = hv_store(hash, static_cast<const char*>(key), static_cast<I32>(n), stored, 0);
  if (!at)
    SvREFCNT_dec(stored);
  else if (SvRMAGICAL(reinterpret_cast<SV*>(hash)))
    SvSETMAGIC(*at);
}

}  // namespace

wPerlHash::wPerlHash() {
  dTHXa(perlcall::ensure());
  if (my_perl) value = newHV();
}

wPerlHash::wPerlHash(hv* h, XV_Share) {
  dTHXa(perlcall::ensure());
  if (h && my_perl) value = reinterpret_cast<HV*>(SvREFCNT_inc(reinterpret_cast<SV*>(h)));
}

wPerlHash::~wPerlHash() {
  if (!value) return;
  dTHXa(perlcall::enter());
  if (my_perl) SvREFCNT_dec(reinterpret_cast<SV*>(value));
}

void wPerlHash::share(hv* h) {
  dTHXa(perlcall::ensure());
  if (!my_perl) return;
  if (h) SvREFCNT_inc(reinterpret_cast<SV*>(h));
  if (value) SvREFCNT_dec(reinterpret_cast<SV*>(value));
  value = h;
}

void wPerlHash::copy(const hv* source) {
  dTHXa(perlcall::ensure());
  if (!my_perl) return;
  if (value)
    hv_clear(value);
  else
    value = newHV();
  if (!source) return;
  HV* from = const_cast<HV*>(source);
  hv_iterinit(from);
  while (HE* he = hv_iternext(from)) {
    I32 n = 0;
    char* key = hv_iterkey(he, &n);
    SV* v = hv_iterval(from, he);
    store(aTHX_ value, key, static_cast<unsigned>(n), v ? newSVsv(v) : newSV(0));
  }
}

bool wPerlHash::is_true() const {
  if (!value) return false;
  dTHXa(perlcall::enter());
  return my_perl && HvUSEDKEYS(value) > 0;
}

void wPerlHash::clear() {
  dTHXa(perlcall::ensure());
  if (!my_perl) return;
  if (value)
    hv_clear(value);
  else
    value = newHV();
}

sv* wPerlHash::get_shared_ref() const {
  dTHXa(perlcall::enter());
  if (!my_perl) return nullptr;
  return value ? newRV_inc(reinterpret_cast<SV*>(value)) : &PL_sv_undef;
}

bool wPerlHash::exists(const void* key, unsigned n) const {
  if (!value || !key) return false;
  dTHXa(perlcall::enter());
  return my_perl && hv_exists(value, static_cast<const char*>(key), static_cast<I32>(n));
}

wPerlScalarShadow wPerlHash::get(const void* key, unsigned n) const {
  dTHXa(perlcall::enter());
  return wPerlScalarShadow(my_perl ? entry(aTHX_ value, key, n) : nullptr);
}

const char* wPerlHash::get_pv(const void* key, unsigned n) const {
  dTHXa(perlcall::enter());
  SV* e = my_perl ? entry(aTHX_ value, key, n) : nullptr;
  return e ? SvPV_nolen(e) : nullptr;
}

int wPerlHash::get_iv(const void* key, unsigned n) const {
  dTHXa(perlcall::enter());
  SV* e = my_perl ? entry(aTHX_ value, key, n) : nullptr;
  return e ? static_cast<int>(SvIV(e)) : -1;
}

void* wPerlHash::get_iv_as_pointer(const void* key, unsigned n) const {
  dTHXa(perlcall::enter());
  SV* e = my_perl ? entry(aTHX_ value, key, n) : nullptr;
  return e ? INT2PTR(void*, SvIV(e)) : nullptr;
}

double wPerlHash::get_nv(const void* key, unsigned n) const {
  dTHXa(perlcall::enter());
  SV* e = my_perl ? entry(aTHX_ value, key, n) : nullptr;
  return e ? static_cast<double>(SvNV(e)) : -1.0;
}

void wPerlHash::remove(const void* key, unsigned n) {
  if (!value || !key) return;
  dTHXa(perlcall::enter());
  if (my_perl) hv_delete(value, static_cast<const char*>(key), static_cast<I32>(n), G_DISCARD);
}

void wPerlHash::set_shared(const void* key, unsigned n, const wPerlScalar& s) {
  if (!value || !key) return;
  dTHXa(perlcall::enter());
  if (!my_perl) return;
  SV* v = s.get_ref();
  store(aTHX_ value, key, n, v && v != &PL_sv_undef ? SvREFCNT_inc(v) : newSV(0));
}

void wPerlHash::set_as_pointer(const void* key, unsigned n, void* p) {
  if (!value || !key) return;
  dTHXa(perlcall::enter());
  if (my_perl) store(aTHX_ value, key, n, newSViv(PTR2IV(p)));
}

void wPerlHash::reset() const {
  if (!value) return;
  dTHXa(perlcall::enter());
  if (my_perl) hv_iterinit(value);
}

bool wPerlHash::each(char** key, wPerlScalar* v) const {
  unsigned n = 0;
  const char* found = each(&n, v);
  if (key) *key = const_cast<char*>(found);
  return found != nullptr;
}

const char* wPerlHash::each(unsigned* n, wPerlScalar* v) const {
  if (n) *n = 0;
  if (!value) return nullptr;
  dTHXa(perlcall::enter());
  if (!my_perl) return nullptr;
  HE* he = hv_iternext(value);
  if (!he) return nullptr;
  I32 length = 0;
  char* key = hv_iterkey(he, &length);
  if (n) *n = static_cast<unsigned>(length);
  if (v) v->share(hv_iterval(value, he));
  return key;
}

wPerlArrayShadow wPerlHash::keys() const {
  wPerlArray keys;
  if (!value) return wPerlArrayShadow(keys);
  dTHXa(perlcall::enter());
  if (!my_perl) return wPerlArrayShadow(keys);
  hv_iterinit(value);
  while (HE* he = hv_iternext(value)) av_push(keys.get_array(), newSVsv(hv_iterkeysv(he)));
  return wPerlArrayShadow(keys);
}

}  // namespace tarno
