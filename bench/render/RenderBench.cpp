// Renderer costs at 720 x 1280: CPU time per frame of a scene with 30 widgets and Korean text
// (median over 600 frames), and the CPU an idle screen takes over 10 s of the real frame loop.
//   render_bench                       offscreen (software renderer)
//   xvfb-run -a render_bench           adds the windowed idle measurement
// Baseline (release build of main before this change, median CPU ms of 3 runs, run one after
// the other with the change on the same machine): BM_FrameTyping 4.36 (peak RSS +32.8 MB over
// the run), BM_FrameRedraw 2.88, BM_PaintTypingLine 1.40. With text pieces and widths kept, a
// typed line's earlier textures freed, stretched pictures kept at their drawn size and frames
// drawn again only where they changed: 0.25 (+3.0 MB), 1.84, 0.079.
// In a window under xvfb-run (process CPU, median ms, the old and new builds one after the
// other, twice): BM_FrameTypingWindow 9.75 / 9.45 -> 0.60 / 0.54 and BM_FrameRedrawWindow
// 9.78 / 9.74 -> 2.14 / 2.25, once the window kept its frame in a texture and Mesa's llvmpipe
// gave way to SDL's software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/App.h"
#include "engine/media/Sprite.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/SdlInput.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextPainter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace {

using namespace engine;

std::shared_ptr<Sprite> Gradient(int side, int seed) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 255 / side),
                               static_cast<std::uint8_t>((y + seed * 40) % 256),
                               static_cast<std::uint8_t>(160), 255});
  return SpriteFromPicture(MakePicture(side, side, std::move(rgba)));
}

Object* Widget(Object* parent, const char* name, Rect r) {
  Object* o = parent->CreateChild(name);
  auto& rt = o->AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  rt.anchoredPosition = {r.x, r.y};
  rt.sizeDelta = {r.width, r.height};
  return o;
}

Text& Label(Object* parent, const char* name, Rect r, std::string text, int size) {
  auto& t = Widget(parent, name, r)->AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.color = Color::Rgb(40, 30, 50);
  return t;
}

// A story screen: background, a scrolling list of eight rows (picture and text), a speaker box
// with a wrapped Korean line, a slider, an input field and buttons: 30 drawn widgets.
struct Scene {
  explicit Scene(App& app) {
    Object* root = app.CreateObject("Screen");
    root->AddComponent<RectTransform>().Stretch();
    root->AddComponent<Image>().sprite = Gradient(256, 0);                         // 1
    title = &Label(root, "Title", {40, 40, 640, 80}, "<b>벨모라</b> 이야기", 56);  // 2
    Object* list = Widget(root, "List", {40, 140, 640, 600});
    list->AddComponent<Image>().color = Color::Rgb(255, 255, 255, 0.6f);  // 3
    list->AddComponent<ScrollRect>();
    for (int i = 0; i < 8; ++i) {  // 4..19
      Object* row = Widget(list, "Row", {10, 10.f + i * 74, 620, 70});
      Widget(row, "Icon", {0, 0, 70, 70})->AddComponent<Image>().sprite = Gradient(64, i + 1);
      Label(row, "Name", {80, 0, 540, 70}, std::to_string(i + 1) + "화 — 새벽의 정원에서", 30)
          .alignment = TextAnchor::MiddleLeft;
    }
    Object* box = Widget(root, "ScriptBox", {20, 780, 680, 300});
    box->AddComponent<Image>().color = Color::Rgb(30, 20, 40, 0.85f);             // 20
    Label(box, "Speaker", {20, 10, 300, 50}, "<color=#FFC0E0>세린</color>", 34);  // 21
    line = &Label(box, "Line", {20, 70, 640, 220},
                  "오늘 밤은 유난히 별이 밝네요. 아가씨, 정원에 잠깐 나가 보지 않으실래요? "
                  "Velmora의 밤은 언제나 조용하지만, 오늘만큼은 특별하니까요.",
                  30);  // 22
    line->color = Color::White();
    auto& slider = Widget(root, "Volume", {40, 1100, 400, 40})->AddComponent<Slider>();  // 23
    slider.SetValueWithoutNotify(0.6f);
    auto* field = Widget(root, "Name", {460, 1100, 220, 50});
    field->AddComponent<Image>();                            // 24
    field->AddComponent<InputField>().placeholder = "이름";  // 25
    for (int i = 0; i < 4; ++i) {                            // 26..29 + labels
      Object* button = Widget(root, "Menu", {20.f + i * 175, 1180, 165, 80});
      button->AddComponent<Image>().color = Color::Rgb(200, 120, 150);
      if (i < 1)
        Label(button, "Text", {0, 0, 165, 80}, "스토리", 30).alignment = TextAnchor::MiddleCenter;
    }
  }
  Text* title;
  Text* line;
};

