#pragma once
// The screen the game is shown on, as a service: whether it fills the display (a borderless
// window over the whole current display) and the size of the window when it does not. The
// SDL window has one (SdlDisplay); without a window, HeadlessDisplay keeps the choice so the
// next windowed start can take it.
namespace engine {

struct WindowSize {
  int width = 0, height = 0;  // 0: not known
};

class Display {
 public:
  virtual ~Display() = default;
  virtual bool fullScreen() const = 0;
  // False when the platform refused (the state is then unchanged).
  virtual bool SetFullScreen(bool on) = 0;
  // The window's size out of full screen (the one to open with next time).
  virtual WindowSize windowedSize() const = 0;
};

class HeadlessDisplay final : public Display {
 public:
  explicit HeadlessDisplay(bool fullScreen = false, WindowSize size = {})
      : fullScreen_(fullScreen), size_(size) {}
  bool fullScreen() const override { return fullScreen_; }
  bool SetFullScreen(bool on) override {
    fullScreen_ = on;
    return true;
  }
  WindowSize windowedSize() const override { return size_; }

 private:
  bool fullScreen_;
  WindowSize size_;
};

}  // namespace engine
