// Scalars of the embedded interpreter: ownership, conversions, and the string
// and pattern operations, which call the glue subs with the value itself
// passed by alias (so search positions live on the value).
#include "access/perl/wPerlScalar.h"

#include <cstring>
#include <string>
#include <string_view>

#include "access/perl/PerlValues.h"
#include "access/perl/wPerlArray.h"
#include "access/perl/wPerlHash.h"
#include "access/perl/wPerlPattern.h"

#define PERL_NO_GET_CONTEXT
#include <EXTERN.h>
#include <perl.h>

namespace tarno {

using perlcall::Arg;

namespace {

// An owned result made a scalar when it is defined; released otherwise.
wPerlScalar definedResult(SV* owned) {
  if (!owned) return {};
  dTHXa(perlcall::enter());
  if (!my_perl || !SvOK(owned)) {
    if (my_perl) SvREFCNT_dec(owned);
    return {};
  }
  return wPerlScalar(owned, wPerlScalar::XV_Keep{});
}

AV* groupArray(wPerlArray* groups) { return groups ? groups->get_array() : nullptr; }

}  // namespace

wPerlScalar::wPerlScalar(sv* s, XV_Share) {
  dTHXa(perlcall::ensure());
  if (s && my_perl) value = SvREFCNT_inc(s);
}

wPerlScalar::wPerlScalar(const sv* s) { copy(s); }

wPerlScalar::wPerlScalar(const wPerlScalar& other) { copy(other.value); }

wPerlScalar::wPerlScalar(const void* bytes, unsigned n) {
  perlcall::ensure();
  set_as_bytes(bytes, n);
}

wPerlScalar::wPerlScalar(const char* text) {
  perlcall::ensure();
  set_as_bytes(text ? text : "", text ? std::strlen(text) : 0);
}

wPerlScalar::wPerlScalar(int n) {
  perlcall::ensure();
  set_as_integer(n);
}

wPerlScalar::wPerlScalar(double d) {
  perlcall::ensure();
  set_as_real(d);
}

wPerlScalar::wPerlScalar(void* p, Force_Pointer_Type) {
  perlcall::ensure();
  set_as_pointer(p);
}

wPerlScalar::wPerlScalar(void* p, const char* className) {
  dTHXa(perlcall::ensure());
  if (!my_perl) return;
  value = newSV(0);
  sv_setref_pv(value, className, p);
}

wPerlScalar::~wPerlScalar() { release(); }

void wPerlScalar::release() {
  if (!value) return;
  dTHXa(perlcall::enter());
  if (my_perl) SvREFCNT_dec(value);
  value = nullptr;
}

wPerlScalar& wPerlScalar::operator=(const wPerlScalar& other) {
  if (this != &other) copy(other.value);
  return *this;
}

wPerlScalar& wPerlScalar::operator=(const char* text) {
  set_as_bytes(text ? text : "", text ? std::strlen(text) : 0);
  return *this;
}

void wPerlScalar::copy(const sv* s) {
  dTHXa(perlcall::ensure());
  if (!s || !my_perl) {
    release();
  } else if (value) {
    sv_setsv(value, const_cast<SV*>(s));
  } else {
    value = newSVsv(const_cast<SV*>(s));
  }
}

void wPerlScalar::share(sv* s) {
  dTHXa(perlcall::ensure());
  if (!my_perl) return;
  if (s) SvREFCNT_inc(s);
  release();
  value = s;
}

char* wPerlScalar::set_as_bytes(const void* bytes, unsigned n) {
  dTHXa(perlcall::ensure());
  if (!my_perl) return nullptr;
  const char* text = static_cast<const char*>(bytes);
  if (bytes || n == 0) {
    if (value)
      sv_setpvn(value, text ? text : "", text ? n : 0);
    else
      value = newSVpv(text ? text : "", text ? n : 0);  // n = 0: up to the first NUL
  } else if (value) {
    SvPV_force_nolen(value);
    SvGROW(value, n + 1);
  } else {
    value = newSVpvs("");
    SvGROW(value, n + 1);
  }
  return SvPVX(value);
}

void wPerlScalar::set_as_integer(int n) {
  dTHXa(perlcall::ensure());
  if (!my_perl) return;
  if (value)
    sv_setiv(value, n);
  else
    value = newSViv(n);
}

void wPerlScalar::set_as_pointer(void* p) {
  dTHXa(perlcall::ensure());
  if (!my_perl) return;
  if (value)
    sv_setiv(value, PTR2IV(p));
  else
    value = newSViv(PTR2IV(p));
}

void wPerlScalar::set_as_real(double d) {
  dTHXa(perlcall::ensure());
  if (!my_perl) return;
  if (value)
    sv_setnv(value, d);
  else
    value = newSVnv(d);
}

void wPerlScalar::add_additional(int n) {
  if (!value) return;
  dTHXa(perlcall::enter());
  // Only a plain scalar that may be changed has room for a second face.
  if (!my_perl || SvREADONLY(value) || SvTYPE(value) > SVt_PVMG) return;
  (void)SvUPGRADE(value, SVt_PVNV);
  SvIV_set(value, n);
  SvIsUV_off(value);
  SvIOK_on(value);
}

void wPerlScalar::append(const void* bytes, unsigned n) {
  if (!value) {
    set_as_bytes(bytes ? bytes : "", bytes ? n : 0);
    return;
  }
  dTHXa(perlcall::enter());
  if (my_perl && bytes && n) sv_catpvn(value, static_cast<const char*>(bytes), n);
}

void wPerlScalar::append(const wPerlScalar& other) {
  if (!other.value) return;
  if (!value) {
    copy(other.value);
    return;
  }
  dTHXa(perlcall::enter());
  if (my_perl) sv_catsv(value, other.value);
}

void wPerlScalar::prepend(const void* bytes, unsigned n) {
  if (!value) {
    set_as_bytes(bytes ? bytes : "", bytes ? n : 0);
    return;
  }
  dTHXa(perlcall::enter());
  if (!my_perl || !bytes || !n) return;
  SvPV_force_nolen(value);
  sv_insert(value, 0, 0, static_cast<const char*>(bytes), n);
}

void wPerlScalar::prepend(const wPerlScalar& other) {
  if (!other.value) return;
  if (!value) {
    copy(other.value);
    return;
  }
  unsigned n = 0;
  const char* bytes = other.as_bytes(&n);
  std::string text(bytes, n);  // the other may be this very value
  prepend(text.data(), n);
}

const char* wPerlScalar::as_bytes(unsigned* n) const {
  if (n) *n = 0;
  if (!value) return nullptr;
  dTHXa(perlcall::enter());
  if (!my_perl) return nullptr;
  STRLEN length = 0;
  const char* bytes = SvPV(value, length);
  if (n) *n = static_cast<unsigned>(length);
  return bytes;
}

const char* wPerlScalar::as_string() const {
  const char* text = as_bytes(nullptr);
  return text ? text : "";
}

int wPerlScalar::as_integer() const {
  if (!value) return -1;
  dTHXa(perlcall::enter());
  return my_perl ? static_cast<int>(SvIV(value)) : -1;
}

void* wPerlScalar::as_pointer() const {
  if (!value) return nullptr;
  dTHXa(perlcall::enter());
  return my_perl ? INT2PTR(void*, SvIV(value)) : nullptr;
}

void* wPerlScalar::as_object(const char* className) const {
  if (!value || !className) return nullptr;
  dTHXa(perlcall::enter());
  if (!my_perl || !sv_isobject(value) || !sv_derived_from(value, className)) return nullptr;
  return INT2PTR(void*, SvIV(SvRV(value)));
}

double wPerlScalar::as_real() const {
  if (!value) return -1.0;
  dTHXa(perlcall::enter());
  return my_perl ? static_cast<double>(SvNV(value)) : -1.0;
}

unsigned wPerlScalar::length() const {
  unsigned n = 0;
  as_bytes(&n);
  return n;
}

bool wPerlScalar::defined() const {
  if (!value) return false;
  dTHXa(perlcall::enter());
  return my_perl && SvOK(value);
}

bool wPerlScalar::is_true() const { return sv_is_true(value); }

bool sv_is_true(sv* s) {
  if (!s) return false;
  dTHXa(perlcall::enter());
  return my_perl && SvTRUE(s);
}

sv* wPerlScalar::get_ref() const {
  if (value) return value;
  dTHXa(perlcall::enter());
  return my_perl ? &PL_sv_undef : nullptr;
}

sv* wPerlScalar::get_shared_ref() const {
  if (value) return SvREFCNT_inc(value);
  dTHXa(perlcall::enter());
  return my_perl ? &PL_sv_undef : nullptr;
}

namespace {

int referredType(SV* s) {
  if (!s || !SvROK(s)) return -1;
  return static_cast<int>(SvTYPE(SvRV(s)));
}

}  // namespace

bool wPerlScalar::isa_ref() const { return value && SvROK(value); }
bool wPerlScalar::isa_scalar_ref() const {
  int type = referredType(value);
  return type >= 0 && type < SVt_PVAV && type != SVt_PVGV;
}
bool wPerlScalar::isa_array_ref() const { return referredType(value) == SVt_PVAV; }
bool wPerlScalar::isa_hash_ref() const { return referredType(value) == SVt_PVHV; }
bool wPerlScalar::isa_subroutine() const {
  return referredType(value) == SVt_PVCV || (value && SvTYPE(value) == SVt_PVCV);
}

wPerlScalarShadow wPerlScalar::deref_as_scalar() const {
  return wPerlScalarShadow(isa_scalar_ref() ? SvRV(value) : nullptr);
}

wPerlArrayShadow wPerlScalar::deref_as_array() const {
  return wPerlArrayShadow(isa_array_ref() ? reinterpret_cast<AV*>(SvRV(value)) : nullptr);
}

wPerlHashShadow wPerlScalar::deref_as_hash() const {
  return wPerlHashShadow(isa_hash_ref() ? reinterpret_cast<HV*>(SvRV(value)) : nullptr);
}

void wPerlScalar::clobber_closure() {
  // Dropping the last reference frees an anonymous sub with its closure.
  if (value && SvROK(value)) release();
}

bool wPerlScalar::find(const char* re, wPerlArray* groups) const {
  if (!value || !re) return false;
  if (AV* array = groupArray(groups))
    return perlcall::truth(perlcall::callGlue(perlcall::t_find_inquire, {Arg::alias(value), Arg::of(re), Arg::ref(array)}));
  return perlcall::truth(perlcall::callGlue(perlcall::t_find, {Arg::alias(value), Arg::of(re)}));
}

bool wPerlScalar::find_next(const char* re, wPerlArray* groups) const {
  if (!value || !re) return false;
  if (AV* array = groupArray(groups))
    return perlcall::truth(
        perlcall::callGlue(perlcall::t_find_inquire_next, {Arg::alias(value), Arg::of(re), Arg::ref(array)}));
  return perlcall::truth(perlcall::callGlue(perlcall::t_find_next, {Arg::alias(value), Arg::of(re)}));
}

unsigned wPerlScalar::find_all(const char* re, wPerlArray* groups) const {
  if (!value || !re) return 0;
  SV* count = nullptr;
  if (AV* array = groupArray(groups))
    count = perlcall::callGlue(perlcall::t_find_all, {Arg::alias(value), Arg::of(re), Arg::ref(array)});
  else
    count = perlcall::callGlue(perlcall::t_find_all_count, {Arg::alias(value), Arg::of(re)});
  return static_cast<unsigned>(perlcall::integer(count, 0));
}

bool wPerlScalar::apply_pattern(const wPerlPattern& p, wPerlArray* groups) const {
  if (!value || !p.defined()) return false;
  if (AV* array = groupArray(groups))
    return perlcall::truth(perlcall::call(p.routine(), {Arg::alias(value), Arg::ref(array)}));
  return perlcall::truth(perlcall::call(p.routine(), {Arg::alias(value)}));
}

int wPerlScalar::found_at() const {
  if (!value) return 0;
  return static_cast<int>(perlcall::integer(perlcall::callGlue(perlcall::t_pos, {Arg::alias(value)}), 0));
}

void wPerlScalar::restart_search(unsigned pos) const {
  if (!value) return;
  perlcall::truth(perlcall::callGlue(perlcall::t_restart_search, {Arg::alias(value), Arg::of(static_cast<long long>(pos))}));
}

bool wPerlScalar::replace(const char* re, const char* replacement) const {
  if (!value || !re || !replacement) return false;
  return perlcall::truth(perlcall::callGlue(perlcall::t_replace, {Arg::alias(value), Arg::of(re), Arg::of(replacement)}));
}

int wPerlScalar::index(const char* text, unsigned from) const {
  if (!value || !text) return -1;
  SV* at = perlcall::callGlue(perlcall::t_index, {Arg::alias(value), Arg::of(text), Arg::of(static_cast<long long>(from))});
  return static_cast<int>(perlcall::integer(at, -1));
}

int wPerlScalar::rindex(const char* text, unsigned from, bool use_from) const {
  if (!value || !text) return -1;
  SV* at = use_from ? perlcall::callGlue(perlcall::t_rindex, {Arg::alias(value), Arg::of(text), Arg::of(static_cast<long long>(from))})
                    : perlcall::callGlue(perlcall::t_rindex, {Arg::alias(value), Arg::of(text)});
  return static_cast<int>(perlcall::integer(at, -1));
}

wPerlScalar wPerlScalar::substr(unsigned offset, unsigned length, bool use_length) {
  if (!value) return {};
  Arg from = Arg::of(static_cast<long long>(offset));
  return definedResult(use_length ? perlcall::callGlue(perlcall::t_substr, {Arg::alias(value), from, Arg::of(static_cast<long long>(length))})
                                  : perlcall::callGlue(perlcall::t_substr, {Arg::alias(value), from}));
}

void wPerlScalar::replace_substr(const char* text, unsigned offset, unsigned length, bool use_length) {
  if (!value || !text) return;
  Arg from = Arg::of(static_cast<long long>(offset));
  perlcall::truth(use_length ? perlcall::callGlue(perlcall::t_rep_substr, {Arg::alias(value), from, Arg::of(static_cast<long long>(length)), Arg::of(text)})
                             : perlcall::callGlue(perlcall::t_rep_substr, {Arg::alias(value), from, Arg::of(text)}));
}

void wPerlScalar::split(const char* re, wPerlArray* out, int limit) {
  if (!out) return;
  out->clear();
  if (!value || !re) return;
  Arg most = limit > 0 ? Arg::of(static_cast<long long>(limit)) : Arg::undefined();
  perlcall::truth(perlcall::callGlue(perlcall::t_split, {Arg::ref(out->get_array()), Arg::of(re), Arg::alias(value), most}));
}

wPerlScalar& wPerlScalar::operator+=(double d) {
  set_as_real(as_real() + d);
  return *this;
}

wPerlScalar& wPerlScalar::operator-=(double d) {
  set_as_real(as_real() - d);
  return *this;
}

wPerlScalar& wPerlScalar::operator*=(double d) {
  set_as_real(as_real() * d);
  return *this;
}

wPerlScalar& wPerlScalar::operator/=(double d) {
  set_as_real(as_real() / d);
  return *this;
}

wPerlScalar wPerlScalar::operator++(int) {
  wPerlScalar old(*this);
  ++*this;
  return old;
}

wPerlScalar wPerlScalar::operator--(int) {
  wPerlScalar old(*this);
  --*this;
  return old;
}

int wPerlScalar::cmp(const wPerlScalar& other) const {
  unsigned n = 0, m = 0;
  const char* a = as_bytes(&n);
  const char* b = other.as_bytes(&m);
  int order = std::string_view(a ? a : "", n).compare(std::string_view(b ? b : "", m));
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

wPerlScalar operator+(const wPerlScalar& a, const wPerlScalar& b) { return wPerlScalar(a.as_real() + b.as_real()); }
wPerlScalar operator-(const wPerlScalar& a, const wPerlScalar& b) { return wPerlScalar(a.as_real() - b.as_real()); }
wPerlScalar operator*(const wPerlScalar& a, const wPerlScalar& b) { return wPerlScalar(a.as_real() * b.as_real()); }
wPerlScalar operator/(const wPerlScalar& a, const wPerlScalar& b) { return wPerlScalar(a.as_real() / b.as_real()); }

wPerlScalar wPerlScalar::callWith(int count, const wPerlScalar* const* arguments) const {
  wPerl* perl = wPerl::running_interpreter;
  if (!value || !perl) return {};
  const sv* list[8];
  for (int i = 0; i < count; ++i) list[i] = arguments[i]->get_ref();
  return wPerlScalar(perl->internal_call(value, count, list), XV_Keep{});
}

}  // namespace tarno
