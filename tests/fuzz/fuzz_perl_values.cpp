// Fuzz target: Perl values coming back from "perl" code as identifiers. The
// input is byte 0: outputs per row (1 to 3), byte 1: which outputs are bound,
// then values separated by 0xFF bytes. The values are put into a Perl array
// and the code "push @out, @fuzz_values;" runs through the predicate
// operator's Perl call. Every value must become an integer whose decimal
// text is the value, a float whose printed text is the value, or the string
// whose content is exactly the value; the same from its text and from the
// Perl scalar; and every row must be one of the value groups.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "access/OMAccess.h"
#include "access/perl/PerlIdentifiers.h"
#include "access/perl/wPerl.h"
#include "access/perl/wPerlArray.h"
#include "access/perl/wPerlScalar.h"
#include "evaluation/algebra/Pred.h"
#include "fuzz/FuzzSupport.h"
#include "objectbase/Iterator.h"
#include "objectbase/MainMemOM.h"

namespace {

using namespace tarno;

void require(bool condition) {
  if (!condition) std::abort();
}

std::string textOf(OMAccess& access, const InternalName& x) {
  std::string text;
  access.makeString(x, text, 0, 0);
  return text;
}

void checkIdentifier(OMAccess& access, const std::string& value, const InternalName& x) {
  switch (x.getType()) {
    case InternalName::IntegerValue:
      require(std::to_string(x.getKey()) == value);
      break;
    case InternalName::FloatValue:
      require(textOf(access, x) == "#" + value);
      break;
    default:
      // A string, or one of the predefined objects named by a string (the
      // arrows, as "=>").
      require(textOf(access, x) == "\"" + value + "\"");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceOutput();
  require(Pred::perl() != nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int perRow = 1 + data[0] % 3;
  const int boundMask = data[1];
  std::vector<std::string> values;
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  for (std::size_t at = 0; values.size() < 256;) {
    std::size_t end = rest.find('\xff', at);
    values.emplace_back(rest.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }

  MainMemOM* om = new MainMemOM();
  OMAccess* access = new OMAccess(om);
  MemoryManager::release(om);

  std::vector<InternalName> identifiers;
  wPerlArrayShadow fuzzValues = wPerl::run()->array("main::fuzz_values", wPerl::Lookup_Create);
  fuzzValues.clear();
  for (const std::string& value : values) {
    InternalName x = identifierOfPerlText(*access, value);
    checkIdentifier(*access, value, x);
    wPerlScalar scalar(value.data(), static_cast<unsigned>(value.size()));
    require(identifierOfPerlValue(*access, scalar) == x);
    fuzzValues.push(scalar);
    identifiers.push_back(x);
  }

  // perl("push @out, @fuzz_values;", [], [O1, ..., Oq]), outputs bound to
  // the first group's values where the mask says so.
  const int k = 2;
  const int arity = k + perRow;
  std::vector<InternalName> arguments{
      access->mapStrToObj("\"push @out, @fuzz_values;\"", InternalName::StringValue), InternalName::nilsym};
  for (int j = 0; j < perRow; ++j) {
    bool bound = (boundMask >> j & 1) && static_cast<std::size_t>(j) < identifiers.size();
    arguments.push_back(bound ? identifiers[static_cast<std::size_t>(j)] : InternalName::UndefinedObject);
  }
  Iterator* rows = Pred::handlePerl(*access, arguments.data(), arity, k);
  require(rows != nullptr);
  const std::size_t groups = identifiers.size() / static_cast<std::size_t>(perRow);
  std::size_t count = 0;
  for (int more = rows->first(); more; more = rows->next()) {
    ++count;
    require(rows->width() == arity);
    bool found = false;
    for (std::size_t g = 0; g < groups && !found; ++g) {
      found = true;
      for (int j = 0; j < perRow; ++j)
        found = found && rows->atColumn(k + 1 + j) == identifiers[g * static_cast<std::size_t>(perRow) + static_cast<std::size_t>(j)];
    }
    require(found);
  }
  require(count <= groups);
  if (boundMask % (1 << perRow) == 0) require((count == 0) == (groups == 0));
  MemoryManager::release(rows);
  MemoryManager::release(access);
  return 0;
}
