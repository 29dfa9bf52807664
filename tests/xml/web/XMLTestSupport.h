// Shared by the tests of the document configuration's access layer: the
// layer over a fresh object base, whose fetches are recorded and, when asked,
// really run, in a directory of its own.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "objectbase/Frame.h"
#include "xml/web/WebTestSupport.h"
#include "xml/web/XMLOMAccess.h"

namespace tarno {

class RecordingXMLAccess : public XMLOMAccess {
 public:
  using XMLOMAccess::XMLOMAccess;

  int accessWeb(const InternalName& url, const ParseModeSpec& spec, const InternalName& doc) override {
    requests.push_back({url, spec, doc});
    return fetch ? XMLOMAccess::accessWeb(url, spec, doc) : 1;
  }

  std::vector<RecordingWebAccess::Request> requests;
  // Whether the requests are fetched too.
  bool fetch = false;
};

class XMLTest : public StoreTest {
 protected:
  static std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  XMLTest() : xml(new RecordingXMLAccess(om)) {}
  ~XMLTest() override { MemoryManager::release(xml); }

  // Every value of host[method arrow V] stored, in order.
  std::vector<InternalName> values(const InternalName& host, const InternalName& method, MethodType type) {
    InternalName pattern[3] = {host, method, InternalName::UndefinedObject};
    std::vector<InternalName> found;
    Iterator* rows = xml->matchBasic(type, pattern, 3, nullptr);
    if (rows)
      for (int more = rows->first(); more; more = rows->next()) {
        const InternalName v = rows->atColumn(3);
        if (v.getType() != InternalName::SetFrameName) {
          found.push_back(v);
          continue;
        }
        Iterator* members = xml->getSetIterator(v, nullptr);
        if (members)
          for (int member = members->first(); member; member = members->next()) found.push_back(members->atColumn(1));
        MemoryManager::release(members);
      }
    MemoryManager::release(rows);
    return found;
  }
  // The object holds no fact at all.
  bool bare(const InternalName& x) {
    ObjectFrame* frame = om->getObjectFrame(x);
    return !frame || frame->size() == 0;
  }
  bool holds(const InternalName& x, const InternalName& c, InheritanceType kind) {
    return xml->isarelation(x, c, kind) != 0;
  }
  // One line per fetch request: its mode, prefix and flags.
  std::vector<std::string> requests() {
    std::vector<std::string> lines;
    for (const RecordingWebAccess::Request& r : xml->requests) {
      const ParseModeSpec& s = r.spec;
      lines.push_back(text(r.url) + " " + text(r.doc) + ": mode " + std::to_string(s.mode) + " prefix " +
                      text(s.prefix) + " references " + std::to_string(s.references) + " named " +
                      std::to_string(s.named) + " parentLink " + std::to_string(s.parentLink));
    }
    return lines;
  }

  InTemporaryDirectory directory;
  RecordingXMLAccess* xml;
};

// The layer whose fetches really run, over files of the test's directory.
class XMLFetchTest : public XMLTest {
 protected:
  XMLFetchTest() { xml->fetch = true; }

  // The url of `name`, written with `content`.
  InternalName file(const std::string& name, const std::string& content) {
    std::ofstream(std::filesystem::path(directory.dir) / name, std::ios::binary) << content;
    return str("file:" + directory.dir + "/" + name);
  }
  // u[parse@(args) -> doc] after u : url.
  void request(const InternalName& u, std::vector<InternalName> args, const InternalName& doc) {
    xml->insert(u, InternalName::url, InhMember);
    xml->insertProp(u, InternalName::parse, args.data(), static_cast<int>(args.size()), MtFunc, doc);
  }
  bool noMetadata(const InternalName& doc) {
    for (const char* m : {"url", "modif", "length", "type", "file"})
      if (!values(doc, obj(m), MtFunc).empty()) return false;
    return true;
  }
};

}  // namespace tarno
