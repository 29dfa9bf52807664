// The only file storage the in-process parser may use: it opens regular
// files only (no devices, FIFOs, sockets or directories), and while a remote
// document is parsed only the files on an allow list. Refusals are parser
// messages, which name what could not be opened (the document, its DTD or
// another entity); the entity stays empty. A local document is parsed from
// a copy: what it names relatively is looked up beside the document itself.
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

  OpenSP::Boolean resolveRelative(const OpenSP::StringC& baseId, OpenSP::StringC& specId,
                                  OpenSP::Boolean search) const override;

  // With `restricted`, only files whose real path is in `allowed` may be read.
  void setReadPolicy(bool restricted, const std::set<std::string>& allowed);
  // The document file of the coming parse. When it is a copy of the file
  // `origin`, identifiers relative to it are taken relative to `origin`
  // (empty: to the document file itself).
  void setDocument(const std::string& file, const OpenSP::StringC& origin);
  // The system identifier the document type declaration gives its DTD.
  void noteDtd(const OpenSP::StringC& systemId) { dtdSystemId.assign(systemId.data(), systemId.size()); }

 private:
  std::string filename(const OpenSP::StringC& id) const;

  const OpenSP::OutputCodingSystem* filenameCodingSystem;
  bool restricted = false;
  std::set<std::string> allowed;
  bool isDtd(const OpenSP::StringC& resolved) const;

  std::string document;
  std::string documentReal;
  OpenSP::StringC origin;
  OpenSP::StringC dtdSystemId;
};

}  // namespace tarno
