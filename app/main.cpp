#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <iostream>
#include <string>
#include <vector>

#include "app/Runner.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures, bundles and sounds are large blocks let go when a scene or an episode ends. Left
  // to itself glibc raises its mmap threshold at the first such free and puts later ones on the
  // heap, where the freed space stays with the process; a fixed threshold (its default) keeps
  // them mapped, so what a finished scene held goes back to the system.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = velmora::RunVelmora(args, std::cout, std::cerr, velmora::ProcessEnvironment());
  SDL_Quit();
  return code;
}
