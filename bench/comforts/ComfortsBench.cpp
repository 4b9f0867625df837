// The story history's costs, with the real panel and the SDL renderer drawing offscreen at
// 720 x 1280 (software renderer):
//   - opening the history on a 5,000-line episode (rows filled, transcript written) and closing
//     it again;
//   - a story frame (the text being typed changes, so the frame draws) with the history open,
//     against the same frame with it closed.
// Report: the frame ratio (open / closed) and the opening against one frame.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/common/SceneKit.h"
#include "game/scenes/StoryComforts.h"
#include "game/story/HistoryPanel.h"

namespace {

namespace kit = game::kit;
using engine::Color;

// The story screen's text layer as the player sees it: backdrop, script box, buttons.
// A fresh folder of our own for the App's data (removed at the end).
std::filesystem::path MakeFolder() {
  std::string name = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
  return mkdtemp(name.data()) ? std::filesystem::path(name) : std::filesystem::path();
}

struct StoryScreen {
  std::filesystem::path folder = MakeFolder();
  engine::App app{engine::App::Options{folder}};
  std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::Create({.offscreen = true});
  engine::Text* scriptText = nullptr;
  game::HistoryPanel* history = nullptr;
  int frame = 0;

  explicit StoryScreen(int lines) {
    engine::Log::SetStderr(false);
    app.SetRenderer(renderer.get());
    engine::Object* back = kit::CanvasRoot(app, "BackCanvas", 0);
    kit::Fill(back, "bg", Color::Rgb(90, 70, 80));
    engine::Object* front = kit::CanvasRoot(app, "frontCanvas", 2);
    kit::Fill(front, "TouchButton", Color::Clear());
    engine::Object* box =
        kit::Box(front, "ScriptBox", {0.5f, 1}, {0, -170}, {700, 320}, kit::kPanel);
    kit::Label(box, "whoText", "지석", {0, 0}, {130, 36}, {240, 52}, 30);
    scriptText = &kit::Label(box, "ScriptText", "", kit::kCenter, {0, 24}, {640, 220}, 28,
                             engine::TextAnchor::UpperLeft);
    for (int i = 0; i < 4; ++i)
      kit::PushButton(front, "Btn" + std::to_string(i), "AUTO", {1, 0}, {-80, 100 + 80.0f * i},
                      {120, 64});
    engine::Object* managers = app.CreateObject("StoryManager");
    history = &game::BuildHistoryPanel(front, managers);
    for (int i = 0; i < lines; ++i) {
      if (i % 3 == 2)
        history->AddLine("",
                         "낡은 철문 너머로 저택이 저녁노을에 잠겨 있었다. " + std::to_string(i));
      else
        history->AddLine(
            i % 3 ? "하늘" : "지석",
            "허허 아가씨, 오늘 일정은 서재 정리와 정원 산책입니다. " + std::to_string(i));
    }
    app.Step(1.0 / 60);
  }
  ~StoryScreen() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  // One frame of typing: a character more of the line, so the frame draws.
  void TypingFrame() {
    static const std::string kLine = "허허 아가씨, 오늘 일정은 서재 정리와 정원 산책입니다.";
    scriptText->text = kLine.substr(0, 3 * (1 + frame++ % 20));
    app.Step(1.0 / 60);
    app.transcript().Clear();
  }
};

void BM_OpenHistory5000Lines(benchmark::State& state) {
  StoryScreen screen(5000);
  for (auto _ : state) {
    screen.history->Open();
    screen.history->Close();
    screen.app.transcript().Clear();
  }
  state.counters["lines"] = static_cast<double>(screen.history->entries().size());
}
BENCHMARK(BM_OpenHistory5000Lines)->Unit(benchmark::kMicrosecond);

void StoryFrame(benchmark::State& state, bool historyOpen) {
  StoryScreen screen(static_cast<int>(state.range(0)));
  if (historyOpen) screen.history->Open();
  for (int i = 0; i < 30; ++i) screen.TypingFrame();  // text cache warm
  for (auto _ : state) screen.TypingFrame();
  state.counters["drawn"] = static_cast<double>(screen.renderer->FramesDrawn());
}
void BM_StoryFrameHistoryClosed(benchmark::State& state) {
  StoryFrame(state, false);
}
void BM_StoryFrameHistoryOpen(benchmark::State& state) {
  StoryFrame(state, true);
}
// The line count is the history's length: 50 and 5,000 lines cost the same per frame.
BENCHMARK(BM_StoryFrameHistoryClosed)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoryFrameHistoryOpen)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
