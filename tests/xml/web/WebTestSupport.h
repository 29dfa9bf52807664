// Shared by the web access layer's tests: a layer whose fetch only records
// what it was asked for, over a fresh object base per test, run in a
// directory of its own (the parser settings write a catalog file there).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "objectbase/ObjectBaseTestSupport.h"
#include "runtime/FLSysString.h"
#include "runtime/MemoryManager.h"
#include "support/ShellCall.h"
#include "xml/web/WebOMAccess.h"

namespace tarno {

// Every fetch request, with the text of its parse mode.
class RecordingWebAccess : public WebOMAccess {
 public:
  using WebOMAccess::WebOMAccess;

  struct Request {
    InternalName url;
    ParseModeSpec spec;
    InternalName doc;
  };

  int accessWeb(const InternalName& url, const ParseModeSpec& spec, const InternalName& doc) override {
    requests.push_back({url, spec, doc});
    if (onAccess) onAccess(requests.back());
    return 1;
  }

  // Records `doc` as fetched into `file` ("" for a fetch that failed).
  void recordFetch(const InternalName& doc, const std::string& file) {
    documentFiles.insert(doc, file);
    ++fetchCount;
  }

  std::vector<Request> requests;
  std::function<void(const Request&)> onAccess;
};

// Runs each test in a fresh directory below the system's temporary one.
class InTemporaryDirectory {
 public:
  InTemporaryDirectory() : previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarno_web_XXXXXX").string();
    dir = mkdtemp(pattern.data());
    std::filesystem::current_path(dir);
  }
  ~InTemporaryDirectory() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
  }
  InTemporaryDirectory(const InTemporaryDirectory&) = delete;
  InTemporaryDirectory& operator=(const InTemporaryDirectory&) = delete;

  std::filesystem::path previous;
  std::string dir;
};

// The class object of an access layer: its name, its class test, "new"
// over one object base (the layer made is of the given kinds and passed to
// `more`) and the arguments "new" refuses.
template <class LayerMeta>
void checkLayerClassObject(OM* om, const std::string& name, const std::vector<std::string>& kinds,
                           const std::function<void(OMAccess*)>& more = {}) {
  auto* meta = new LayerMeta();
  testing::Capture answers(answerChannel);
  meta->print(answerChannel);
  EXPECT_EQ(answers.text(), name);
  EXPECT_TRUE(meta->isA(name + "Meta"));
  EXPECT_FALSE(meta->isA(name));

  auto run = [&](std::vector<FLSysObject*> args) {
    testing::HandlerState handler;
    testing::Capture errors(errorChannel);
    ArgList list;
    for (FLSysObject* a : args) list.append(a);
    FLSysObject* answer = meta->methodCall("new", &list);
    return std::make_pair(answer, errors.text());
  };
  auto [made, quiet] = run({om});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(quiet, "");
  EXPECT_EQ(static_cast<OMAccess*>(made)->giveOM(), om);
  if (more) more(static_cast<OMAccess*>(made));
  testing::Capture printed(answerChannel);
  made->print(answerChannel);
  EXPECT_EQ(printed.text(), "a" + name);
  for (const std::string& kind : kinds) EXPECT_TRUE(made->isA(kind)) << kind;
  MemoryManager::release(made);

  auto* word = new FLSysString("OM");
  EXPECT_EQ(run({}), std::make_pair(static_cast<FLSysObject*>(nullptr), testing::wrongNumber));
  EXPECT_EQ(run({word}), std::make_pair(static_cast<FLSysObject*>(nullptr), testing::wrongArgument));
  EXPECT_EQ(run({om, om}), std::make_pair(static_cast<FLSysObject*>(nullptr), testing::wrongNumber));
  MemoryManager::release(word);
  MemoryManager::release(meta);
}

class WebTest : public StoreTest {
 protected:
  WebTest() : web(new RecordingWebAccess(om)) {}
  ~WebTest() override { MemoryManager::release(web); }

  // A string made a member of url.
  InternalName url(const std::string& text) {
    InternalName u = str(text);
    web->insert(u, InternalName::url, InhMember);
    return u;
  }
  // host[method@(args) -> value] through the layer.
  int fact(const InternalName& host, const InternalName& method, std::vector<InternalName> args,
           const InternalName& value, MethodType type = MtFunc) {
    return web->insertProp(host, method, args.data(), static_cast<int>(args.size()), type, value);
  }
  // One line per fetch request: its parse mode and objects.
  std::vector<std::string> requests() {
    std::vector<std::string> lines;
    for (const RecordingWebAccess::Request& r : web->requests) lines.push_back(describe(r));
    return lines;
  }
  std::string describe(const RecordingWebAccess::Request& r) {
    const ParseModeSpec& s = r.spec;
    return text(r.url) + " " + text(r.doc) + ": mode " + std::to_string(s.mode) + " references " +
           std::to_string(s.references) + " named " + std::to_string(s.named) + " ordering " +
           std::to_string(s.ordering) + " signatures " + text(s.signatureSource) + " prefix " + text(s.prefix) +
           " parentLink " + std::to_string(s.parentLink);
  }
  bool holds(const InternalName& x, const InternalName& c, InheritanceType kind) {
    return web->isarelation(x, c, kind) != 0;
  }

  InTemporaryDirectory directory;
  RecordingWebAccess* web;
};

}  // namespace tarno
