// Compiling a pattern through the glue package: the text becomes a match
// routine, or the pattern stays empty when it does not compile.
#include "access/perl/wPerlPattern.h"

#include "access/perl/PerlValues.h"

#define PERL_NO_GET_CONTEXT
#include <EXTERN.h>
#include <perl.h>

namespace tarno {

void wPerlPattern::compile(const char* text) {
  clobber_closure();
  release();
  if (!text || !wPerl::running_interpreter) return;
  SV* routine = perlcall::callGlue(perlcall::t_compile_find, {perlcall::Arg::of(text)});
  if (sv_is_true(routine)) {
    value = routine;
  } else if (routine) {
    dTHXa(perlcall::enter());
    SvREFCNT_dec(routine);
  }
}

}  // namespace tarno
