// The only file storage the in-process parser may use: it opens regular
// files only (no devices, FIFOs, sockets or directories), and while a remote
// document is parsed only the files on an allow list. Refusals are parser
// messages; the entity stays empty.
#pragma once

#include <set>
#include <string>

#include "xml/sgml/SpIncludes.h"

namespace tarno {

class GuardedStorageManager : public OpenSP::PosixStorageManager {
 public:
  GuardedStorageManager(const OpenSP::CharsetInfo* filenameCharset,
                        const OpenSP::OutputCodingSystem* filenameCodingSystem);

  OpenSP::StorageObject* makeStorageObject(const OpenSP::StringC& id, const OpenSP::StringC& baseId,
                                           OpenSP::Boolean search, OpenSP::Boolean mayRewind,
                                           OpenSP::Messenger& messenger, OpenSP::StringC& foundId) override;

  // With `restricted`, only files whose real path is in `allowed` may be read.
  void setReadPolicy(bool restricted, const std::set<std::string>& allowed);

 private:
  std::string filename(const OpenSP::StringC& id) const;

  const OpenSP::OutputCodingSystem* filenameCodingSystem;
  bool restricted = false;
  std::set<std::string> allowed;
};

}  // namespace tarno
