#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace server {

// The velmora-server command line: "serve" (the default) and the admin commands. Returns
// the process exit code; output goes to out, problems to err.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same, reading what a command asks for (an operator's password) from in.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

}  // namespace server
