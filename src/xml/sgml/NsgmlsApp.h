// The parser application run inside the process: the library's command-line
// framework given an argument vector. It knows one output option ("-oid"),
// parses with an entity manager of its own (regular files and literals only,
// the vector's catalogs only) and hands the events to the ESIS writer, which
// writes to a file descriptor chosen by its owner.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "xml/sgml/GuardedStorageManager.h"
#include "xml/sgml/SgmlsEventHandler.h"
#include "xml/sgml/SpIncludes.h"

namespace tarno {

class NsgmlsApp : public OpenSP::ParserApp {
 public:
  // `xmlForm`: the run writes UTF-8 and the first catalog must exist.
  explicit NsgmlsApp(bool xmlForm);
  ~NsgmlsApp() override;

  void processOption(AppChar option, const AppChar* argument) override;
  int processArguments(int argc, AppChar** argv) override;
  OpenSP::ErrorCountEventHandler* makeEventHandler() override;
  void allLinkTypesActivated() override;
  virtual void setFileDes(int fd);

  int processSysid(const OpenSP::StringC& sysid) override;

  // Called before each run: the catalogs of the coming vector replace those
  // of the last one.
  void beginRun();
  void setOutputFlags(unsigned flags) { outputFlags = flags; }
  unsigned giveOutputFlags() const { return outputFlags; }
  void setBounds(std::uint64_t maxChars, unsigned maxDepth);
  void setReadPolicy(bool restricted, const std::set<std::string>& allowed);
  // The document file of the coming runs, a copy of `origin` when that is
  // not empty (see GuardedStorageManager); messages about places in it name
  // `shown` (when not empty) in place of the file.
  void setDocument(const std::string& file, const std::string& origin, const std::string& shown);
  EsisCancel giveCancelReason() const { return cancelReason; }

 protected:
  void printLocation(const OpenSP::ExternalInfo* info, OpenSP::Offset off) override;

 private:
  // A catalog file as the last entity manager read it: its name and text
  // (a rewritten file makes a new entity manager, however quickly it was
  // rewritten).
  struct CatalogStamp {
    std::string name;
    bool readable = false;
    std::string text;
    bool operator==(const CatalogStamp&) const = default;
  };
  std::vector<CatalogStamp> stampCatalogs() const;
  void prepareEntityManager();

  bool xmlForm;
  unsigned outputFlags = 0;
  int fileDes = 1;
  std::vector<std::string> catalogs;
  std::uint64_t maxChars = 0;
  unsigned maxDepth = 1024;
  EsisCancel cancelReason = EsisCancel::None;
  bool restricted = false;
  std::set<std::string> allowed;
  std::string documentFile;
  std::string documentOrigin;
  std::string documentShown;

  OpenSP::Ptr<OpenSP::ExtendEntityManager> ownEntityManager;
  GuardedStorageManager* guard = nullptr;  // owned by ownEntityManager
  std::vector<CatalogStamp> managerStamps;
};

}  // namespace tarno
