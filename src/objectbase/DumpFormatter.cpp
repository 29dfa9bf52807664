// The parts every dump formatter shares: the identifier texts and the rule
// that turns an identifier into an XML id.
#include "objectbase/DumpFormatter.h"

#include <ostream>

#include "objectbase/OM.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {
DumpFormatterMaker installedMaker = nullptr;
}  // namespace

void setDumpFormatterMaker(DumpFormatterMaker maker) { installedMaker = maker; }

DumpFormatter* makeDumpFormatter(int mode, OM* base) {
  return installedMaker ? installedMaker(mode, base) : nullptr;
}

DumpFormatter::~DumpFormatter() = default;

void DumpFormatter::emptyline() { debugChannel << std::endl; }

std::string DumpFormatter::printedForm(const InternalName& x) const {
  std::string text;
  if (om) om->makeString(x, text, 1, 0);
  return text;
}

std::string DumpFormatter::classForm(const InternalName& x) const {
  std::string text;
  if (om) om->makeString(x, text, 1, 1);
  return text;
}

std::string DumpFormatter::InternalName2XMLID(const InternalName& x) {
  std::string t = printedForm(x);
  switch (x.getType()) {
    case InternalName::IntegerValue:
      return t;
    case InternalName::StringValue:
      // A text too short to hold both quotes is left as it is.
      return t.size() >= 2 ? t.substr(1, t.size() - 2) : t;
    case InternalName::FloatValue:
      return !t.empty() && t[0] == '#' ? t.substr(1) : t;
    default:
      break;
  }
  for (char& c : t)
    if (c == '(' || c == '.' || c == ')' || c == '@' || c == ' ' || c == ',') c = '-';
  // Both passes step on after a deletion, so the character that moves into
  // the deleted position is not looked at: of two quotes one stays, and a run
  // of three dashes becomes two. Each pass copies once, in linear time.
  std::string kept;
  kept.reserve(t.size());
  for (std::string::size_type i = 0; i < t.size(); ++i) {
    if (t[i] != '"') {
      kept += t[i];
    } else if (i + 1 < t.size()) {
      kept += t[++i];
    }
  }
  t.clear();
  for (std::string::size_type i = 0; i < kept.size(); ++i) {
    if (i + 1 < kept.size() && (kept[i] == '-' || kept[i] == '_') && kept[i + 1] == '-') ++i;
    t += kept[i];
  }
  for (int pass = 0; pass < 2; ++pass)
    if (!t.empty() && t.back() == '-') t.pop_back();
  return t;
}

}  // namespace tarno
