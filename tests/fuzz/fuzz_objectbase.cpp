// Fuzz target: a byte-coded sequence of object base operations on a fresh
// store: objects, function terms and paths, isa facts, method values, set
// values and predicate facts, equalities declared and applied, iterators
// walked to their end, identifiers rendered, frames shown, dumps and the type
// check. Each operation is one byte followed by its operand bytes; operands
// name one of 16 identifier slots, which fill with what the operations make.
#include <vector>

#include "access/DumpFormatters.h"
#include "fuzz/FuzzSupport.h"
#include "objectbase/Iterator.h"
#include "objectbase/MainMemOM.h"

namespace {

using namespace tarno;

class Program {
 public:
  Program(const uint8_t* data, size_t size) : data(data), size(size) {}

  bool done() const { return position >= size; }
  int byte() { return position < size ? data[position++] : 0; }

 private:
  const uint8_t* data;
  size_t size;
  size_t position = 0;
};

class Machine {
 public:
  Machine() : om(new MainMemOM()), symbols(om->getSymTab()) {
    for (int i = 0; i < slotCount; ++i) slots[i] = object("o" + std::to_string(i));
  }
  ~Machine() { MemoryManager::release(om); }

  void run(Program& program) {
    for (int steps = 0; steps < 256 && !program.done(); ++steps) step(program);
  }

 private:
  static constexpr int slotCount = 16;

  InternalName object(const std::string& name) {
    InternalName x;
    om->addObject(symbols->getFSymbol(name, InternalName::FunctionSym, 0), x);
    return x;
  }
  InternalName& slot(Program& p) { return slots[p.byte() % slotCount]; }
  // A value: mostly a slot, sometimes a number or a string.
  InternalName value(Program& p) {
    int kind = p.byte();
    if (kind % 8 == 6) return InternalName(kind / 8, InternalName::IntegerValue, 0);
    if (kind % 8 == 7) {
      InternalName x;
      om->addObject(symbols->getFSymbol("\"s" + std::to_string(kind / 8) + "\"", InternalName::StringValue, 0), x);
      return x;
    }
    return slots[kind % slotCount];
  }
  int arguments(Program& p, std::vector<InternalName>& args) {
    int n = p.byte() % 4;
    args.clear();
    for (int i = 0; i < n; ++i) args.push_back(value(p));
    return n;
  }
  static MethodType arrow(Program& p) { return static_cast<MethodType>(p.byte() % 9); }

  void walk(Iterator* it) {
    if (!it) return;
    std::string text;
    for (int more = it->first(), rows = 0; more && rows < 1000; more = it->next(), ++rows)
      for (int i = 1; i <= it->width(); ++i) om->makeString(it->atColumn(i), text, 1, 0);
    MemoryManager::release(it);
  }

  void step(Program& p) {
    std::vector<InternalName> args;
    switch (p.byte() % 20) {
      case 0:
        slot(p) = object("n" + std::to_string(p.byte()));
        break;
      case 1: {
        int functor = p.byte() % 4;
        int n = arguments(p, args);
        if (n == 0) args.push_back(value(p)), n = 1;
        InternalName x;
        om->addObject(symbols->getFSymbol("f" + std::to_string(functor), InternalName::FunctionSym, n), args.data(),
                      n, x);
        slot(p) = x;
        break;
      }
      case 2: {
        InternalName& a = slot(p);
        InternalName& c = slot(p);
        om->addIsaInfo(a, c, static_cast<InheritanceType>(1 + p.byte() % 2));
        break;
      }
      case 3: {
        InternalName host = slot(p), method = slot(p);
        int n = arguments(p, args);
        MethodType type = arrow(p);
        om->addProperty(host, method, args.data(), n, type, value(p));
        break;
      }
      case 4: {
        InternalName host = slot(p), method = slot(p);
        int n = arguments(p, args);
        MethodType type = arrow(p);
        set<InternalName> values;
        for (int i = p.byte() % 4; i > 0; --i) values.insert(value(p));
        om->addProperty(host, method, args.data(), n, type, values);
        break;
      }
      case 5: {
        InternalName host = slot(p), method = slot(p);
        int n = arguments(p, args);
        MethodType type = arrow(p);
        InternalName result;
        if (om->addPath(host, method, args.data(), n, type, result)) slot(p) = result;
        break;
      }
      case 6: {
        InternalName a = value(p), b = value(p);
        om->declareAsEqual(a, b, p.byte() % 2);
        break;
      }
      case 7:
        om->makeEqual();
        break;
      case 8: {
        InternalName survivor;
        if (om->mergeFirstObject(survivor)) slot(p) = survivor;
        break;
      }
      case 9: {
        int name = p.byte() % 4;
        int n = arguments(p, args);
        om->addPredicate(symbols->getFSymbol("p" + std::to_string(name), InternalName::PredicateSym, n), args.data(),
                         n);
        break;
      }
      case 10: {
        InternalName method = slot(p);
        MethodType type = arrow(p);
        walk(om->isImplementedBy(method, type, p.byte() % 4, nullptr));
        break;
      }
      case 11: {
        InternalName x = slot(p);
        walk(om->subclOrMember(x, static_cast<InheritanceType>(1 + p.byte() % 2), nullptr));
        break;
      }
      case 12:
        walk(om->iterateOverAllObjects(nullptr));
        break;
      case 13: {
        InternalName x = slot(p);
        walk(om->iterateOverAllProperties(x, arrow(p), nullptr));
        break;
      }
      case 14: {
        std::string text;
        om->makeString(value(p), text, p.byte() % 2, p.byte() % 3);
        break;
      }
      case 15: {
        int mode = p.byte() % 3;
        if (wholeStoreWalks++ < wholeStoreWalkLimit) om->dump(static_cast<OutputMode>(mode));
        break;
      }
      case 16:
        if (wholeStoreWalks++ < wholeStoreWalkLimit) om->typeCheck();
        break;
      case 17: {
        InternalName host = slot(p), method = slot(p);
        int n = arguments(p, args);
        InternalName result;
        om->giveResult(host, method, args.data(), n, arrow(p), result);
        break;
      }
      case 18:
        if (p.byte() % 2)
          om->eqTraceOn();
        else
          om->eqTraceOff();
        break;
      case 19:
        if (p.byte() % 8 == 0) {
          om->clear();
          for (int i = 0; i < slotCount; ++i) slots[i] = object("o" + std::to_string(i));
        } else {
          walk(om->iterateOverParamFrames(nullptr));
          walk(om->iterateOverPredFrames(nullptr));
        }
        break;
    }
  }

  // A dump or type check writes every name in full, and names made of paths
  // that repeat the name before them grow twice as long with each step (up
  // to the store's bound on a written name), so a short input could spend
  // minutes writing the same megabytes again. A few per input reach every
  // line of them.
  static constexpr int wholeStoreWalkLimit = 4;
  int wholeStoreWalks = 0;

  MainMemOM* om;
  SymTab* symbols;
  InternalName slots[slotCount];
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarno::fuzz::silenceOutput();
  tarno::installDumpFormatters();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Program program(data, size);
  Machine machine;
  machine.run(program);
  return 0;
}
