// The embedded interpreter: construction with the glue package, the calling
// protocol every value operation goes through, eval, use and the lookups of
// package variables. Every call runs under an error trap (a die inside Perl
// never unwinds through our frames); every call that may run user code leaves
// SIGINT, SIGQUIT and SIGFPE as they were.
#include "access/perl/wPerl.h"

#include <signal.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "access/perl/PerlCall.h"
#include "access/perl/wPerlArray.h"
#include "access/perl/wPerlHash.h"
#include "access/perl/wPerlScalar.h"

#define PERL_NO_GET_CONTEXT
#include <EXTERN.h>
#include <perl.h>

extern "C" void boot_DynaLoader(pTHX_ CV* cv);
extern char** environ;

namespace tarno {

namespace {

// The glue package: the only contract between the wrapper and Perl. Patterns,
// replacements and module names are taken as values; t_eval alone runs a
// text as code, and keeps its error apart since the trap of every call
// clears $@. A plain exit in user code becomes an error, so that embedded
// code cannot end the process behind the shell's back.
const char* const gluePackage = R"GLUE(
package ExtUtils::Embed::Glue;
our $error = '';
*CORE::GLOBAL::exit = sub {
  die 'exit(' . (@_ ? $_[0] : 0) . ") is not allowed in embedded code\n";
};
select((select(STDOUT), $| = 1)[0]);
sub t_eval { package main; my $r = eval $_[0]; $ExtUtils::Embed::Glue::error = $@; $r }
sub t_replace {
  my ($re, $rep) = ($_[1], $_[2]);
  my $n = 0;
  $_[0] =~ s{$re}{
    my @g = ($&, map { ${$_} } 1 .. $#-);
    ++$n;
    (my $t = $rep) =~ s/\$(?:(\d+)|\{(\d+)\})/my $i = defined $1 ? $1 : $2; defined $g[$i] ? $g[$i] : ''/ge;
    $t
  }ge;
  $n;
}
sub t_restart_search { pos($_[0]) = $_[1]; return }
sub t_pos { pos($_[0]) }
sub t_find { my $re = $_[1]; $_[0] =~ /$re/ ? 1 : 0 }
sub t_find_next { my $re = $_[1]; $_[0] =~ /$re/gc ? 1 : 0 }
sub t_bind_up_matches {
  my $a = $_[0];
  @$a = ();
  for my $v (@{^CAPTURE}) {
    last unless defined $v;
    push @$a, $v;
  }
  return;
}
sub t_find_inquire {
  my $re = $_[1];
  if ($_[0] =~ /$re/) { t_bind_up_matches($_[2]); return 1 }
  0;
}
sub t_find_inquire_next {
  my $re = $_[1];
  if ($_[0] =~ /$re/g) { t_bind_up_matches($_[2]); return 1 }
  0;
}
sub t_find_all { my $re = $_[1]; my @m = ($_[0] =~ /$re/g); @{$_[2]} = @m; scalar @m }
sub t_find_all_count { my $re = $_[1]; my @m = ($_[0] =~ /$re/g); scalar @m }
my %closing = ('(' => ')', '[' => ']', '{' => '}', '<' => '>');
sub t_compile_find {
  my $text = $_[0];
  my ($re, $mods) = ($text, '');
  if ($text =~ m{\A(?:/|m([[:punct:]]))}) {
    my $open = defined $1 ? $1 : '/';
    my $start = defined $1 ? 2 : 1;
    my $end = rindex($text, exists $closing{$open} ? $closing{$open} : $open);
    return undef if $end < $start;
    $re = substr($text, $start, $end - $start);
    $mods = substr($text, $end + 1);
    return undef unless $mods =~ /\A[gimsx]*\z/;
  }
  my $global = ($mods =~ tr/g//d);
  my $qr = eval { $mods eq '' ? qr/$re/ : qr/(?$mods)$re/ };
  return undef unless defined $qr;
  return sub {
    if ($_[0] =~ /$qr/g) { t_bind_up_matches($_[1]) if defined $_[1]; return 1 }
    0;
  } if $global;
  sub {
    if ($_[0] =~ $qr) { t_bind_up_matches($_[1]) if defined $_[1]; return 1 }
    0;
  };
}
sub t_index { index($_[0], $_[1], $_[2]) }
sub t_rindex { defined $_[2] ? rindex($_[0], $_[1], $_[2]) : rindex($_[0], $_[1]) }
sub t_use {
  my ($module, @imports) = @_;
  my $ok = $module =~ /\A[A-Za-z_]\w*(?:::\w+)*\z/;
  my $error = 'not a module name';
  if ($ok) {
    (my $file = "$module.pm") =~ s{::}{/}g;
    $ok = eval { package main; require $file; $module->import(@imports); 1 };
    ($error = $@) =~ s/\n\z// unless $ok;
  }
  print STDERR "error in use $module: $error\n" unless $ok;
  $ok ? 1 : 0;
}
sub t_substr { defined $_[2] ? substr($_[0], $_[1], $_[2]) : substr($_[0], $_[1]) }
sub t_rep_substr {
  if (@_ > 3) { substr($_[0], $_[1], $_[2]) = $_[3] } else { substr($_[0], $_[1]) = $_[2] }
  return;
}
sub t_split {
  my ($a, $re, $s, $limit) = @_;
  @$a = defined $limit ? split(/$re/, $s, $limit) : split(/$re/, $s);
  scalar @$a;
}
sub t_remove_elements { splice(@{$_[0]}, $_[1], $_[2]); return }
sub t_sort_array { @{$_[0]} = sort @{$_[1]}; return }
sub t_assign_array { @{$_[0]} = @{$_[1]}; 1 }
package main;
use vars map { '$' . $_ } 1 .. 20;
)GLUE";

const char* const glueNames[wPerl::GlueSubCount] = {
    "t_eval", "t_replace", "t_restart_search", "t_pos", "t_find", "t_find_next", "t_find_inquire",
    "t_find_inquire_next", "t_find_all", "t_find_all_count", "t_compile_find", "t_index", "t_rindex", "t_use",
    "t_substr", "t_rep_substr", "t_split", "t_remove_elements", "t_sort_array", "t_assign_array"};

const char* const glueError = "ExtUtils::Embed::Glue::error";

void xs_init(pTHX) {
  static char file[] = __FILE__;
  newXS("DynaLoader::boot_DynaLoader", boot_DynaLoader, file);
}

// Perl installs handlers of its own (construction ignores SIGFPE, %SIG in
// user code takes SIGINT): the shell's are put back after every entry.
class SignalsKept {
 public:
  SignalsKept() {
    for (int i = 0; i < count; ++i) sigaction(kept[i], nullptr, &saved[i]);
  }
  ~SignalsKept() {
    for (int i = 0; i < count; ++i) sigaction(kept[i], &saved[i], nullptr);
  }

 private:
  static constexpr int count = 3;
  static constexpr int kept[count] = {SIGINT, SIGQUIT, SIGFPE};
  struct sigaction saved[count];
};

void systemInit() {
  static bool done = false;
  if (done) return;
  done = true;
  static char name[] = "tarno";
  static char* arguments[] = {name, nullptr};
  static int argc = 1;
  static char** argv = arguments;
  static char** env = environ;
  PERL_SYS_INIT3(&argc, &argv, &env);
}

void setContext(PerlInterpreter* perl) {
  if (perl) PERL_SET_CONTEXT(perl);
}

PerlInterpreter* runningPerl() {
  return wPerl::running_interpreter ? wPerl::running_interpreter->perl() : nullptr;
}

// What a call may run: only the glue package's own code (which prints
// nothing and touches no signal), or code of the user as well.
enum class Runs { Glue, UserCode };

// A value whose reading may run user code: an object with overloaded
// operators, or a tied or otherwise magical value or array.
bool mayRunCode(pTHX_ const perlcall::Arg* arguments, int count) {
  for (int i = 0; i < count; ++i) {
    const perlcall::Arg& a = arguments[i];
    SV* v = a.kind == perlcall::Arg::Alias     ? a.value
            : a.kind == perlcall::Arg::ArrayRef ? reinterpret_cast<SV*>(a.array)
                                                : nullptr;
    if (v && (SvROK(v) || SvMAGICAL(v))) return true;
  }
  return false;
}

// The calling protocol: scope, temporaries, mark, arguments, a scalar call
// under G_EVAL, the single result copied out before the temporaries go.
// Around user code our output is flushed first and the signal handlers are
// put back afterwards.
SV* callIn(PerlInterpreter* my_perl, SV* code, const perlcall::Arg* arguments, int count, bool undefIsNull,
           Runs runs) {
  if (!my_perl || !code) return nullptr;
  PERL_SET_CONTEXT(my_perl);
  std::optional<SignalsKept> signals;
  if (runs == Runs::UserCode || mayRunCode(aTHX_ arguments, count)) {
    std::cout.flush();
    std::fflush(stdout);
    signals.emplace();
  }
  dSP;
  ENTER;
  SAVETMPS;
  PUSHMARK(SP);
  for (int i = 0; i < count; ++i) {
    const perlcall::Arg& a = arguments[i];
    switch (a.kind) {
      case perlcall::Arg::Text:
        mXPUSHs(newSVpv(a.text, 0));
        break;
      case perlcall::Arg::Integer:
        mXPUSHs(newSViv(static_cast<IV>(a.number)));
        break;
      case perlcall::Arg::Alias:
        XPUSHs(a.value ? a.value : &PL_sv_undef);
        break;
      case perlcall::Arg::ArrayRef:
        if (a.array)
          mXPUSHs(newRV_inc(reinterpret_cast<SV*>(a.array)));
        else
          XPUSHs(&PL_sv_undef);
        break;
      case perlcall::Arg::Undefined:
        XPUSHs(&PL_sv_undef);
        break;
    }
  }
  PUTBACK;
  int returned = call_sv(code, G_SCALAR | G_EVAL);
  SPAGAIN;
  SV* result = nullptr;
  if (returned == 1) {
    SV* r = POPs;
    if (!SvTRUE(ERRSV) && (!undefIsNull || SvOK(r))) result = newSVsv(r);
  } else {
    SP -= returned;
  }
  PUTBACK;
  FREETMPS;
  LEAVE;
  return result;
}

// A result of another interpreter handed on as a value of the running one:
// every value operation works in the running interpreter, so a value of
// another would be read and freed there. Its bytes are copied across and the
// original freed where it was made.
SV* adoptResult(PerlInterpreter* from, SV* owned) {
  PerlInterpreter* running = runningPerl();
  if (from == running) return owned;
  std::string bytes;
  bool defined = false;
  if (owned) {
    dTHXa(from);
    PERL_SET_CONTEXT(from);
    if (SvOK(owned)) {
      STRLEN n = 0;
      const char* p = SvPV(owned, n);
      bytes.assign(p, n);
      defined = true;
    }
    SvREFCNT_dec(owned);
  }
  setContext(running);
  if (!running || !defined) return nullptr;
  dTHXa(running);
  return newSVpvn(bytes.data(), bytes.size());
}

}  // namespace

wPerl* wPerl::running_interpreter = nullptr;

namespace perlcall {

::interpreter* enter() {
  PerlInterpreter* perl = runningPerl();
  setContext(perl);
  return perl;
}

sv* call(sv* code, std::initializer_list<Arg> arguments) {
  return callIn(runningPerl(), code, arguments.begin(), static_cast<int>(arguments.size()), false, Runs::Glue);
}

sv* callGlue(Glue which, std::initializer_list<Arg> arguments) {
  wPerl* perl = wPerl::running_interpreter;
  if (!perl) return nullptr;
  Runs runs = which == perlcall::t_eval || which == perlcall::t_use ? Runs::UserCode : Runs::Glue;
  return callIn(perl->perl(), perl->glue(which), arguments.begin(), static_cast<int>(arguments.size()), false, runs);
}

bool truth(sv* owned) {
  if (!owned) return false;
  dTHXa(enter());
  bool result = SvTRUE(owned);
  SvREFCNT_dec(owned);
  return result;
}

long long integer(sv* owned, long long fallback) {
  if (!owned) return fallback;
  dTHXa(enter());
  long long result = SvOK(owned) ? static_cast<long long>(SvIV(owned)) : fallback;
  SvREFCNT_dec(owned);
  return result;
}

}  // namespace perlcall

wPerl::wPerl() { build(gluePackage); }

wPerl::wPerl(const char* glue) { build(glue ? glue : ""); }

void wPerl::build(const char* glue) {
  systemInit();
  SignalsKept signals;
  PerlInterpreter* my_perl = perl_alloc();
  if (!my_perl) return;
  PERL_SET_CONTEXT(my_perl);
  perl_construct(my_perl);
  PL_exit_flags |= PERL_EXIT_DESTRUCT_END;
  std::string text(glue);
  char name[] = "embedded_perl";
  char dashE[] = "-e";
  char* arguments[] = {name, dashE, text.data(), nullptr};
  if (perl_parse(my_perl, xs_init, 3, arguments, nullptr) == 0) perl_run(my_perl);
  bool complete = true;
  for (int i = 0; i < GlueSubCount; ++i) {
    std::string full = std::string("ExtUtils::Embed::Glue::") + glueNames[i];
    glue_subs[i] = reinterpret_cast<SV*>(get_cv(full.c_str(), 0));
    if (!glue_subs[i]) complete = false;
  }
  if (complete) {
    interpreter = my_perl;
    if (!running_interpreter) running_interpreter = this;
  } else {
    perl_destruct(my_perl);
    perl_free(my_perl);
  }
  setContext(runningPerl());
}

wPerl::~wPerl() {
  if (running_interpreter == this) {
    // The running interpreter lives to the end of the process: values held
    // elsewhere may still point into it.
    running_interpreter = nullptr;
    return;
  }
  if (interpreter) {
    PERL_SET_CONTEXT(interpreter);
    perl_destruct(interpreter);
    perl_free(interpreter);
    setContext(runningPerl());
  }
}

wPerl* wPerl::run() {
  if (!running_interpreter) {
    wPerl* built = new wPerl;  // kept to the end of the process
    if (!built->ready()) {
      delete built;
      return nullptr;
    }
  }
  return running_interpreter;
}

wPerlScalar wPerl::eval(const char* code) {
  if (!interpreter || !code) return {};
  perlcall::Arg argument = perlcall::Arg::of(code);
  SV* result = callIn(interpreter, glue_subs[perlcall::t_eval], &argument, 1, false, Runs::UserCode);
  dTHXa(interpreter);
  SV* error = get_sv(glueError, 0);
  bool failed = error && SvTRUE(error);
  if (failed) std::fprintf(stderr, "eval '%s' failed: %s\n", code, SvPV_nolen(error));
  if (failed) {
    if (result) SvREFCNT_dec(result);
    setContext(runningPerl());
    return {};
  }
  return wPerlScalar(adoptResult(interpreter, result), wPerlScalar::XV_Keep{});
}

bool wPerl::use(const char* module, const char* a1) const {
  const char* arguments[] = {a1};
  return internal_use(module, 1, arguments);
}

bool wPerl::use(const char* module, const char* a1, const char* a2) const {
  const char* arguments[] = {a1, a2};
  return internal_use(module, 2, arguments);
}

bool wPerl::use(const char* module, const char* a1, const char* a2, const char* a3) const {
  const char* arguments[] = {a1, a2, a3};
  return internal_use(module, 3, arguments);
}

bool wPerl::use(const char* module, const char* a1, const char* a2, const char* a3, const char* a4) const {
  const char* arguments[] = {a1, a2, a3, a4};
  return internal_use(module, 4, arguments);
}

bool wPerl::internal_use(const char* module, int count, const char** arguments) const {
  if (!interpreter || !module) return false;
  perlcall::Arg list[8];
  if (count < 0 || count > 7) return false;
  list[0] = perlcall::Arg::of(module);
  for (int i = 0; i < count; ++i) {
    if (!arguments[i]) return false;
    list[i + 1] = perlcall::Arg::of(arguments[i]);
  }
  SV* result = callIn(interpreter, glue_subs[perlcall::t_use], list, count + 1, false, Runs::UserCode);
  setContext(interpreter);
  bool ok = perlcall::truth(result);
  setContext(runningPerl());
  return ok;
}

sv* wPerl::internal_call(const sv* code, int count, const sv** arguments) const {
  if (!interpreter || !code || count < 0 || count > 8) return nullptr;
  perlcall::Arg list[8];
  for (int i = 0; i < count; ++i) list[i] = perlcall::Arg::alias(const_cast<SV*>(arguments[i]));
  SV* result = callIn(interpreter, const_cast<SV*>(code), list, count, true, Runs::UserCode);
  return adoptResult(interpreter, result);
}

const wPerlScalar& wPerl::undef() {
  static const wPerlScalar* shared = nullptr;
  if (!shared) {
    PerlInterpreter* my_perl = runningPerl();
    static wPerlScalar kept(my_perl ? &PL_sv_undef : nullptr, wPerlScalar::XV_Share{});
    shared = &kept;
  }
  return *shared;
}

wPerlScalarShadow wPerl::scalar(const char* name, LookupModifier modifier) const {
  PerlInterpreter* my_perl = perlcall::enter();
  if (!my_perl || !name) return wPerlScalarShadow(nullptr);
  return wPerlScalarShadow(get_sv(name, modifier == Lookup_Create ? GV_ADD : 0));
}

wPerlArrayShadow wPerl::array(const char* name, LookupModifier modifier) const {
  PerlInterpreter* my_perl = perlcall::enter();
  if (!my_perl || !name) return wPerlArrayShadow(static_cast<AV*>(nullptr));
  return wPerlArrayShadow(get_av(name, modifier == Lookup_Create ? GV_ADD : 0));
}

wPerlHashShadow wPerl::hash(const char* name, LookupModifier modifier) const {
  PerlInterpreter* my_perl = perlcall::enter();
  if (!my_perl || !name) return wPerlHashShadow(nullptr);
  return wPerlHashShadow(get_hv(name, modifier == Lookup_Create ? GV_ADD : 0));
}

wPerlScalarShadow wPerl::subroutine(const char* name) const {
  PerlInterpreter* my_perl = perlcall::enter();
  if (!my_perl || !name) return wPerlScalarShadow(nullptr);
  CV* code = get_cv(name, 0);
  if (!code) return wPerlScalarShadow(nullptr);
  SV* reference = newRV_inc(reinterpret_cast<SV*>(code));
  wPerlScalarShadow shadow(reference);
  SvREFCNT_dec(reference);
  return shadow;
}

}  // namespace tarno
