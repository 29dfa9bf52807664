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

namespace {

// Names with parts: paths, function terms and the like. Numbers, symbols,
// named objects and anonymous objects are written without looking further.
// Beyond this many parts, a name's terms are found through one read of all rows.
constexpr std::size_t manyParts = 32;

bool hasParts(const InternalName& x) {
  return isStoredObject(x.getType()) && x.getArity() != 0 && x.getArity() != -2;
}

}  // namespace

std::size_t MainMemOM::NameParts::count() const {
  switch (kind) {
    case Term: return arguments.size();
    case Step: return 2 + arguments.size();
    case Survivor: return 1;
    default: return 0;
  }
}

InternalName MainMemOM::NameParts::at(std::size_t i) const {
  if (kind == Step) return i == 0 ? host : i == 1 ? method : arguments[i - 2];
  if (kind == Survivor) return host;
  return arguments[i];
}

struct MainMemOM::NameGraph {
  struct Node {
    InternalName x;
    std::vector<NameParts> ways;
    int chosen = -1;
  };
  std::vector<Node> nodes;
  // The nodes with a way, each after the names its way is made of.
  std::vector<int> order;
  std::unordered_map<std::uint64_t, int> index;
  // The rows of function terms by arity, then by result: read once, when
  // every way of a name is wanted.
  std::unordered_map<int, std::unordered_map<std::uint64_t, std::vector<NameParts>>> terms;

  int find(const InternalName& x) const {
    auto it = index.find(nameKey(x, 0));
    return it == index.end() ? -1 : it->second;
  }
  int add(const InternalName& x) {
    index.emplace(nameKey(x, 0), static_cast<int>(nodes.size()));
    nodes.push_back(Node{x, {}, -1});
    return static_cast<int>(nodes.size()) - 1;
  }
  // The way chosen for x; null when there is none.
  const NameParts* way(const InternalName& x) const {
    const int i = find(x);
    return i < 0 || nodes[i].chosen < 0 ? nullptr : &nodes[i].ways[nodes[i].chosen];
  }
  void clear() {
    nodes.clear();
    index.clear();
    order.clear();
  }
};

