// Identifiers carry no text of their own: this turns them back into F-Logic
// source text (named objects through the name tables, function terms through
// their parameter-frame rows, paths through their host's slots), and maps
// texts and parsed ground paths to identifiers. A dump written with this text
// reads back to the same facts.
#include <algorithm>
#include <cstdint>
#include <string>

#include "language/vocabulary/SymTab.h"
#include "objectbase/FrameManager.h"
#include "objectbase/MainMemOM.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {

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

// An identifier in one position, as a key of the tables of one rendering.
std::uint64_t nameKey(const InternalName& x, int position) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x.getKey())) << 24) |
         (static_cast<std::uint64_t>(x.getType() & 0xff) << 16) |
         (static_cast<std::uint64_t>(static_cast<std::uint8_t>(x.getArity())) << 8) |
         static_cast<std::uint64_t>(position & 0xff);
}

}  // namespace

InternalName MainMemOM::currentName(const InternalName& x) const {
  auto it = ReplacedByTable.lookup(x);
  return it ? ReplacedByTable.inf(it) : x;
}

int MainMemOM::makeString(const InternalName& x, std::string& text, int quoting, int position) {
  // The parts of a name are rendered through here too: only the outermost
  // call opens a budget, and only a name with parts is bounded.
  if (naming.open) return renderName(x, text, quoting, position);
  naming.open = true;
  naming.exceeded = false;
  naming.bounded = isStoredObject(x.getType()) && x.getArity() != 0;
  naming.checked = false;
  naming.name = x;
  naming.quoting = quoting;
  naming.start = text.size();
  const int answer = renderName(x, text, quoting, position);
  naming.open = false;
  // A table grown by a long name is dropped rather than emptied, so that
  // emptying it stays cheap for the many short names that follow.
  if (naming.rendered.bucket_count() > 1024)
    decltype(naming.rendered)().swap(naming.rendered);
  else if (!naming.rendered.empty())
    naming.rendered.clear();
  if (naming.exceeded) {
    text.resize(naming.start);
    if (position == 2) text += '|';
    text += x.asString();
    if (position == 2) text += ']';
  }
  return answer;
}

bool MainMemOM::nameTooLong(std::size_t more, const std::string& text) {
  if (!naming.bounded || naming.exceeded) return naming.exceeded;
  const std::size_t length = text.size() + more - naming.start;
  if (length > maxNameChars) {
    naming.exceeded = true;
  } else if (length > checkNameAfter && !naming.checked) {
    // A long name is measured once, by its distinct parts, before more of it
    // is written: one that cannot fit is given up at once.
    naming.checked = true;
    std::unordered_map<std::uint64_t, std::size_t> known;
    if (shortestText(naming.name, naming.quoting, known) > maxNameChars) naming.exceeded = true;
  }
  return naming.exceeded;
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
    text += sourceFloatText(x.asNumber());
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
  if (nameTooLong(0, text)) return 1;
  const unsigned type = x.getType();
  const int arity = x.getArity();
  if (!isStoredObject(type) || arity == 0) {
    const int answer = renderConstant(x, text, quoting, position);
    nameTooLong(0, text);
    return answer;
  }
  if (arity == -2) {
    printAnonymous(x, text);
    return 1;
  }
  // A part met before in this name is copied from where it was written.
  const std::uint64_t key = nameKey(x, position);
  if (auto seen = naming.rendered.find(key); seen != naming.rendered.end()) {
    const auto [from, length] = seen->second;
    if (!nameTooLong(length, text)) {
      text.reserve(text.size() + length);
      text.append(text, from, length);
    }
    return 1;
  }
  const std::size_t from = text.size();
  ++naming.depth;
  if (arity == -1) {
    if (position == 2) text += '|';
    // A path in a class or method position stands in parentheses; without
    // a step (no slot holds it any more) it has none to need them.
    const std::size_t open = text.size();
    if (position == 1) text += '(';
    printPath(x, text, quoting);
    if (position == 1) {
      if (text.find_first_of(".!", open + 1) != std::string::npos)
        text += ')';
      else
        text.erase(open, 1);
    }
    if (position == 2) text += ']';
  } else {
    printIdTerm(x, text, quoting, position);
  }
  // The whole name is never met again inside itself.
  if (--naming.depth > 0 && !naming.exceeded) naming.rendered[key] = {from, text.size() - from};
  return 1;
}

int MainMemOM::printAnonymous(const InternalName&, std::string&) { return 0; }

int MainMemOM::printIdTerm(const InternalName& x, std::string& text, int quoting, int position) {
  return renderTerm(x, currentName(x), text, quoting, position);
}

