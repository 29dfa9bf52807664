// Shared by the tests of the in-process parser: each test runs in a fresh
// temporary directory (the handler writes its catalog file and ESIS file in
// the current one), records the document-type facts the reader hands on, and
// reads the handler's reports from errorChannel.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "support/ChannelCapture.h"
#include "xml/sgml/NsgmlHandler.h"

namespace tarno {

// A handler that writes down each call of the document-type hook.
class RecordingHandler : public NsgmlHandler {
 public:
  void storeDocTypeFacts(const std::string& name, const std::string& systemId,
                         const std::string& publicId) override {
    calls.push_back(name + "|" + systemId + "|" + publicId);
  }
  std::vector<std::string> calls;
};

// One line per node: "(name @attr:TYPE=value child child)"; text nodes in
// double quotes.
inline std::string treeText(SGMLTreeElem* node) {
  if (!node) return "null";
  if (node->get_name().empty()) return "\"" + node->get_text() + "\"";
  std::string text = "(" + node->get_name();
  for (SGMLTreeAttr* attribute : node->getAttributes())
    text += " @" + attribute->get_name() + ":" + attribute->get_type() + "=" + attribute->get_value();
  for (SGMLTreeElem* child : node->getChildren()) text += " " + treeText(child);
  return text + ")";
}

// While it lives, errors and warnings are shown on errorChannel with their
// id and message, and errorChannel writes into memory.
class ReportCapture {
 public:
  ReportCapture() : filter(Error::filter), mask(CentralErrorHandler.giveSeriousnessMask()), capture(errorChannel) {
    Error::SetOutputFilter(3);
    CentralErrorHandler.SetOutputFilter(6);
  }
  ~ReportCapture() {
    Error::SetOutputFilter(filter);
    CentralErrorHandler.SetOutputFilter(mask);
  }
  std::string text() const { return capture.text(); }

 private:
  int filter;
  int mask;
  ChannelCapture capture;
};

class SgmlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original = std::filesystem::current_path();
    char pattern[] = "/tmp/tarno_sgml_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    std::filesystem::current_path(dir);
    handler->setTmpDir(dir + "/");
  }
  void TearDown() override {
    std::filesystem::current_path(original);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  static void writeFile(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
  }
  static std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Parses `text` saved as `name` and answers the ESIS stream; the tree read
  // back is kept in `tree`.
  std::string esisOf(const std::string& text, const std::string& name = "d.xml", bool remote = false,
                     bool html = false) {
    writeFile(name, text);
    MemoryManager::release(tree);
    tree = handler->parseDocument(name, remote, html);
    return readFile(handler->giveEsisPath());
  }
  // The tree of `text` as one line.
  std::string treeOf(const std::string& text, const std::string& name = "d.xml", bool remote = false) {
    esisOf(text, name, remote);
    return treeText(tree);
  }

  std::filesystem::path original;
  std::string dir;
  ManagedRef<RecordingHandler> handlerRef = ManagedRef<RecordingHandler>::adopt(new RecordingHandler);
  RecordingHandler* handler = handlerRef.get();
  SGMLTreeElem* tree = nullptr;

 public:
  ~SgmlTest() override { MemoryManager::release(tree); }
};

}  // namespace tarno
