// The built-in predicates of the access layer: the dispatcher by name and
// arity, and the routines behind "=", the type tests, the comparisons, the
// conversions between strings, numbers and objects, arithmetic atoms, the
// string built-ins, "sgmlprint" and POSIX "match" ("pmatch" has a file of its
// own). Every answer is a new iterator of rows over the atom's positions.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "access/OMAccess.h"
#include "access/builtins/BuiltinNumbers.h"
#include "access/builtins/BuiltinTexts.h"
#include "access/builtins/MatchRowsIterator.h"
#include "access/builtins/MyRegex.h"
#include "access/builtins/RegexCall.h"
#include "access/iterators/DummyIterator.h"
#include "language/vocabulary/SymTab.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {

// Answers built-in atoms. matchBuiltIn finds the name and arity in a table and passes the
// arguments to a routine that tests the bound positions and, where it can, fills a free one; Free
// marks such an unbound position. Most routines return a truth value, which goes with the row into
// a one-row iterator. Pattern calls collect many rows instead: matchPattern prepares a RegexCall,
// regexCall points to it while the search runs, and handleFormat adds a row for each match that
// fits. Results are written to local rows, so the caller's arguments stay as they were.
const InternalName& Free = InternalName::UndefinedObject;

const Error UnknownPred(6, 204, Error::Warning, "UnknownPred", "No lexical representation for builtin predicate",
                        "OMAccess::match", "");
const Error TwoUndefined(6, 204, Error::Warning, "Two", "Got two UndefinedObject as argument", "EqIterator::first()",
                         "");
// Reported when too few positions are bound to leave a finite answer, for instance strlen with
// both the string and the length free.
const Error AnswerNotSafe(6, 110, Error::RealError, "Answer not safe",
                          "Matching arguments describe an infinite set. Unable to compute the answer set.", "method",
                          "");
const Error StrcatTooLong(6, 111, Error::RealError, "String too long", "Resulting string is too long",
                          "OMAccess::strcat", "");
const Error FormatTooLong(6, 111, Error::RealError, "String too long", "Resulting string is too long",
                          "OMAccess::handleFormat", "");

void report(const Error& error) { CentralErrorHandler.Report(error); }

// Also used for a known name with an arity it does not take, such as strlen with three arguments,
// which is why the arity is part of the message.
void reportUnknownBuiltIn(const std::string& name, int arity) {
  report(Error(6, 204, Error::Warning, "UnknownBuiltIn",
               "Unknown built in predicate " + name + " with arity " + std::to_string(arity), "OMAccess::match", ""));
}

// Takes the pattern as the atom wrote it, before refreshPattern turns its escapes into control
// characters, so the message shows what the user typed.
void reportInvalidPattern(std::string_view pattern, const std::string& reason) {
  report(Error(6, 112, Error::RealError, "InvalidPattern",
               "Invalid regular expression \"" + std::string(pattern) + "\": " + reason, "OMAccess::matchregexp",
               ""));
}

// The built-in predicates in the order the dispatcher tries their names.
enum class BuiltIn {
  // Integer, String and Float must stay next to each other in this order: matchBuiltIn subtracts
  // Integer from the kind to index its table of wanted types.
  Describe, Equiv, Equal, Less, Greater, LessEqual, GreaterEqual, Integer, String, Float,
  Substr, Strcat, Strlen, String2Numeric, String2Object, Match, PMatch, SgmlPrint
};

struct BuiltInEntry {
  std::string_view name;
  BuiltIn kind;
  int minArity;
  int maxArity;  // -1: no upper bound, and only even arities
};

// Both string2integer and string2float lead to the same routine, so neither insists on the kind of
// number its name mentions.
constexpr BuiltInEntry builtIns[] = {
    {"describe", BuiltIn::Describe, 4, 5},
    {"equiv", BuiltIn::Equiv, 2, 2},
    {"=", BuiltIn::Equal, 2, 2},
    {"<", BuiltIn::Less, 2, 2},
    {">", BuiltIn::Greater, 2, 2},
    {"<=", BuiltIn::LessEqual, 2, 2},
    {">=", BuiltIn::GreaterEqual, 2, 2},
    {"integer", BuiltIn::Integer, 1, 1},
    {"string", BuiltIn::String, 1, 1},
    {"float", BuiltIn::Float, 1, 1},
    {"substr", BuiltIn::Substr, 2, 2},
    {"strcat", BuiltIn::Strcat, 3, 3},
    {"strlen", BuiltIn::Strlen, 2, 2},
    {"string2integer", BuiltIn::String2Numeric, 2, 2},
    {"string2float", BuiltIn::String2Numeric, 2, 2},
    {"string2object", BuiltIn::String2Object, 2, 2},
    {"match", BuiltIn::Match, 4, -1},
    {"pmatch", BuiltIn::PMatch, 4, -1},
    {"sgmlprint", BuiltIn::SgmlPrint, 2, 2},
};

