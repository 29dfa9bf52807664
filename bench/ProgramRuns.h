// Shared by the benchmarks that run other programs beside tarno (the real
// binary, xmllint): one run with its time, peak memory and exit status.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace tarno::bench {

struct Run {
  double seconds = -1;
  double cpu = 0;  // user and system time
  double peakMiB = 0;
  int status = -1;
};

// Runs a program with `input` on its standard input and its standard output
// in `output`; answers its wall time, peak resident size and exit status.
inline Run runProgram(std::vector<std::string> argv, const std::string& input, const std::string& output) {
  Run run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid;
  const auto start = std::chrono::steady_clock::now();
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return run;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.peakMiB = usage.ru_maxrss / 1024.0;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline bool onPath(const std::string& command) {
  return runProgram({"sh", "-c", "command -v " + command}, "", "/dev/null").status == 0;
}

// True once `command` is on the path, installing `package` with apt-get when
// it is not.
inline bool havePeer(const std::string& command, const std::string& package) {
  if (onPath(command)) return true;
  std::printf("%s is missing: installing %s\n", command.c_str(), package.c_str());
  std::fflush(stdout);
  const std::string sudo = ::geteuid() == 0 ? "" : "sudo ";
  runProgram({"sh", "-c", sudo + "apt-get install -y --no-install-recommends " + package}, "", "/dev/null");
  return onPath(command);
}

inline bool haveXmllint() { return havePeer("xmllint", "libxml2-utils"); }

}  // namespace tarno::bench
