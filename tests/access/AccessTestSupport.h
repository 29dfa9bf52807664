// Shared by the access-layer tests: a fresh object base with an access layer
// over it per test, short ways to make objects and symbols, and rows of an
// iterator as text.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "access/OMAccess.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/MainMemOM.h"
#include "shell/runtime/MemoryManager.h"
#include "support/ShellTestSupport.h"

namespace tarno {

class AccessTest : public ::testing::Test {
 protected:
  AccessTest() : om(new MainMemOM()), access(new OMAccess(om)) {}
  ~AccessTest() override {
    MemoryManager::release(access);
    MemoryManager::release(om);
  }

  FSymbol sym(const std::string& name, int arity = 0, InternalName::InternalType type = InternalName::FunctionSym) {
    return om->getSymTab()->getFSymbol(name, type, arity);
  }
  FSymbol pred(const std::string& name, int arity) { return sym(name, arity, InternalName::PredicateSym); }
  FSymbol builtIn(const std::string& name, int arity) { return sym(name, arity, InternalName::BuiltInSym); }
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
  // A free position of a pattern.
  const InternalName unbound = InternalName::UndefinedObject;

  // The text of an identifier; the raw form for one without text (a set).
  std::string text(const InternalName& x) {
    std::string out;
    if (!om->makeString(x, out, 0, 0)) out = x.asString();
    return out;
  }
  // One string per row, columns joined by ","; the iterator is released.
  std::vector<std::string> rows(Iterator* it) {
    std::vector<std::string> out;
    if (!it) return out;
    for (int more = it->first(); more; more = it->next()) out.push_back(row(it));
    MemoryManager::release(it);
    return out;
  }
  // The current row of an iterator.
  std::string row(Iterator* it) {
    std::string line;
    for (int i = 1; i <= it->width(); ++i) line += (i > 1 ? "," : "") + text(it->atColumn(i));
    return line;
  }

  // Stores host[method -> value] (or ->> with several values).
  void fact(const std::string& host, const std::string& method, const std::string& value, MethodType type = MtFunc) {
    access->insertProp(obj(host), obj(method), nullptr, 0, type, obj(value));
  }
  void fact(const std::string& host, const std::string& method, std::vector<InternalName> args, InternalName value,
            MethodType type = MtFunc) {
    access->insertProp(obj(host), obj(method), args.data(), static_cast<int>(args.size()), type, value);
  }

  MainMemOM* om;
  OMAccess* access;
};

}  // namespace tarno