// The arity is part of the search. "match" takes 4, 6, 8 and so on, because each format brings one
// result position; with 5 the remainder test fails and the answer is null.
const BuiltInEntry* findBuiltIn(std::string_view name, int arity) {
  for (const BuiltInEntry& entry : builtIns) {
    if (entry.name != name) continue;
    bool fits = arity >= entry.minArity &&
                (entry.maxArity < 0 ? arity % 2 == 0 : arity <= entry.maxArity);
    if (fits) return &entry;
  }
  return nullptr;
}

// holds is a truth value: the tests pass 0 or 1, while sgmlprint passes the count of what it
// printed.
Iterator* oneRow(const InternalName* row, int width, int holds) { return new DummyIterator(row, width, holds); }

bool isString(const InternalName& x) { return x.getType() == InternalName::StringValue; }

// The stored text of an identifier as the object base prints it; a string
// keeps its double quotes.
std::string storedText(OMAccess& access, const InternalName& x) {
  std::string text;
  access.makeString(x, text, 0, 0);
  return text;
}

// The string object of a stored text, made on first use.
InternalName stringObject(OMAccess& access, const std::string& stored) {
  return access.mapStrToObj(stored, InternalName::StringValue);
}

bool holdsComparison(BuiltIn kind, double x, double y) {
  switch (kind) {
    case BuiltIn::Less: return x < y;
    case BuiltIn::Greater: return x > y;
    case BuiltIn::LessEqual: return x <= y;
    case BuiltIn::GreaterEqual: return x >= y;
    // Reached when NumericComparison is given an operator such as "=", which is in the table with
    // arity 2 but is no ordering.
    default: return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared by the pattern built-ins

bool RegexCall::acceptResult(OMAccess& access, int k, const std::string& text) {
  // k is the position of a format and r that of its result. With arity 6 there are two formats at
  // 2 and 3, so k = 2 gives 4 and k = 3 gives 5.
  std::size_t r = static_cast<std::size_t>(formats + k);
  // A bound result acts as a filter: both texts carry their quotes, and one difference rejects the
  // row.
  if (regexBound[r] && regexArgTexts[r] != text) return false;
  regexRow[r] = stringObject(access, text);
  return true;
}

// The width 2 + 2 * formats equals the arity, which findBuiltIn has made sure is even.
void RegexCall::addRow() { regexResults->addRow(regexRow.data(), 2 + 2 * formats); }

// Gives false when the object has no file name or the file cannot be opened or read; bytes is then
// left untouched.
bool readDocument(OMAccess& access, const InternalName& document, std::string& bytes) {
  std::string fileName;
  if (!access.getFilename(document, fileName)) return false;
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  // The file stream is tested and not content: inserting an empty file sets the fail bit of
  // content, yet an empty document is a valid, empty text.
  if (file.bad()) return false;
  bytes = std::move(content).str();
  return true;
}

// The subject is a copy, so converting it does not reach the atom's row. A number is searched as
// its digits, and whatever is no string after that is taken as a document.
bool subjectText(OMAccess& access, InternalName subject, std::string& text) {
  subject = access.resolveAnnotatedLiteral(subject);
  access.Literal2String(subject);
  if (isString(subject)) {
    // The view points into a temporary that lives until the end of this statement, so it has to be
    // copied into text here.
    text = stringContent(storedText(access, subject));
    return true;
  }
  return readDocument(access, subject, text);
}

// ---------------------------------------------------------------------------
// Dispatch

Iterator* OMAccess::matchBuiltIn(FSymbol name, InternalName* args, int arity, Iterator* previous) {
  // Done before anything can return, so the previous iterator is given up on the error paths too
  // and the caller must not use it afterwards.
  if (previous) MemoryManager::release(previous);
  // The name as the symbol table writes it; "NULL" when it has none.
  SymTab* table = getSymTab();
  std::string text = table ? table->getName(name) : std::string();
  if (text.empty() || text == "NULL") {
    report(UnknownPred);
    return nullptr;
  }
  // Null arguments are reported like an unknown predicate, so the cases below can read args
  // freely.
  const BuiltInEntry* entry = args ? findBuiltIn(text, arity) : nullptr;
  if (!entry) {
    reportUnknownBuiltIn(text, arity);
    return nullptr;
  }

  switch (entry->kind) {
    case BuiltIn::Describe:
      return describe(args, arity);
    case BuiltIn::Equiv:
      if (args[0] == Free || args[1] == Free) {
        report(AnswerNotSafe);
        return nullptr;
      }
      return oneRow(args, arity, equiv(args[0], args[1]));
    case BuiltIn::Equal:
      return matchEquality(args, arity);
    case BuiltIn::Less:
    case BuiltIn::Greater:
    case BuiltIn::LessEqual:
    case BuiltIn::GreaterEqual:
      return oneRow(args, arity, NumericComparison(args[0], args[1], text));
    case BuiltIn::Integer:
    case BuiltIn::String:
    case BuiltIn::Float: {
      // The order mirrors the enum: for Float the index is 2, which selects FloatValue.
      static const unsigned wanted[] = {InternalName::IntegerValue, InternalName::StringValue,
                                        InternalName::FloatValue};
      unsigned type = resolveAnnotatedLiteral(args[0]).getType();
      return oneRow(args, arity, type == wanted[static_cast<int>(entry->kind) - static_cast<int>(BuiltIn::Integer)]);
    }
    case BuiltIn::Substr:
      return oneRow(args, arity, substr(args[0], args[1]));
    case BuiltIn::Strcat: {
      // strcat writes its answer into a free position, so it works on a copy that then becomes the
      // answer row.
      InternalName row[3] = {args[0], args[1], args[2]};
      int holds = strcat(row[0], row[1], row[2]);
      return oneRow(row, arity, holds);
    }
    case BuiltIn::Strlen:
    case BuiltIn::String2Numeric:
    case BuiltIn::String2Object: {
      InternalName row[2] = {args[0], args[1]};
      // Inside this class strlen means the member function, which hides the C library function of
      // that name.
      int holds = entry->kind == BuiltIn::Strlen           ? strlen(row[0], row[1])
                  : entry->kind == BuiltIn::String2Numeric ? String2Numeric(row[0], row[1])
                                                           : String2Object(row[0], row[1]);
      return oneRow(row, arity, holds);
    }
    case BuiltIn::Match:
    case BuiltIn::PMatch:
      return matchPattern(args, arity, entry->kind == BuiltIn::PMatch);
    case BuiltIn::SgmlPrint:
      return matchSgmlPrint(args, arity);
  }
  return nullptr;
}

// A single free side takes the value of the other, which makes the atom hold. Names are compared
// as they stand, without resolving annotated literals as equiv does.
Iterator* OMAccess::matchEquality(InternalName* args, int arity) {
  InternalName row[2] = {args[0], args[1]};
  if (row[0] == Free && row[1] == Free) {
    report(TwoUndefined);
    return oneRow(row, arity, 0);
  }
  if (row[1] == Free) row[1] = row[0];
  if (row[0] == Free) row[0] = row[1];
  // Two different names still count as equal when both are numbers of the same value, so the
  // integer 2 equals the float 2.0. The row keeps both names.
  bool holds = row[0] == row[1] || (isNumber(row[0]) && isNumber(row[1]) && numberValue(row[0]) == numberValue(row[1]));
  return oneRow(row, arity, holds);
}

// Checks and collects the texts of pattern, formats and bound results once, before the search.
// With arity 6, formats is 2: position 0 is the subject, 1 the pattern, 2 and 3 the formats, 4 and
// 5 the results.
Iterator* OMAccess::matchPattern(InternalName* args, int arity, bool perl) {
  RegexCall call;
  call.formats = (arity - 2) / 2;
  call.regexRow.assign(args, args + arity);
  call.regexArgTexts.assign(static_cast<std::size_t>(arity), std::string());
  call.regexBound.assign(static_cast<std::size_t>(arity), 0);
  bool valid = true;
  // Starts at 1 because the subject may be a document and not a string; matchregexp reads it
  // through subjectText.
  for (int i = 1; i < arity; ++i) {
    if (args[i] == Free) {
      // Only result positions may be free. With arity 6 and two formats, positions 1 to 3 must be
      // bound.
      if (i < arity - call.formats) valid = false;
      continue;
    }
    call.regexBound[static_cast<std::size_t>(i)] = 1;
    InternalName value = resolveAnnotatedLiteral(args[i]);
    Literal2String(value);
    if (!isString(value)) {
      valid = false;
      continue;
    }
    call.regexArgTexts[static_cast<std::size_t>(i)] = storedText(*this, value);
  }
  // Made even when the arguments are unusable, so the caller gets an empty row set and not null.
  // The call only borrows the pointer; the iterator goes to the caller.
  MatchRowsIterator* results = new MatchRowsIterator(arity);
  call.regexResults = results;
  if (valid) {
    // regexCall points to a local variable while the search runs. Putting the outer value back
    // keeps an enclosing call working and leaves no pointer to call after the return.
    RegexCall* outer = regexCall;
    regexCall = &call;
    if (perl)
      pmatchregexp(args[0], call.formats);
    else
      matchregexp(args, call.formats);
    regexCall = outer;
  }
  return results;
}

Iterator* OMAccess::matchSgmlPrint(InternalName* args, int arity) {
  InternalName row[2] = {args[0], args[1]};
  std::string element = storedText(*this, row[0]);
  std::string target = storedText(*this, row[1]);
  int printed = 0;
  // Compares the stored text, so this is the plain identifier stdout; the string "stdout" keeps
  // its quotes and does not match.
  if (target == "stdout") {
    // C stdio and std::cout may buffer separately, so both are flushed to keep earlier output
    // ahead of the element.
    std::fflush(stdout);
    std::cout.flush();
    printed = sgmlPrint(element, std::cout);
    std::cout.flush();
  } else {
    // Truncated, never created: the atom names a file that must exist.
    int descriptor = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor >= 0) {
      std::ostringstream text;
      printed = sgmlPrint(element, text);
      const std::string& bytes = text.str();
      // write may take fewer bytes than offered, so each round goes on at done; an error or a
      // count of zero ends the loop.
      for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(descriptor);
    }
  }
  return oneRow(row, arity, printed);
}

// ---------------------------------------------------------------------------
// Identity, comparison and conversion

int OMAccess::equiv(InternalName a, InternalName b) {
  // Annotated literals are resolved first, but unlike "=" there is no second comparison by numeric
  // value.
  return resolveAnnotatedLiteral(a) == resolveAnnotatedLiteral(b) ? 1 : 0;
}

int OMAccess::NumericComparison(InternalName a, InternalName b, std::string op) {
  if (a == Free || b == Free) {
    report(AnswerNotSafe);
    return 0;
  }
  a = resolveAnnotatedLiteral(a);
  b = resolveAnnotatedLiteral(b);
  // A bound argument that is no number makes the comparison fail without a report; only a free one
  // is an error.
  if (!isNumber(a) || !isNumber(b)) return 0;
  // The operator arrives as text and goes through the same table as the atom's name, so an
  // operator not listed there simply fails.
  const BuiltInEntry* entry = findBuiltIn(op, 2);
  return entry && holdsComparison(entry->kind, numberValue(a), numberValue(b)) ? 1 : 0;
}

// Returns 1 only when a number was converted: 12 becomes a string whose stored text is "12", four
// characters with the quotes. Zero is no error, it means out is just in. Both may be the same
// object, since in is read before out is written.
int OMAccess::Literal2String(InternalName& in, InternalName& out) {
  if (!isNumber(in)) {
    out = in;
    return 0;
  }
  out = stringObject(*this, quotedText(storedText(*this, in)));
  return 1;
}

int OMAccess::Literal2String(InternalName& x) { return Literal2String(x, x); }

// Works in both directions: a string gives its number, and with s free a number gives its string.
// Both free fails without a report.
int OMAccess::String2Numeric(InternalName& s, InternalName& n) {
  if (s == Free && n == Free) return 0;
  InternalName text = resolveAnnotatedLiteral(s);
  // Lets a number stand in the string position, by reading back its own digits.
  Literal2String(text);
  InternalName number = resolveAnnotatedLiteral(n);
  if (isString(text)) {
    double value = 0;
    InternalName read;
    if (!readLeadingNumber(stringContent(storedText(*this, text)), value) || !numberName(value, read))
      return 0;
    // Compared by value, so the number's kind does not matter here.
    if (isNumber(number)) return numberValue(number) == numberValue(read) ? 1 : 0;
    if (number == Free) {
      // Assigned only after the text has been read and named as a number, so a failed call leaves
      // n free.
      n = read;
      return 1;
    }
    return 0;
  }
  if (text == Free && isNumber(number)) return Literal2String(number, s);
  return 0;
}

// The first character of the content decides the kind of object: a quote gives a string, "#" or a
// digit a number, a letter an object name. Any other start, and empty content, fails.
int OMAccess::String2Object(InternalName& s, InternalName& o) {
  if (s == Free && o == Free) return 0;
  InternalName text = resolveAnnotatedLiteral(s);
  Literal2String(text);
  InternalName object = resolveAnnotatedLiteral(o);
  // With a number on the object side this is a plain number conversion, whichever side is free.
  if (isNumber(object)) return String2Numeric(s, o);
  if (isString(text)) {
    std::string content(stringContent(storedText(*this, text)));
    if (content.empty()) return 0;
    char first = content[0];
    bool digit = first >= '0' && first <= '9';
    bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    if (first == '#' || digit) return String2Numeric(s, o);
    InternalName target;
    // The content carries quotes of its own and so is already the stored text of a string.
    if (first == '"')
      addObject(getSymTab()->getFSymbol(content, InternalName::StringValue, 0), target);
    else if (letter)
      addObject(getSymTab()->getFSymbol(make_lowercase(content), InternalName::FunctionSym, 0), target);
    else
      return 0;
    if (object == Free) {
      o = target;
      return 1;
    }
    return object == target ? 1 : 0;
  }
  // The reverse direction puts quotes around the object's stored text. A string object thus ends
  // up with two pairs, which the branch for a leading quote undoes.
  if (text == Free) {
    s = stringObject(*this, quotedText(storedText(*this, object)));
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Arithmetic and constants

Iterator* OMAccess::Arithmetic(InternalName* args, int n, MethodType op) {
  // Solves an atom with at most one free position; with all three bound it only checks them.
  if (n != 3 || !args) return nullptr;
  InternalName row[3] = {args[0], args[1], args[2]};
  double values[3] = {0, 0, 0};
  int freePosition = -1;
  int freeCount = 0;
  for (int i = 0; i < 3; ++i) {
    InternalName value = resolveAnnotatedLiteral(row[i]);
    if (value == Free) {
      ++freeCount;
      // The value at a free position stays 0 as a placeholder, and freePosition tells
      // solveArithmetic to compute it.
      freePosition = i;
    } else if (isNumber(value)) {
      values[i] = numberValue(value);
    } else {
      return oneRow(row, 3, 0);
    }
  }
  if (freeCount > 1) {
    report(AnswerNotSafe);
    return oneRow(row, 3, 0);
  }
  InternalName result;
  ArithmeticOutcome outcome = solveArithmetic(op, values, freePosition, result);
  if (outcome == ArithmeticOutcome::DivisionByZero) report(DivisionByZero);
  bool holds = outcome == ArithmeticOutcome::Holds;
  // freePosition is still -1 when all three were bound, and then the row is returned unchanged.
  if (holds && freePosition >= 0) row[freePosition] = result;
  return oneRow(row, 3, holds);
}

int OMAccess::mapToInternalName(const FSymbol& s, InternalName& out) {
  // Numbers carry their value in the key and need no object base. Strings and all other symbols
  // do, so they give 0 when om is null.
  switch (s.getType()) {
    case InternalName::IntegerValue:
      out = InternalName(s.getKey(), InternalName::IntegerValue, 0);
      return 1;
    case InternalName::FloatValue:
      out = InternalName(s.getKey(), InternalName::FloatValue, 0);
      return 1;
    case InternalName::StringValue:
      if (!om) return 0;
      addObject(s, out);
      return 1;
    default:
      return om ? om->mapToInternalName(s, out) : 0;
  }
}

// ---------------------------------------------------------------------------
// String built-ins

InternalName OMAccess::normaliseStringArgument(InternalName x) {
  // Resolving comes before the number test, so an annotated number also ends up as a string.
  x = resolveAnnotatedLiteral(x);
  Literal2String(x);
  return x;
}

int OMAccess::strlen(InternalName s, InternalName& n) {
  if (s == Free && n == Free) {
    report(AnswerNotSafe);
    return 0;
  }
  s = normaliseStringArgument(s);
  InternalName length = resolveAnnotatedLiteral(n);
  if (!isString(s)) return 0;
  // Counts bytes without the quotes: the stored text "abc" has five characters and gives 3, while
  // a letter of two UTF-8 bytes counts twice.
  int size = static_cast<int>(stringContent(storedText(*this, s)).size());
  // A bound length must be an integer, so a float fails even when its value is right.
  if (length != Free) return length.getType() == InternalName::IntegerValue && length.getKey() == size ? 1 : 0;
  n = InternalName(size, InternalName::IntegerValue, 0);
  return 1;
}

int OMAccess::substr(InternalName p, InternalName s) {
  if (s == Free) {
    report(AnswerNotSafe);
    return 0;
  }
  p = normaliseStringArgument(p);
  s = normaliseStringArgument(s);
  if (!isString(p)) return 0;
  std::string pattern(stringContent(storedText(*this, p)));
  // Case is ignored for ASCII letters, so "LL" is found in "Hello".
  if (isString(s)) return containsIgnoringCase(stringContent(storedText(*this, s)), pattern) ? 1 : 0;
  std::string document;
  // An empty pattern is refused for a document before the file is opened, though it holds for
  // every string.
  if (pattern.empty() || !readDocument(*this, s, document)) return 0;
  return containsIgnoringCase(document, pattern) ? 1 : 0;
}

// Any one free position is computed from the other two: "ab" and "cd" give "abcd", and "abcd" with
// the end "cd" gives the start "ab". With two free positions the answer is not safe.
int OMAccess::strcat(InternalName& a, InternalName& b, InternalName& c) {
  InternalName first = normaliseStringArgument(a);
  InternalName second = normaliseStringArgument(b);
  InternalName whole = normaliseStringArgument(c);
  // Returns an owned string because the stored text it views is gone when the lambda returns.
  auto content = [this](const InternalName& x) { return std::string(stringContent(storedText(*this, x))); };
  if (c == Free) {
    if (a == Free || b == Free) {
      report(AnswerNotSafe);
      return 0;
    }
    if (!isString(first) || !isString(second)) return 0;
    std::string joined = content(first) + content(second);
    // The limit counts the content alone; with its two quotes the longest result has 32768
    // characters.
    if (joined.size() > MaxStringContent) {
      report(StrcatTooLong);
      return 0;
    }
    c = stringObject(*this, quotedText(joined));
    return 1;
  }
  if (a == Free) {
    if (b == Free) {
      report(AnswerNotSafe);
      return 0;
    }
    if (!isString(whole) || !isString(second)) return 0;
    std::string all = content(whole), end = content(second);
    // The sizes are compared first, since the unsigned difference would wrap when the ending is
    // longer than the whole.
    if (all.size() < end.size() || all.compare(all.size() - end.size(), end.size(), end) != 0) return 0;
    a = stringObject(*this, quotedText(std::string_view(all).substr(0, all.size() - end.size())));
    return 1;
  }
  if (b == Free) {
    if (!isString(whole) || !isString(first)) return 0;
    std::string all = content(whole), start = content(first);
    if (all.compare(0, start.size(), start) != 0 || all.size() < start.size()) return 0;
    b = stringObject(*this, quotedText(std::string_view(all).substr(start.size())));
    return 1;
  }
  if (!isString(first) || !isString(second) || !isString(whole)) return 0;
  return content(first) + content(second) == content(whole) ? 1 : 0;
}

int OMAccess::sgmlPrint(std::string& name, std::ostream& out) {
  InternalName element;
  if (!getObjectOrPred(name, element, -1) || element == Free) return 0;
  // Holds the elements on the path from the root to the current one, so it starts empty for each
  // print.
  set<InternalName> printing;
  return sgmlPrintElement(element, out, printing, 1);
}

// Writes one element and recurses into its children, returning the number of its attributes and
// direct children. Two attributes and one text child give 3; what nested calls return is not
// added.
int OMAccess::sgmlPrintElement(const InternalName& element, std::ostream& out, set<InternalName>& printing,
                               int depth) {
  // An element on the way down is not entered again: facts may lead back.
  if (printing.member(element)) return 0;
  if (depth > maxSgmlNesting) {
    // Too deep: the element's tag with its id only, so that a chain of any
    // length ends.
    InternalName pattern[4] = {element, Free, InternalName(0, InternalName::IntegerValue, 0), Free};
    auto tag = ManagedRef<Iterator>::adopt(match(MtFunc, pattern, 4, nullptr));
    if (!tag || !tag->first()) return 0;
    out << "\n<" << storedText(*this, tag->atColumn(2)) << " id='" << storedText(*this, element) << "' />\n";
    return 1;
  }
  printing.insert(element);
  int count = 0;
  std::string closing;
  Iterator* children = nullptr;
  // Children are read by position from 0 up, and the first position without an answer ends the
  // element. One with nothing at position 0 prints nothing and returns 0.
  for (int position = 0;; ++position) {
    InternalName pattern[4] = {element, Free, InternalName(position, InternalName::IntegerValue, 0), Free};
    // The iterator of the previous position is passed back in, so only the last one is released
    // after the loop.
    children = match(MtFunc, pattern, 4, children);
    if (!children || !children->first()) break;
    do {
      InternalName method = children->atColumn(2);
      InternalName child = children->atColumn(4);
      // The tag name comes from the method of the first child, so the opening tag and the
      // attributes can only be written now.
      if (position == 0) {
        closing = storedText(*this, method);
        out << "\n<" << closing;
        InternalName attributePattern[3] = {element, Free, Free};
        Iterator* attributes = match(MtFunc, attributePattern, 3, nullptr);
        if (attributes && attributes->first()) {
          do {
            out << ' ' << storedText(*this, attributes->atColumn(2)) << '='
                << storedText(*this, attributes->atColumn(3));
            ++count;
          } while (attributes->next());
        }
        if (attributes) MemoryManager::release(attributes);
        out << '>';
      }
      ++count;
      if (isString(child))
        out << storedText(*this, child);
      else
        sgmlPrintElement(child, out, printing, depth + 1);
    } while (children->next());
  }
  if (children) MemoryManager::release(children);
  // closing is still empty when no opening tag was written, and then there is none to close.
  if (!closing.empty()) out << "</" << closing << ">\n";
  // Taken off the path again, so the same element may be printed in full under another parent or
  // as a later sibling.
  printing.del(element);
  return count;
}

// ---------------------------------------------------------------------------
// POSIX "match"

void OMAccess::matchregexp(InternalName* args, int n) {
  // The view stays valid because the text belongs to the RegexCall, which lives until matchPattern
  // returns.
  std::string_view written = stringContent(regexCall->regexArgTexts[1]);
  std::string pattern;
  refreshPattern(std::string(written), pattern);
  // Looked up by the text after its escapes are turned, which is what the compiler reads.
  MyRegex& regex = regexCache.get(pattern);
  if (!regex.isValid()) {
    reportInvalidPattern(written, regex.giveErrorText());
    return;
  }
  std::string text;
  // A subject without a readable text gives an empty row set and no report.
  if (!subjectText(*this, args[0], text)) return;
  scanMatches(regex, text.data(), text.size(),
              [&](const char* p, int start, int length) { handleFormat(regex, p, start, length, n); });
}

// Turns one match into at most one row. Any return before the end drops this match only, and the
// scan goes on with the next.
void OMAccess::handleFormat(MyRegex& re, const char* text, int start, int length, int n) {
  RegexCall& call = *regexCall;
  // Formats lie at positions 2 to n + 1, and acceptResult maps each to its result position.
  for (int k = 2; k <= n + 1; ++k) {
    // The opening quote goes in first because the length limit in appendFormatted counts it.
    std::string out = "\"";
    if (!appendFormatted(stringContent(call.regexArgTexts[static_cast<std::size_t>(k)]), re, text, start, length,
                         out)) {
      report(FormatTooLong);
      return;
    }
    out += '"';
    if (!call.acceptResult(*this, k, out)) return;
  }
  // Reached only when every format gave a text that fits its result position, so a half-filled row
  // is never added.
  call.addRow();
}

}  // namespace tarno
