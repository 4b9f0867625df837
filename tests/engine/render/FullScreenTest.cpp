// Full screen on an X server without a window manager (a bare Xvfb): the window really takes
// the screen and gives it back, and what is drawn has the size the window really has.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/render/SdlDisplay.h"
#include "engine/render/SdlRenderer.h"
#include "tests/harness/Harness.h"

// Last: Xlib's macros (None, Bool, ...) would clash with the headers above.
#include <SDL_syswm.h>

namespace engine {
namespace {

// An Xvfb of its own, on a display number it picks; no window manager runs on it.
class BareXServer {
 public:
  BareXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buffer[16] = {};
    ssize_t n = pid_ > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
    close(fds[0]);
    if (n > 0) display_ = ":" + std::string(buffer, static_cast<size_t>(n - 1));
  }
  ~BareXServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;  // empty: no X server
};

struct Sizes {
  int realWidth = 0, realHeight = 0;  // as the X server has the window
  int drawnWidth = 0, drawnHeight = 0;
};

Sizes Measure(SdlRenderer& renderer, App& app) {
  Sizes s;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(renderer.window(), &info) && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes attributes;
    XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
    s.realWidth = attributes.width, s.realHeight = attributes.height;
  }
  if (auto picture = renderer.Capture(app))
    s.drawnWidth = picture->width, s.drawnHeight = picture->height;
  return s;
}

TEST(FullScreen, WithoutAWindowManagerWhatIsDrawnHasTheWindowsRealSize) {
  BareXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb to try it on";
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  // Neither a session bus nor GL: what they load keeps memory the leak check would count.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
#if defined(__SANITIZE_ADDRESS__)
  // The X libraries SDL loads keep a little memory past their unloading; what they allocate
  // while the window is open is not this program's leak.
  __lsan::ScopedDisabler notCounted;
#endif
  harness::Harness h;
  auto renderer = SdlRenderer::Create({.width = 400, .height = 600, .vsync = false});
  ASSERT_TRUE(renderer);
  h.app().SetRenderer(renderer.get());
  SdlDisplay display(renderer->window());
  h.Frames(3);

  ASSERT_TRUE(display.SetFullScreen(true));
  EXPECT_TRUE(display.fullScreen());
  h.Frames(3);
  Sizes on = Measure(*renderer, h.app());
  EXPECT_EQ(on.realWidth, 1280);
  EXPECT_EQ(on.realHeight, 1024);
  EXPECT_EQ(on.drawnWidth, on.realWidth);
  EXPECT_EQ(on.drawnHeight, on.realHeight);

  ASSERT_TRUE(display.SetFullScreen(false));
  EXPECT_FALSE(display.fullScreen());
  h.Frames(3);
  Sizes off = Measure(*renderer, h.app());
  EXPECT_EQ(off.realWidth, 400);
  EXPECT_EQ(off.realHeight, 600);
  EXPECT_EQ(off.drawnWidth, 400);
  EXPECT_EQ(off.drawnHeight, 600);
  EXPECT_EQ(display.windowedSize().width, 400);
  renderer.reset();
  for (const char* name : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "DBUS_SESSION_BUS_ADDRESS"})
    unsetenv(name);
}

}  // namespace
}  // namespace engine
