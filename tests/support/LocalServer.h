// Starts one of the test servers of tests/support (canned_http.py,
// ftp_server.py) on 127.0.0.1 over a folder, reads the port it prints, and
// stops it by its process id when the test ends.
#pragma once

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarno::test {

class LocalServer {
 public:
  // `script` is a file name in tests/support; it runs under /usr/bin/python3.
  LocalServer(const std::string& script, const std::string& folder) {
    std::string path = std::string(TARNO_TEST_SUPPORT_DIR) + "/" + script;
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* argv[] = {"/usr/bin/python3", path.c_str(), folder.c_str(), nullptr};
    if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    if (in && fscanf(in, "%d", &port) != 1) port = 0;
    if (in) fclose(in);
  }
  ~LocalServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  bool running() const { return pid > 0 && port > 0; }
  int givePort() const { return port; }
  std::string url(const std::string& scheme, const std::string& path) const {
    return scheme + "://127.0.0.1:" + std::to_string(port) + path;
  }

 private:
  pid_t pid = -1;
  int port = 0;
};

}  // namespace tarno::test
