#pragma once
// Runs one of the repository's check scripts on a tree and keeps what it says.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_support {

struct ScriptRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

inline ScriptRun RunScript(const std::string& script, const std::string& root) {
  ScriptRun run;
  const std::string command = "'" + script + "' '" + root + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace test_support
