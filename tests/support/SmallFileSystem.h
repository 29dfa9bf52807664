// A file system of a few hundred KiB mounted for one test, to show what a
// writer does when the disk is full. Only root can mount it; elsewhere a test
// skips with the reason.
#pragma once

#include <dirent.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarno::testing {

class SmallFileSystem {
 public:
  explicit SmallFileSystem(const char* size = "size=256k") {
    char pattern[] = "/tmp/tarno-small-fs-XXXXXX";
    if (!::mkdtemp(pattern)) return;
    path = pattern;
    mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, size) == 0;
  }
  ~SmallFileSystem() {
    if (path.empty()) return;
    if (mounted) ::umount2(path.c_str(), MNT_DETACH);
    std::system(("rm -rf '" + path + "'").c_str());
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  std::string file(const std::string& name) const { return path + "/" + name; }
  // The names in the file system's top folder, sorted.
  std::vector<std::string> names() const { return namesIn(path); }

  static std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> found;
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") found.push_back(name);
      }
      ::closedir(dir);
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  static constexpr const char* whyNot = "mounting a small file system needs root (CI runs as root)";

  std::string path;
  bool mounted = false;
};

}  // namespace tarno::testing
