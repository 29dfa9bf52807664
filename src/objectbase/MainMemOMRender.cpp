// Identifiers carry no text of their own: this turns them back into F-Logic
// source text (named objects through the name tables, function terms through
// their parameter-frame rows, paths through their host's slots), and maps
// texts and parsed ground paths to identifiers. A dump written with this text
// reads back to the same facts.
#include <charconv>
#include <string>

#include "language/vocabulary/SymTab.h"
#include "objectbase/FrameManager.h"
#include "objectbase/MainMemOM.h"
#include "shell/runtime/MemoryManager.h"

namespace tarno {

namespace {

// The shortest general-format text of 6 to 9 significant digits that reads
// back to the same single-precision value; independent of any locale.
std::string floatText(float value) {
  char digits[48];
  std::to_chars_result written{};
  for (int precision = 6; precision <= 9; ++precision) {
    written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, precision);
    float back = 0;
    std::from_chars(digits, written.ptr, back);
    if (back == value) break;
  }
  return std::string(digits, written.ptr);
}

// A stored string text (its content between double quotes) as a source
// literal: the characters the scanner unescapes are escaped, nothing else.
void appendQuoted(const std::string& stored, std::string& text) {
  text += '"';
  std::size_t end = stored.size() >= 2 ? stored.size() - 1 : stored.size();
  for (std::size_t i = stored.size() >= 2 ? 1 : 0; i < end; ++i) {
    switch (char c = stored[i]) {
      case '\n': text += "\\n"; break;
      case '\t': text += "\\t"; break;
      case '"': text += "\\\""; break;
      case '\\': text += "\\\\"; break;
      default: text += c;
    }
  }
  text += '"';
}

bool isSymbolKind(unsigned type) {
  return type == InternalName::PredicateSym || type == InternalName::FunctionSym ||
         type == InternalName::Variable || type == InternalName::DontCareVariable ||
         type == InternalName::BuiltInSym;
}

bool isStoredObject(unsigned type) { return type == InternalName::StringValue || type == InternalName::Object; }

}  // namespace

InternalName MainMemOM::currentName(const InternalName& x) const {
  auto it = ReplacedByTable.lookup(x);
  return it ? ReplacedByTable.inf(it) : x;
}

int MainMemOM::makeString(const InternalName& x, std::string& text, int quoting, int position) {
  // The parts of a name are rendered through here too: only the outermost
  // call opens a budget.
  if (naming.open) return renderName(x, text, quoting, position);
  naming = NameBudget{};
  naming.open = true;
  const std::size_t start = text.size();
  const int answer = renderName(x, text, quoting, position);
  naming.open = false;
  if (naming.exceeded) {
    text.resize(start);
    if (position == 2) text += '|';
    text += x.asString();
    if (position == 2) text += ']';
  }
  return answer;
}

int MainMemOM::renderConstant(const InternalName& x, std::string& text, int quoting, int position) {
  unsigned type = x.getType();
  if (type == InternalName::IntegerValue) {
    if (position == 2) text += '|';
    text += std::to_string(x.getKey());
    if (position == 2) text += ']';
    return 1;
  }
  if (type == InternalName::FloatValue) {
    if (position == 2) text += '|';
    text += '#';
    text += floatText(x.asNumber());
    if (position == 2) text += ']';
    return 1;
  }
  if (isSymbolKind(type)) {
    text += symbolTable->getName(x);
    return 1;
  }
  if (!isStoredObject(type)) return 0;

  FSymbol symbol;
  if (!getFSymbol(x, symbol)) return 1;
  if (symbol == FSymbol::nilsym) {
    text += position == 2 ? "]" : "[]";
    return 1;
  }
  // A list whose tail is not a list: [a|t].
  if (position == 2) text += '|';
  if (symbol.getType() == InternalName::StringValue && quoting)
    appendQuoted(symbolTable->getName(symbol), text);
  else
    text += symbolTable->getName(symbol);
  if (position == 2) text += ']';
  return 1;
}

int MainMemOM::renderName(const InternalName& x, std::string& text, int quoting, int position) {
  if (naming.exceeded || ++naming.parts > maxNameParts) {
    naming.exceeded = true;
    return 1;
  }
  const unsigned type = x.getType();
  const int arity = x.getArity();
  if (!isStoredObject(type) || arity == 0) {
    const std::size_t before = text.size();
    const int answer = renderConstant(x, text, quoting, position);
    naming.chars += text.size() - before;
    if (naming.chars > maxNameChars) naming.exceeded = true;
    return answer;
  }
  if (arity == -1) {
    std::string path;
    printPath(x, path, quoting);
    bool enclose = position == 1 && path.find_first_of(".!") != std::string::npos;
    bool tail = position == 2;
    if (tail) text += '|';
    if (enclose) text += '(';
    text += path;
    if (enclose) text += ')';
    if (tail) text += ']';
    return 1;
  }
  if (arity == -2) {
    printAnonymous(x, text);
    return 1;
  }
  printIdTerm(x, text, quoting, position);
  return 1;
}