// A line typed out a character per frame, then the next line: each line is the same text
// under its own number, so no frame shows a text an earlier frame showed (a story types new
// lines; a text seen before would come from the renderer's cache).
class TypedLines {
 public:
  explicit TypedLines(std::string text) : text_(std::move(text)) { Start(); }
  const std::string& Next() {
    if (shown_ == line_.size()) {
      ++number_;
      Start();
    }
    do ++shown_;
    while (shown_ < line_.size() && (static_cast<unsigned char>(line_[shown_]) & 0xC0) == 0x80);
    typed_.assign(line_, 0, shown_);
    return typed_;
  }

 private:
  void Start() {
    line_ = std::to_string(number_) + ". " + text_;
    shown_ = 0;
  }
  std::string text_, line_, typed_;
  int number_ = 1;
  size_t shown_ = 0;
};

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double PeakRssMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

std::filesystem::path TempData() {
  auto dir = std::filesystem::temp_directory_path() / "velmora-render-bench";
  std::filesystem::create_directories(dir);
  return dir;
}

// Frames whose content changes each time: the typed-out line grows by a character (TypedLines),
// so every frame is drawn (one text is laid out and rasterised again, the rest comes from caches).
// Offscreen: the software renderer on the calling thread. Window: whatever renderer SDL picks
// for the display (under Xvfb, Mesa's llvmpipe, which draws on worker threads), measured as
// the whole process's CPU.
void FrameTyping(benchmark::State& state, bool window) {
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run for the windowed figure)");
    return;
  }
  App app(App::Options{TempData()});
  auto renderer = SdlRenderer::Create({.offscreen = !window,
                                       .width = window ? 720 : 0,
                                       .height = window ? 1280 : 0,
                                       .vsync = false});
  if (!renderer || !renderer->HasFont()) {
    state.SkipWithError("no renderer or no CJK font");
    return;
  }
  app.SetRenderer(renderer.get());
  Scene scene(app);
  TypedLines typing(scene.line->text);
  app.Step(1.0 / 60);
  std::vector<double> frames;
  const double rssBefore = PeakRssMegabytes();
  for (auto _ : state) {
    scene.line->text = typing.Next();
    double begin = window ? ProcessCpuSeconds() : ThreadCpuSeconds();
    app.Step(1.0 / 60);
    frames.push_back((window ? ProcessCpuSeconds() : ThreadCpuSeconds()) - begin);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_cpu_ms"] = frames[frames.size() / 2] * 1e3;
  state.counters["frames_drawn"] = static_cast<double>(renderer->FramesDrawn());
  state.counters["peak_rss_growth_mb"] = PeakRssMegabytes() - rssBefore;
}
void BM_FrameTyping(benchmark::State& state) {
  FrameTyping(state, false);
}
void BM_FrameTypingWindow(benchmark::State& state) {
  FrameTyping(state, true);
}
BENCHMARK(BM_FrameTyping)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTypingWindow)->Iterations(600)->Unit(benchmark::kMillisecond);

// Frames drawn in full with nothing new to rasterise (a screen that must be redrawn, e.g.
// after the window was resized). Measured as FrameTyping is.
void FrameRedraw(benchmark::State& state, bool window) {
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run for the windowed figure)");
    return;
  }
  App app(App::Options{TempData()});
  auto renderer = SdlRenderer::Create({.offscreen = !window,
                                       .width = window ? 720 : 0,
                                       .height = window ? 1280 : 0,
                                       .vsync = false});
  if (!renderer || !renderer->HasFont()) {
    state.SkipWithError("no renderer or no CJK font");
    return;
  }
  app.SetRenderer(renderer.get());
  Scene scene(app);
  app.Step(1.0 / 60);
  std::vector<double> frames;
  for (auto _ : state) {
    renderer->Invalidate();
    double begin = window ? ProcessCpuSeconds() : ThreadCpuSeconds();
    app.Step(1.0 / 60);
    frames.push_back((window ? ProcessCpuSeconds() : ThreadCpuSeconds()) - begin);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_cpu_ms"] = frames[frames.size() / 2] * 1e3;
}
void BM_FrameRedraw(benchmark::State& state) {
  FrameRedraw(state, false);
}
void BM_FrameRedrawWindow(benchmark::State& state) {
  FrameRedraw(state, true);
}
BENCHMARK(BM_FrameRedraw)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameRedrawWindow)->Iterations(600)->Unit(benchmark::kMillisecond);

