/*
 * Hands the arguments after the program name to RunCli.
 */
#include <iostream>
#include <string>
#include <vector>

#include "server/Cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return server::RunCli(args, std::cout, std::cerr);
}
