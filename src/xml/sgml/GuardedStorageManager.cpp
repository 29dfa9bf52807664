/*
 * Checks a file before the parser's stock POSIX storage opens it. An identifier is resolved
 * against its base, turned into a byte path and followed to its real path, which must be a regular
 * file and, under a restricted policy, on the allow list; a refusal becomes a parser message and a
 * null result. The read policy and the document are state that the lookups consult, so both are
 * set before a parse.
 */
#include "xml/sgml/GuardedStorageManager.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tarno {

using namespace OpenSP;

GuardedStorageManager::GuardedStorageManager(const CharsetInfo* filenameCharset,
                                             const OutputCodingSystem* filenameCodingSystem)
    : PosixStorageManager("OSFILE", filenameCharset, filenameCodingSystem, 5, false),
      filenameCodingSystem(filenameCodingSystem) {}

namespace {

MessageModule ownModule;
const MessageType2 cannotAccessDocument(MessageType::error, &ownModule, 0, "Cannot access document file %1 (%2)");
const MessageType2 cannotAccessDtd(MessageType::error, &ownModule, 1, "Cannot access DTD File %1 (%2)");
const MessageType2 cannotAccessEntity(MessageType::error, &ownModule, 2, "Cannot access entity file %1 (%2)");

std::string realPath(const std::string& path) {
  char* real = path.empty() || path.find('\0') != std::string::npos ? nullptr : ::realpath(path.c_str(), nullptr);
  if (!real) return "";
  std::string result(real);
  std::free(real);
  return result;
}

}  // namespace

void GuardedStorageManager::setReadPolicy(bool newRestricted, const std::set<std::string>& newAllowed) {
  restricted = newRestricted;
  allowed = newAllowed;
}

void GuardedStorageManager::setDocument(const std::string& file, const StringC& newOrigin) {
  document = file;
  documentReal = realPath(file);
  origin.assign(newOrigin.data(), newOrigin.size());
  // Forgets the previous document's DTD, so noteDtd has to be called after this; until then isDtd
  // matches nothing.
  dtdSystemId.resize(0);
}

Boolean GuardedStorageManager::resolveRelative(const StringC& baseId, StringC& specId, Boolean search) const {
  if (origin.size()) {
    std::string base = filename(baseId);
    // The base may spell the document's path differently, hence the second test on real paths.
    // Without the check for empty, two paths that cannot be resolved would both give "" and count
    // as equal.
    if (base == document || (!documentReal.empty() && realPath(base) == documentReal))
      return PosixStorageManager::resolveRelative(origin, specId, search);
  }
  return PosixStorageManager::resolveRelative(baseId, specId, search);
}

// The DTD's identifier as written, or resolved against some folder.
bool GuardedStorageManager::isDtd(const StringC& resolved) const {
  size_t n = dtdSystemId.size();
  if (n == 0 || resolved.size() < n) return false;
  size_t start = resolved.size() - n;
  for (size_t i = 0; i < n; ++i)
    if (resolved[start + i] != dtdSystemId[i]) return false;
  // The match must begin at a path component: with "a.dtd" noted, "/x/a.dtd" matches (start 3,
  // preceded by '/'), "/x/ba.dtd" does not (start 4, preceded by 'b').
  return start == 0 || resolved[start - 1] == '/';
}

std::string GuardedStorageManager::filename(const StringC& id) const {
  String<char> bytes = filenameCodingSystem->convertOut(id);
  std::string name(bytes.data(), bytes.size());
  while (!name.empty() && name.back() == '\0') name.pop_back();
  return name;
}

StorageObject* GuardedStorageManager::makeStorageObject(const StringC& id, const StringC& baseId, Boolean,
                                                        Boolean mayRewind, Messenger& messenger,
                                                        StringC& foundId) {
  StringC resolved(id);
  if (baseId.size()) resolveRelative(baseId, resolved, false);
  std::string path = filename(resolved);
  int refusal = 0;
  // An embedded NUL would cut the C string short, so a different path from the one named would be
  // checked.
  char* real = path.empty() || path.find('\0') != std::string::npos ? nullptr : ::realpath(path.c_str(), nullptr);
  if (!real) {
    refusal = path.empty() ? ENOENT : errno;
  } else {
    struct stat status;
    // stat runs on the real path, so a link is judged by its target, and the allow list is
    // compared with the same spelling.
    if (::stat(real, &status) != 0 || !S_ISREG(status.st_mode))
      refusal = EACCES;
    else if (restricted && !allowed.count(real))
      refusal = EACCES;
    std::free(real);
  }
  if (refusal) {
    const MessageType2& what = path == document ? cannotAccessDocument
                               : isDtd(resolved) ? cannotAccessDtd
                                                 : cannotAccessEntity;
    messenger.message(what, StringMessageArg(resolved), ErrnoMessageArg(refusal));
    return nullptr;
  }
  // The base is passed empty because `resolved` already includes it.
  return PosixStorageManager::makeStorageObject(resolved, StringC(), false, mayRewind, messenger, foundId);
}

}  // namespace tarno
