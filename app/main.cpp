#include <SDL.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/Runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = velmora::RunVelmora(args, std::cout, std::cerr, velmora::ProcessEnvironment());
  SDL_Quit();
  return code;
}