int MainMemOM::makeString(const InternalName& x, std::string& text, int quoting, int position) {
  const unsigned type = x.getType();
  if (!isStoredObject(type) || x.getArity() == 0) return renderConstant(x, text, quoting, position);
  if (x.getArity() == -2) {
    printAnonymous(x, text);
    return 1;
  }
  writeName(x, text, quoting, position);
  return 1;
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
  if (x.getArity() == -2) return 1;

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

int MainMemOM::printAnonymous(const InternalName&, std::string&) { return 0; }

int MainMemOM::printIdTerm(const InternalName& x, std::string& text, int quoting, int position) {
  NameParts parts;
  if (!findTerm(currentName(x), x.getArity(), parts)) return 0;
  writeName(x, text, quoting, position);
  return 1;
}

int MainMemOM::printPath(const InternalName& x, std::string& text, int quoting) {
  // A merged path object renders as the path of its survivor.
  NameParts parts;
  if (findPathStep(currentName(x), parts) == 0) return 0;
  writeName(x, text, quoting, 0);
  return 1;
}

void MainMemOM::walkTermRows(int n, const std::function<bool(const FSymbol&, Iterator&)>& visit) {
  // The walk uses iterators of its own rather than the store's reusable ones.
  Iterator* names = iterateOverParamFrames(nullptr);
  Iterator* rows = nullptr;
  bool more = true;
  for (int frames = names->first(); frames && more; frames = names->next()) {
    InternalName frameName = names->atColumn(1);
    if (frameName.getArity() != n) continue;
    // Only the frames of function symbols hold terms; method frames are skipped.
    const FSymbol* filed = inverseNameTable.lookup(frameName);
    if (!filed) continue;
    const FSymbol functor = *filed;
    MainMemParamFrame* frame = findParamFrame(frameName);
    if (!frame) continue;
    rows = frame->getIterator(rows);
    for (int row = rows->first(); row && more; row = rows->next()) more = visit(functor, *rows);
  }
  if (rows) MemoryManager::release(rows);
  MemoryManager::release(names);
}

void MainMemOM::NameParts::setTerm(const FSymbol& f, Iterator& row, int n) {
  kind = Term;
  functor = f;
  arguments.clear();
  for (int i = 1; i < n; ++i) arguments.push_back(row.atColumn(i));
}

bool MainMemOM::findTerm(const InternalName& r, int n, NameParts& parts) {
  bool found = false;
  walkTermRows(n, [&](const FSymbol& functor, Iterator& row) {
    if (row.atColumn(n) != r) return true;
    parts.setTerm(functor, row, n);
    found = true;
    return false;
  });
  return found;
}

int MainMemOM::findPathStep(const InternalName& r, NameParts& parts) {
  std::vector<NameParts> ways;
  const int found = pathSteps(r, false, ways);
  if (found > 0) parts = std::move(ways.front());
  return found;
}

int MainMemOM::pathSteps(const InternalName& r, bool all, std::vector<NameParts>& ways) {
  auto hostItem = PathMapper.lookup(r);
  if (!hostItem) return 0;
  const InternalName host = PathMapper.inf(hostItem);
  MainMemObjFrame* frame = findObjFrame(host);
  if (!frame) return 0;

  // The "->" slots first, then the "*->" ones, each in the frame's order.
  Iterator* slots = nullptr;
  Iterator* rows = nullptr;
  const std::size_t before = ways.size();
  auto step = [&](MethodType arrow, const InternalName& method) -> NameParts& {
    NameParts& parts = ways.emplace_back();
    parts.kind = NameParts::Step;
    parts.host = host;
    parts.method = method;
    parts.inheritable = arrow == MtFuncInherit;
    return parts;
  };
  // The slot the object was made through comes first; any other slot that
  // holds it is a way too, found when that one no longer does.
  auto madeWith = PathMethodTable.lookup(r);
  const InternalName preferred = madeWith ? PathMethodTable.inf(madeWith) : InternalName();
  std::size_t preferredAt = std::string::npos;
  auto enough = [&] { return !all && (preferredAt != std::string::npos || (!madeWith && ways.size() > before)); };
  for (MethodType arrow : {MtFunc, MtFuncInherit}) {
    slots = frame->getIterator(arrow, slots);
    for (int more = slots->first(); more && !enough(); more = slots->next()) {
      const std::size_t slotStart = ways.size();
      const InternalName value = slots->atColumn(2);
      if (value.getType() == InternalName::ParamFrameName) {
        MainMemParamFrame* params = findParamFrame(value);
        if (!params) continue;
        const int width = value.getArity();
        rows = params->getIterator(rows);
        for (int row = rows->first(); row; row = rows->next()) {
          if (rows->atColumn(width) != r) continue;
          NameParts& parts = step(arrow, slots->atColumn(1));
          parts.withArguments = true;
          for (int i = 1; i < width; ++i) parts.arguments.push_back(rows->atColumn(i));
        }
      } else if (value == r) {
        step(arrow, slots->atColumn(1));
      }
      if (madeWith && preferredAt == std::string::npos && ways.size() > slotStart && slots->atColumn(1) == preferred)
        preferredAt = slotStart;
    }
  }
  if (preferredAt != std::string::npos)
    std::rotate(ways.begin() + before, ways.begin() + preferredAt, ways.begin() + preferredAt + 1);
  if (rows) MemoryManager::release(rows);
  if (slots) MemoryManager::release(slots);
  return ways.size() > before ? 1 : -1;
}

void MainMemOM::waysToWrite(const InternalName& x, bool all, NameGraph& graph, std::vector<NameParts>& ways) {
  // A merged name is written by the rows or steps of what replaced it; a
  // value that is only recorded as replaced still has its own.
  const InternalName r = currentName(x);
  for (const InternalName& y : {r, x}) {
    if (x.getArity() > 0) {
      // A few terms are looked up one by one; a name of many reads every
      // row of the arity once, rather than once per part.
      if (!all && graph.nodes.size() <= manyParts) {
        NameParts parts;
        if (findTerm(y, x.getArity(), parts)) ways.push_back(std::move(parts));
      } else {
        auto [byResult, fresh] = graph.terms.try_emplace(x.getArity());
        if (fresh) readTermRows(x.getArity(), byResult->second);
        auto rows = byResult->second.find(nameKey(y, 0));
        if (rows != byResult->second.end()) {
          if (all)
            ways = rows->second;
          else
            ways.push_back(rows->second.front());
        }
      }
    } else if (x.getArity() == -1) {
      pathSteps(y, all, ways);
    }
    if (!ways.empty() || r == x) break;
  }
  // Otherwise it is written as the name of what replaced it.
  if (ways.empty() && r != x) {
    NameParts& parts = ways.emplace_back();
    parts.kind = NameParts::Survivor;
    parts.host = r;
  }
}

void MainMemOM::readTermRows(int n, std::unordered_map<std::uint64_t, std::vector<NameParts>>& byResult) {
  walkTermRows(n, [&](const FSymbol& functor, Iterator& row) {
    byResult[nameKey(row.atColumn(n), 0)].emplace_back().setTerm(functor, row, n);
    return true;
  });
}

void MainMemOM::resolveName(const InternalName& x, NameGraph& graph) {
  graph.clear();
  if (!hasParts(x)) return;
  if (resolveFirstWays(x, graph)) return;
  graph.clear();
  resolveFinitely(x, graph);
}

bool MainMemOM::resolveFirstWays(const InternalName& x, NameGraph& graph) {
  // Depth first along the first way of each name; meeting a name that is
  // still being resolved means the first ways make a name contain itself.
  struct Open {
    int node;
    std::size_t next;
  };
  std::vector<Open> open;
  std::vector<bool> done;
  auto start = [&](const InternalName& y) {
    const int i = graph.add(y);
    done.push_back(false);
    std::vector<NameParts> ways;
    waysToWrite(y, false, graph, ways);
    if (!ways.empty()) {
      graph.nodes[i].ways.push_back(std::move(ways.front()));
      graph.nodes[i].chosen = 0;
    }
    open.push_back({i, 0});
  };
  start(x);
  while (!open.empty()) {
    Open& top = open.back();
    const NameGraph::Node& node = graph.nodes[top.node];
    if (node.chosen < 0 || top.next == node.ways[0].count()) {
      done[top.node] = true;
      if (node.chosen >= 0) graph.order.push_back(top.node);
      open.pop_back();
      continue;
    }
    const InternalName part = node.ways[0].at(top.next++);
    if (!hasParts(part)) continue;
    const int seen = graph.find(part);
    if (seen < 0)
      start(part);
    else if (!done[seen])
      return false;
  }
  return true;
}

void MainMemOM::resolveFinitely(const InternalName& x, NameGraph& graph) {
  // Every name with parts reachable through any way, with all its ways.
  std::vector<int> pending = {graph.add(x)};
  while (!pending.empty()) {
    const int i = pending.back();
    pending.pop_back();
    std::vector<NameParts> ways;
    waysToWrite(graph.nodes[i].x, true, graph, ways);
    for (const NameParts& way : ways)
      for (std::size_t k = 0; k < way.count(); ++k)
        if (hasParts(way.at(k)) && graph.find(way.at(k)) < 0) pending.push_back(graph.add(way.at(k)));
    graph.nodes[i].ways = std::move(ways);
  }
  // Level by level: a name is written at level L by a way whose parts with
  // parts are all written below L; of the ways that become ready at the
  // same level, the first one the store holds is taken.
  struct Use {
    int node;
    int way;
  };
  const std::size_t count = graph.nodes.size();
  std::vector<std::vector<int>> missing(count);
  std::vector<std::vector<Use>> users(count);
  std::vector<Use> ready;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& ways = graph.nodes[i].ways;
    missing[i].assign(ways.size(), 0);
    for (std::size_t w = 0; w < ways.size(); ++w) {
      for (std::size_t k = 0; k < ways[w].count(); ++k) {
        if (!hasParts(ways[w].at(k))) continue;
        ++missing[i][w];
        users[graph.find(ways[w].at(k))].push_back({static_cast<int>(i), static_cast<int>(w)});
      }
      if (missing[i][w] == 0) ready.push_back({static_cast<int>(i), static_cast<int>(w)});
    }
  }
  std::vector<int> written;
  while (!ready.empty()) {
    written.clear();
    for (const Use& use : ready) {
      int& chosen = graph.nodes[use.node].chosen;
      if (chosen < 0) written.push_back(use.node);
      if (chosen < 0 || use.way < chosen) chosen = use.way;
    }
    ready.clear();
    graph.order.insert(graph.order.end(), written.begin(), written.end());
    for (int node : written)
      for (const Use& use : users[node])
        if (--missing[use.node][use.way] == 0 && graph.nodes[use.node].chosen < 0) ready.push_back(use);
  }
}

