// A Perl pattern compiled once into a match routine (by the glue package,
// from the pattern as a value: its text is never run as code).
#pragma once

#include "access/perl/wPerlScalar.h"

namespace tarno {

class wPerlPattern : public wPerlScalar {
 public:
  explicit wPerlPattern(const char* text) { compile(text); }
  wPerlPattern(const wPerlPattern&) = delete;
  wPerlPattern& operator=(const wPerlPattern&) = delete;
  ~wPerlPattern() { clobber_closure(); }

  void compile(const char* text);
  bool defined() const { return value != nullptr; }
  sv* routine() const { return value; }
};

}  // namespace tarno