bool MainMemOM::findTerm(const InternalName& r, int n, NameParts& parts) {
  // The walk uses iterators of its own rather than the store's reusable ones.
  Iterator* names = iterateOverParamFrames(nullptr);
  Iterator* rows = nullptr;
  bool found = false;
  for (int more = names->first(); more && !found; more = names->next()) {
    InternalName frameName = names->atColumn(1);
    if (frameName.getArity() != n) continue;
    // Only the frames of function symbols hold terms; method frames are skipped.
    const FSymbol* filed = inverseNameTable.lookup(frameName);
    if (!filed) continue;
    const FSymbol functor = *filed;
    MainMemParamFrame* frame = findParamFrame(frameName);
    if (!frame) continue;
    rows = frame->getIterator(rows);
    for (int row = rows->first(); row && !found; row = rows->next()) {
      if (rows->atColumn(n) != r) continue;
      parts.functor = functor;
      parts.arguments.clear();
      for (int i = 1; i < n; ++i) parts.arguments.push_back(rows->atColumn(i));
      found = true;
    }
  }
  if (rows) MemoryManager::release(rows);
  MemoryManager::release(names);
  return found;
}

int MainMemOM::renderTerm(const InternalName& x, const InternalName& r, std::string& text, int quoting,
                          int position) {
  NameParts parts;
  if (!findTerm(r, x.getArity(), parts)) return 0;
  if (parts.functor == FSymbol::cons && parts.arguments.size() == 2) {
    text += position == 2 ? "," : "[";
    makeString(parts.arguments[0], text, quoting, 0);
    makeString(parts.arguments[1], text, quoting, 2);
    return 1;
  }
  if (position == 2) text += '|';
  text += symbolTable->getName(parts.functor);
  text += '(';
  for (std::size_t i = 0; i < parts.arguments.size(); ++i) {
    if (i > 0) text += ',';
    makeString(parts.arguments[i], text, quoting, 0);
  }
  text += ')';
  if (position == 2) text += ']';
  return 1;
}

int MainMemOM::findPathStep(const InternalName& r, NameParts& parts) {
  auto hostItem = PathMapper.lookup(r);
  if (!hostItem) return 0;
  parts.host = PathMapper.inf(hostItem);
  MainMemObjFrame* frame = findObjFrame(parts.host);
  if (!frame) return 0;

  Iterator* slots = nullptr;
  Iterator* rows = nullptr;
  int matched = 0;
  for (MethodType arrow : {MtFunc, MtFuncInherit}) {
    slots = frame->getIterator(arrow, slots);
    for (int more = slots->first(); more && !matched; more = slots->next()) {
      const InternalName value = slots->atColumn(2);
      if (value.getType() == InternalName::ParamFrameName) {
        MainMemParamFrame* params = findParamFrame(value);
        if (!params) continue;
        const int width = value.getArity();
        rows = params->getIterator(rows);
        for (int row = rows->first(); row && !matched; row = rows->next()) {
          if (rows->atColumn(width) != r) continue;
          parts.arguments.clear();
          for (int i = 1; i < width; ++i) parts.arguments.push_back(rows->atColumn(i));
          matched = 2;
        }
      } else if (value == r) {
        parts.arguments.clear();
        matched = 1;
      }
      if (matched) {
        parts.method = slots->atColumn(1);
        parts.inheritable = arrow == MtFuncInherit;
        parts.withArguments = matched == 2;
      }
    }
    if (matched) break;
  }
  if (rows) MemoryManager::release(rows);
  if (slots) MemoryManager::release(slots);
  return matched ? 1 : -1;
}

int MainMemOM::printPath(const InternalName& x, std::string& text, int quoting) {
  // A merged path object renders as the path of its survivor.
  NameParts parts;
  const int step = findPathStep(currentName(x), parts);
  if (step == 0) return 0;
  if (step < 0) {
    text += x.asString();
    return 1;
  }
  makeString(parts.host, text, quoting, 0);
  text += parts.inheritable ? "!" : ".";
  makeString(parts.method, text, quoting, 1);
  if (parts.withArguments) {
    text += "@(";
    for (std::size_t i = 0; i < parts.arguments.size(); ++i) {
      if (i > 0) text += ',';
      makeString(parts.arguments[i], text, quoting, 0);
    }
    text += ')';
  }
  return 1;
}

std::size_t MainMemOM::shortestText(const InternalName& x, int quoting,
                                    std::unordered_map<std::uint64_t, std::size_t>& known) {
  const std::size_t beyond = maxNameChars + 1;
  const int arity = x.getArity();
  if (arity == -2) return 0;
  const std::uint64_t key = nameKey(x, 0);
  if (auto it = known.find(key); it != known.end()) return it->second;
  if (!isStoredObject(x.getType()) || arity == 0) {
    std::string text;
    renderConstant(x, text, quoting, 0);
    return known[key] = std::min(text.size(), beyond);
  }
  // Each part is written at least once, with at least one character between
  // parts; a part of the path's survivor or the term's row.
  NameParts parts;
  std::size_t length = 1;
  const InternalName r = currentName(x);
  bool found = false;
  if (arity == -1) {
    found = findPathStep(r, parts) > 0;
    if (found) {
      parts.arguments.push_back(parts.host);
      parts.arguments.push_back(parts.method);
    }
  } else {
    found = findTerm(r, arity, parts);
  }
  if (found)
    for (const InternalName& part : parts.arguments) length = std::min(length + shortestText(part, quoting, known), beyond);
  known[key] = length;
  return length;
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
