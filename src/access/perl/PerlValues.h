// Helpers the Perl value classes share: making the running interpreter
// current (building it when the operation must), and the value an element
// store takes for a scalar wrapper. Only the Perl sources include this, after
// Perl's own headers.
#pragma once

#include "access/perl/PerlCall.h"
#include "access/perl/wPerl.h"
#include "access/perl/wPerlScalar.h"

namespace tarno::perlcall {

// The running interpreter made current, built first when there is none.
inline ::interpreter* ensure() {
  wPerl::run();
  return enter();
}

}  // namespace tarno::perlcall
