// The embedded Perl interpreter: one per process, built at first use and kept
// to the end, with a glue package of small subs through which every value
// operation talks to Perl (the wrapper never builds Perl code of its own).
#pragma once

struct sv;
struct interpreter;

namespace tarno {

class wPerlScalar;
class wPerlScalarShadow;
class wPerlArrayShadow;
class wPerlHashShadow;

class wPerl {
 public:
  enum LookupModifier { Lookup_Existing = 0, Lookup_Create = 1 };
  static constexpr int GlueSubCount = 20;

  wPerl();
  // Builds an interpreter around another glue text (a wrapper whose glue
  // lacks a sub stays empty).
  explicit wPerl(const char* glue);
  virtual ~wPerl();
  wPerl(const wPerl&) = delete;
  wPerl& operator=(const wPerl&) = delete;

  // The running interpreter, built on the heap at first use; null when it
  // cannot be built.
  static wPerl* run();
  static wPerl* running_interpreter;

  bool ready() const { return interpreter != nullptr; }
  ::interpreter* perl() const { return interpreter; }
  sv* glue(int index) const { return interpreter ? glue_subs[index] : nullptr; }

  wPerlScalar eval(const char* code);
  bool use(const char* module) const { return internal_use(module, 0, nullptr); }
  bool use(const char* module, const char* a1) const;
  bool use(const char* module, const char* a1, const char* a2) const;
  bool use(const char* module, const char* a1, const char* a2, const char* a3) const;
  bool use(const char* module, const char* a1, const char* a2, const char* a3, const char* a4) const;
  bool internal_use(const char* module, int count, const char** arguments) const;
  sv* internal_call(const sv* code, int count, const sv** arguments) const;

  static const wPerlScalar& undef();
  wPerlScalarShadow scalar(const char* name, LookupModifier modifier = Lookup_Existing) const;
  wPerlArrayShadow array(const char* name, LookupModifier modifier = Lookup_Existing) const;
  wPerlHashShadow hash(const char* name, LookupModifier modifier = Lookup_Existing) const;
  wPerlScalarShadow subroutine(const char* name) const;

 private:
  void build(const char* glue);

  ::interpreter* interpreter = nullptr;
  sv* glue_subs[GlueSubCount] = {};
};

}  // namespace tarno
