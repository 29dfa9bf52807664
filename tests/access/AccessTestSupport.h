// Shared by the access-layer tests: a fresh object base with an access layer
// over it per test, short ways to make objects and symbols, and rows of an
// iterator as text.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "access/OMAccess.h"
#include "objectbase/ObjectBaseTestSupport.h"
#include "runtime/MemoryManager.h"
#include "support/ShellTestSupport.h"

namespace tarno {

class AccessTest : public StoreTest {
 protected:
  AccessTest() : access(new OMAccess(om)) {}
  ~AccessTest() override { MemoryManager::release(access); }

  FSymbol builtIn(const std::string& name, int arity) { return sym(name, arity, InternalName::BuiltInSym); }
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

  OMAccess* access;
};

}  // namespace tarno
