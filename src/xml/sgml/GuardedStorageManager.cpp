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

void GuardedStorageManager::setReadPolicy(bool newRestricted, const std::set<std::string>& newAllowed) {
  restricted = newRestricted;
  allowed = newAllowed;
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
  char* real = path.empty() || path.find('\0') != std::string::npos ? nullptr : ::realpath(path.c_str(), nullptr);
  if (!real) {
    refusal = path.empty() ? ENOENT : errno;
  } else {
    struct stat status;
    if (::stat(real, &status) != 0 || !S_ISREG(status.st_mode))
      refusal = EACCES;
    else if (restricted && !allowed.count(real))
      refusal = EACCES;
    std::free(real);
  }
  if (refusal) {
    messenger.message(CmdLineApp::openFileErrorMessage(), StringMessageArg(resolved), ErrnoMessageArg(refusal));
    return nullptr;
  }
  return PosixStorageManager::makeStorageObject(resolved, StringC(), false, mayRewind, messenger, foundId);
}

}  // namespace tarno
