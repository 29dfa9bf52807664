// How the value classes call the glue subs of the running interpreter: the
// arguments of one call and the calling protocol, kept apart from Perl's own
// headers so that only the Perl sources see those.
#pragma once

#include <initializer_list>

struct sv;
struct av;
struct interpreter;

namespace tarno::perlcall {

// Positions of the glue subs in wPerl's table.
enum Glue {
  t_eval, t_replace, t_restart_search, t_pos, t_find, t_find_next, t_find_inquire, t_find_inquire_next,
  t_find_all, t_find_all_count, t_compile_find, t_index, t_rindex, t_use, t_substr, t_rep_substr, t_split,
  t_remove_elements, t_sort_array, t_assign_array
};

struct Arg {
  enum Kind { Text, Integer, Alias, ArrayRef, Undefined } kind;
  const char* text = nullptr;
  long long number = 0;
  sv* value = nullptr;
  av* array = nullptr;

  static Arg of(const char* t) { return {Text, t}; }
  static Arg of(long long n) { return {Integer, nullptr, n}; }
  static Arg alias(sv* s) { return {Alias, nullptr, 0, s}; }
  static Arg ref(av* a) { return {ArrayRef, nullptr, 0, nullptr, a}; }
  static Arg undefined() { return {Undefined}; }
};

// The running interpreter, made current; null when there is none.
::interpreter* enter();
// Calls a routine the glue package made (a compiled pattern: it runs no
// user code) in scalar context under an error trap. The single result,
// copied and owned by the caller, or null (nothing or more than one value
// came back, or the sub died).
sv* call(sv* code, std::initializer_list<Arg> arguments);
// Calls glue sub `which` of the running interpreter likewise (t_eval and
// t_use as user code: our output flushed first, signal handlers kept).
sv* callGlue(Glue which, std::initializer_list<Arg> arguments);
// Perl's truth of an owned result, which is released; null is false.
bool truth(sv* owned);
// Integer form of an owned result (fallback when null), released.
long long integer(sv* owned, long long fallback);

}  // namespace tarno::perlcall
