// Shared by the built-in predicate tests: an access layer over a fresh object
// base that can name a local file for a document object and record annotated
// literals, arguments written as short texts, and answers as rows of texts.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "access/AccessTestSupport.h"

namespace tarno {

// An access layer that knows one document file, as the web access layer
// knows the files of fetched documents.
class DocumentAccess : public OMAccess {
 public:
  explicit DocumentAccess(OM* om) : OMAccess(om) {}
  int getFilename(const InternalName& x, std::string& name) override {
    if (x != document || fileName.empty()) return 0;
    name = fileName;
    return 1;
  }
  void annotate(const InternalName& node, const InternalName& literal) { recordAnnotatedLiteral(node, literal); }

  InternalName document;
  std::string fileName;
};

class BuiltInTest : public AccessTest {
 protected:
  using Rows = std::vector<std::string>;

  BuiltInTest() : handler(2, 0, ErrorHandler::ReplaceAlways) {
    MemoryManager::release(access);
    documents = new DocumentAccess(om);
    access = documents;
  }

  // An argument written as text: X, Y or Z is free, 3 an integer, #2.5 a
  // float (#3.0 too), 'abc' the string abc, anything else a named object.
  InternalName value(const std::string& text) {
    if (text == "X" || text == "Y" || text == "Z") return unbound;
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') return str(text.substr(1, text.size() - 2));
    if (text[0] == '#') return floating(std::stof(text.substr(1)));
    if ((text[0] >= '0' && text[0] <= '9') || (text[0] == '-' && text.size() > 1)) return integer(std::stoi(text));
    return obj(text);
  }
  std::vector<InternalName> values(const std::vector<std::string>& texts) {
    std::vector<InternalName> out;
    for (const std::string& t : texts) out.push_back(value(t));
    return out;
  }
  // A float identifier, also for a whole value.
  static InternalName floating(float x) {
    return InternalName(std::bit_cast<std::int32_t>(x), InternalName::FloatValue, 0);
  }

  Iterator* call(const std::string& name, std::vector<InternalName> args, Iterator* previous = nullptr) {
    int n = static_cast<int>(args.size());
    return access->matchBuiltIn(builtIn(name, n), args.data(), n, previous);
  }
  // The rows of name(args) with strings in single quotes; "null" when the
  // dispatcher answers no iterator.
  Rows ask(const std::string& name, const std::vector<std::string>& args) { return answer(call(name, values(args))); }
  Rows answer(Iterator* it) {
    if (!it) return {"null"};
    Rows out = rows(it);
    for (std::string& row : out)
      for (char& c : row)
        if (c == '"') c = '\'';
    return out;
  }

  static std::string lastId() { return CentralErrorHandler.Actual().giveId(); }
  static std::string lastMessage() { return CentralErrorHandler.Actual().giveMessage(); }
  static void resetReports() { CentralErrorHandler.Reset(); }

  // A case of a table: the atom, its rows, and the id of the report it
  // makes ("OK" when it reports nothing).
  struct Case {
    std::string name;
    std::vector<std::string> args;
    Rows rows;
    std::string report = "OK";
  };
  void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::string atom = c.name + "(";
      for (const std::string& a : c.args) atom += a + " ";
      resetReports();
      EXPECT_EQ(ask(c.name, c.args), c.rows) << atom << ")";
      EXPECT_EQ(lastId(), c.report) << atom << ")";
    }
  }

  testing::HandlerState handler;
  DocumentAccess* documents;
};

}  // namespace tarno