int MainMemOM::printAnonymous(const InternalName&, std::string&) { return 0; }

int MainMemOM::printIdTerm(const InternalName& x, std::string& text, int quoting, int position) {
  return renderTerm(x, currentName(x), text, quoting, position);
}

int MainMemOM::renderTerm(const InternalName& x, const InternalName& r, std::string& text, int quoting,
                          int position) {
  const int n = x.getArity();
  // Nested terms render while this walk is open, so the walk uses iterators
  // of its own rather than the store's reusable ones.
  Iterator* names = iterateOverParamFrames(nullptr);
  Iterator* rows = nullptr;
  int found = 0;
  for (int more = names->first(); more && !found; more = names->next()) {
    InternalName frameName = names->atColumn(1);
    if (frameName.getArity() != n) continue;
    // Only the frames of function symbols hold terms; method frames are skipped.
    auto symbolItem = inverseNameTable.lookup(frameName);
    if (!symbolItem) continue;
    MainMemParamFrame* frame = findParamFrame(frameName);
    if (!frame) continue;
    rows = frame->getIterator(rows);
    for (int row = rows->first(); row; row = rows->next()) {
      if (rows->atColumn(n) != r) continue;
      const FSymbol functor = inverseNameTable.inf(symbolItem);
      if (functor == FSymbol::cons && n == 3) {
        text += position == 2 ? "," : "[";
        InternalName head = rows->atColumn(1);
        InternalName tail = rows->atColumn(2);
        makeString(head, text, quoting, 0);
        makeString(tail, text, quoting, 2);
      } else {
        std::string term = symbolTable->getName(functor);
        term += '(';
        for (int i = 1; i < n; ++i) {
          if (i > 1) term += ',';
          makeString(rows->atColumn(i), term, quoting, 0);
        }
        term += ')';
        if (position == 2) text += '|';
        text += term;
        if (position == 2) text += ']';
      }
      found = 1;
      break;
    }
  }
  if (rows) MemoryManager::release(rows);
  MemoryManager::release(names);
  return found;
}

int MainMemOM::printPath(const InternalName& x, std::string& text, int quoting) {
  // A merged path object renders as the path of its survivor.
  const InternalName r = currentName(x);
  auto hostItem = PathMapper.lookup(r);
  if (!hostItem) return 0;
  const InternalName host = PathMapper.inf(hostItem);
  MainMemObjFrame* frame = findObjFrame(host);
  if (!frame) return 0;

  Iterator* slots = nullptr;
  Iterator* rows = nullptr;
  int matched = 0;
  for (MethodType arrow : {MtFunc, MtFuncInherit}) {
    slots = frame->getIterator(arrow, slots);
    for (int more = slots->first(); more && !matched; more = slots->next()) {
      InternalName method = slots->atColumn(1);
      InternalName value = slots->atColumn(2);
      if (value.getType() == InternalName::ParamFrameName) {
        MainMemParamFrame* params = findParamFrame(value);
        if (!params) continue;
        int width = value.getArity();
        rows = params->getIterator(rows);
        for (int row = rows->first(); row; row = rows->next()) {
          if (rows->atColumn(width) != r) continue;
          makeString(host, text, quoting, 0);
          text += arrow == MtFunc ? "." : "!";
          makeString(method, text, quoting, 1);
          text += "@(";
          for (int i = 1; i < width; ++i) {
            if (i > 1) text += ',';
            makeString(rows->atColumn(i), text, quoting, 0);
          }
          text += ')';
          matched = 1;
          break;
        }
      } else if (value == r) {
        makeString(host, text, quoting, 0);
        text += arrow == MtFunc ? "." : "!";
        makeString(method, text, quoting, 1);
        matched = 1;
      }
    }
    if (matched) break;
  }
  if (rows) MemoryManager::release(rows);
  if (slots) MemoryManager::release(slots);
  if (!matched) text += x.asString();
  return 1;
}

// ---------------------------------------------------------------------------
// From text and paths to identifiers

InternalName MainMemOM::mapStrToObj(const std::string& text, InternalName::InternalType type) {
  if (type == InternalName::FunctionSym && !text.empty()) {
    char first = text[0];
    if (first == '#')
      type = InternalName::FloatValue;
    else if (first >= '0' && first <= '9')
      type = InternalName::IntegerValue;
    else if (first == '"')
      type = InternalName::StringValue;
  }
  FSymbol symbol = symbolTable->getFSymbol(text, type, 0);
  if (type == InternalName::IntegerValue || type == InternalName::FloatValue)
    return InternalName(symbol.getKey(), type, 0);
  InternalName object;
  addObject(symbol, object);
  return object;
}

int MainMemOM::getObjectOrPred(const std::string& name, InternalName& x, int arity) {
  if (arity >= 0) {
    x = symbolTable->getFSymbol(name, InternalName::PredicateSym, arity);
    return 1;
  }
  return mapToInternalName(symbolTable->getFSymbol(name, InternalName::FunctionSym, 0), x);
}

}  // namespace tarno