// The text work of a typing frame alone: the story line, one character longer each time, laid
// out and rasterised by the painter the renderer uses.
void BM_PaintTypingLine(benchmark::State& state) {
  auto painter = TextPainter::Create();
  if (!painter) {
    state.SkipWithError("no CJK font");
    return;
  }
  const std::string full =
      "오늘 밤은 유난히 별이 밝네요. 아가씨, 정원에 잠깐 나가 보지 않으실래요? "
      "Velmora의 밤은 언제나 조용하지만, 오늘만큼은 특별하니까요.";
  TypedLines typing(full);
  TextPainter::Request req;
  req.base = {30, Color::White(), false};
  req.boxWidth = 640;
  std::vector<double> frames;
  for (auto _ : state) {
    req.text = typing.Next();
    double begin = ThreadCpuSeconds();
    auto painted = painter->Paint(req);
    frames.push_back(ThreadCpuSeconds() - begin);
    benchmark::DoNotOptimize(painted.surface);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_cpu_ms"] = frames[frames.size() / 2] * 1e3;
}
BENCHMARK(BM_PaintTypingLine)->Iterations(600)->Unit(benchmark::kMillisecond);

// An idle frame: the same scene, nothing changed, so nothing is drawn.
void BM_FrameIdle(benchmark::State& state) {
  App app(App::Options{TempData()});
  auto renderer = SdlRenderer::Create({.offscreen = true});
  if (!renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  app.SetRenderer(renderer.get());
  Scene scene(app);
  app.Step(1.0 / 60);
  std::vector<double> frames;
  for (auto _ : state) {
    double begin = ThreadCpuSeconds();
    app.Step(1.0 / 60);
    frames.push_back(ThreadCpuSeconds() - begin);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_cpu_ms"] = frames[frames.size() / 2] * 1e3;
  state.counters["frames_drawn"] = static_cast<double>(renderer->FramesDrawn());
}
BENCHMARK(BM_FrameIdle)->Iterations(600)->Unit(benchmark::kMillisecond);

// The real 60 fps frame loop on the idle scene: after 2 s to settle, the process's CPU use over
// 10 s.
void IdleLoop(benchmark::State& state, bool window) {
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run for the windowed figure)");
    return;
  }
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  App app(App::Options{TempData()});
  auto renderer = SdlRenderer::Create(
      {.offscreen = !window, .width = window ? 450 : 0, .height = window ? 800 : 0});
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  app.SetRenderer(renderer.get());
  Scene scene(app);
  SdlInput input;
  auto runFor = [&](std::chrono::seconds seconds) {
    auto start = std::chrono::steady_clock::now();
    FrameLoopOptions options;
    options.stop = [&] { return std::chrono::steady_clock::now() - start > seconds; };
    RunFrameLoop(app, *renderer, input, options);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  runFor(std::chrono::seconds(2));  // the screen is drawn once and the loop settles
  for (auto _ : state) {
    double cpu = ProcessCpuSeconds();
    auto frames = app.clock().frameCount;
    double wall = runFor(std::chrono::seconds(10));
    state.counters["cpu_percent"] = (ProcessCpuSeconds() - cpu) / wall * 100;
    state.counters["frames"] = static_cast<double>(app.clock().frameCount - frames);
    state.counters["frames_drawn"] = static_cast<double>(renderer->FramesDrawn());
  }
}
void BM_IdleScreenOffscreen(benchmark::State& state) {
  IdleLoop(state, false);
}
void BM_IdleScreenWindow(benchmark::State& state) {
  IdleLoop(state, true);
}
BENCHMARK(BM_IdleScreenOffscreen)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleScreenWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
