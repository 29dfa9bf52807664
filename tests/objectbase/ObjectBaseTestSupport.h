// Shared by the object base tests: a fresh in-memory store per test and
// short ways to make symbols, objects and rows.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/vocabulary/SymTab.h"
#include "objectbase/FrameManager.h"
#include "objectbase/MainMemOM.h"
#include "objectbase/ValueTestSupport.h"
#include "runtime/MemoryManager.h"

namespace tarno {

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : om(new MainMemOM()) {}
  ~StoreTest() override { MemoryManager::release(om); }

  FSymbol sym(const std::string& name, int arity = 0, InternalName::InternalType type = InternalName::FunctionSym) {
    return om->getSymTab()->getFSymbol(name, type, arity);
  }
  FSymbol pred(const std::string& name, int arity) { return sym(name, arity, InternalName::PredicateSym); }
  // The object of a constant, created on first use.
  InternalName obj(const std::string& name) {
    InternalName x;
    om->addObject(sym(name), x);
    return x;
  }
  InternalName str(const std::string& content) {
    InternalName x;
    om->addObject(sym("\"" + content + "\"", 0, InternalName::StringValue), x);
    return x;
  }
  static InternalName integer(int value) { return InternalName(value, InternalName::IntegerValue, 0); }
  static InternalName real(float value) { return InternalName(value, InternalName::FloatValue, 0); }
  // The object of the function term f(args).
  InternalName term(const std::string& f, std::vector<InternalName> args) {
    InternalName x;
    om->addObject(sym(f, static_cast<int>(args.size())), args.data(), static_cast<int>(args.size()), x);
    return x;
  }
  // Every identifier an iterator yields in column 1; the iterator is released.
  static std::vector<InternalName> column1(Iterator* it) {
    std::vector<InternalName> rows;
    if (!it) return rows;
    for (int more = it->first(); more; more = it->next()) rows.push_back(it->atColumn(1));
    MemoryManager::release(it);
    return rows;
  }
  std::string text(const InternalName& x, int quoting = 1, int position = 0) {
    std::string out;
    om->makeString(x, out, quoting, position);
    return out;
  }

  ReportWatch reports;
  MainMemOM* om;
};

}  // namespace tarno