void MainMemOM::nameParts(const InternalName& x, std::vector<InternalName>& parts) {
  parts.clear();
  NameGraph graph;
  resolveName(x, graph);
  for (const NameGraph::Node& node : graph.nodes) {
    if (node.chosen < 0) continue;
    const NameParts& way = node.ways[node.chosen];
    for (std::size_t i = 0; i < way.count(); ++i) parts.push_back(way.at(i));
  }
}

void MainMemOM::writeName(const InternalName& x, std::string& text, int quoting, int position) {
  NameGraph graph;
  resolveName(x, graph);

  // A lower bound of each name's length, its parts counted once each with
  // one character between them: a name that cannot fit is given up at once.
  const std::size_t beyond = maxNameChars + 1;
  std::vector<std::size_t> shortest(graph.nodes.size(), 0);
  std::string constant;
  for (int i : graph.order) {
    const NameParts& way = graph.nodes[i].ways[graph.nodes[i].chosen];
    std::size_t length = 1;
    for (std::size_t k = 0; k < way.count() && length < beyond; ++k) {
      const InternalName part = way.at(k);
      if (hasParts(part)) {
        const int j = graph.find(part);
        length += graph.nodes[j].chosen < 0 ? part.asString().size() : shortest[j];
      } else {
        constant.clear();
        renderConstant(part, constant, quoting, 0);
        length += constant.size();
      }
    }
    shortest[i] = std::min(length, beyond);
  }
  const int root = graph.find(x);
  if (root >= 0 && graph.nodes[root].chosen >= 0 && shortest[root] > maxNameChars) {
    if (position == 2) text += '|';
    text += x.asString();
    if (position == 2) text += ']';
    return;
  }

  // What is still to be written, last first: texts, names in a position,
  // and the ends of names with parts, whose text is then kept so that the
  // name met again is copied rather than written again.
  struct Task {
    enum Op : std::uint8_t { Text, Name, End } op;
    InternalName name;
    int position = 0;
    std::string words;
    std::size_t from = 0;
  };
  std::vector<Task> tasks;
  std::unordered_map<std::uint64_t, std::pair<std::size_t, std::size_t>> written;
  const std::size_t start = text.size();
  auto tooLong = [&](std::size_t more) { return text.size() + more - start > maxNameChars; };
  auto words = [&](std::string w) { tasks.push_back({Task::Text, {}, 0, std::move(w), 0}); };
  auto name = [&](const InternalName& y, int at) { tasks.push_back({Task::Name, y, at, {}, 0}); };

  bool exceeded = false;
  name(x, position);
  while (!tasks.empty() && !exceeded) {
    Task task = std::move(tasks.back());
    tasks.pop_back();
    if (task.op == Task::Text) {
      text += task.words;
      exceeded = tooLong(0);
      continue;
    }
    const std::uint64_t key = nameKey(task.name, task.position);
    if (task.op == Task::End) {
      written[key] = {task.from, text.size() - task.from};
      continue;
    }
    const int at = task.position;
    if (!hasParts(task.name)) {
      renderConstant(task.name, text, quoting, at);
      exceeded = tooLong(0);
      continue;
    }
    if (auto seen = written.find(key); seen != written.end()) {
      const auto [from, length] = seen->second;
      exceeded = tooLong(length);
      if (!exceeded) {
        text.reserve(text.size() + length);
        text.append(text, from, length);
      }
      continue;
    }
    const NameParts* way = graph.way(task.name);
    if (!way) {
      // No way that does not lead back into the name itself, or none at all.
      words(at == 2 ? "|" + task.name.asString() + "]" : task.name.asString());
      continue;
    }
    tasks.push_back({Task::End, task.name, at, {}, text.size()});
    // The parts are pushed last first.
    if (way->kind == NameParts::Survivor) {
      name(way->host, at);
    } else if (way->kind == NameParts::Term && way->functor == FSymbol::cons && way->arguments.size() == 2) {
      name(way->arguments[1], 2);
      name(way->arguments[0], 0);
      words(at == 2 ? "," : "[");
    } else if (way->kind == NameParts::Term) {
      if (at == 2) words("]");
      words(")");
      for (std::size_t i = way->arguments.size(); i-- > 0;) {
        name(way->arguments[i], 0);
        if (i > 0) words(",");
      }
      words(symbolTable->getName(way->functor) + "(");
      if (at == 2) words("|");
    } else {
      // A path in a class or method position stands in parentheses.
      if (at == 2) words("]");
      if (at == 1) words(")");
      if (way->withArguments) {
        words(")");
        for (std::size_t i = way->arguments.size(); i-- > 0;) {
          name(way->arguments[i], 0);
          if (i > 0) words(",");
        }
        words("@(");
      }
      name(way->method, 1);
      words(way->inheritable ? "!" : ".");
      name(way->host, 0);
      if (at == 1) words("(");
      if (at == 2) words("|");
    }
  }
  if (exceeded) {
    text.resize(start);
    if (position == 2) text += '|';
    text += x.asString();
    if (position == 2) text += ']';
  }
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
