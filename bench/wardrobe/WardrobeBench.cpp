// The wardrobe's costs, and the title screen's, against the story screen's frame, on the real
// game and the embedded reference server (loopback), rendered offscreen at 720 x 1280, with
// the interface pictures the app ships with:
//   - a story frame: episode 1 of route 1 with its puppet on stage (the baseline);
//   - a title frame: the main screen with its key art, logo, framed buttons and icons (goal:
//     within 1.5 times the story frame, drawn whole);
//   - a wardrobe frame: the five characters placed (one shown, idling) over the background and
//     a grid of 40 cells with their thumbnails;
//   - the shop, the gallery and the settings panel over the title (goal as the title's);
//   - opening a tab of 40 items whose thumbnails are cached: the press, the owned-items and
//     catalogue requests, and the grid rebuilt.
//   build/release/bench/wardrobe/bench_wardrobe
// Frames come in two kinds: as the loop runs them (argument 0: the idle frame of a player who
// looks at the screen, planned and drawn only when something visible changed) and drawn whole
// (argument 1). Both stay within 1.5 times the story's for every menu screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/EmbeddedServer.h"
#include "app/GameSetup.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/ResetProcessState.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"
#include "server/Server.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = VELMORA_CONTENT_DIR;
constexpr double kFrame = 1.0 / 60;

// The game booted to its lobby, once for the whole program.
struct Game {
  fs::path dataDir = fs::temp_directory_path() / "velmora-bench-wardrobe";
  std::unique_ptr<velmora::EmbeddedServer> server;
  std::unique_ptr<engine::App> app;
  std::unique_ptr<engine::SdlRenderer> renderer;

  Game() {
    engine::Log::SetStderr(false);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir);
    auto started = velmora::EmbeddedServer::Start(kContent, dataDir);
    if (!started) throw std::runtime_error("no embedded server");
    server = std::move(*started);
    game::ResetProcessState();
    app = std::make_unique<engine::App>(engine::App::Options{dataDir});
    engine::EventSystem::Install(*app);
    renderer = engine::SdlRenderer::Create({.offscreen = true});
    if (!renderer) throw std::runtime_error("no offscreen renderer");
    app->SetRenderer(renderer.get());
    velmora::GameSetup setup;
    auto bases = server->bases();
    setup.apiBase = bases.api;
    setup.assetBase = bases.asset;
    setup.sisterBase = bases.sister;
    setup.builtInPuppet = kContent / "app/w";
    setup.openLinksInBrowser = false;
    velmora::InstallGame(*app, setup);
    Until([&] { return Click("Init/SocialLogin/SignInBtn"); });
    Until([&] { return app->scenes().Current() == "Main"; });
    // A catalogue of 40 outfits and accessories with their real thumbnails.
    std::string data;
    int n = 0;
    for (const char* letter : {"A", "B", "C", "D", "E"})
      for (const char* item : {"1_p", "2_p", "3_p", "4_p", "1_h", "2_h", "3_h", "1_f"})
        data += std::string(n++ ? "," : "") + R"({"item":")" + letter + "_" + item +
                R"(","price":"10","isStory":"false"})";
    server->server().SetOverride("get_myvell.php", "get_info", 200, R"({"data":[)" + data + "]}");
  }
  ~Game() {
    app->SetRenderer(nullptr);
    app.reset();
    server.reset();
  }

  engine::Object* Find(const std::string& path) const {
    size_t slash = path.find('/');
    engine::Object* root = app->FindObject(path.substr(0, slash));
    return root && slash != std::string::npos ? root->Find(path.substr(slash + 1)) : root;
  }
  bool Click(const std::string& path) const {
    engine::Object* o = Find(path);
    auto* button = o && o->ActiveInHierarchy() ? o->GetComponent<engine::Button>() : nullptr;
    return button && button->Click();
  }
  void Settle() {
    for (int i = 0; i < 10000 && app->HasPendingWork(); ++i) {
      if (app->http().InFlight() > 0) app->http().Wait(5);
      app->Step(0);
    }
  }
  template <class Condition>
  void Until(Condition done, int frames = 60 * 120) {
    for (int i = 0; i < frames && !done(); ++i) {
      Settle();
      app->Step(kFrame);
    }
  }
  size_t ItemLines() const {
    size_t n = 0;
    for (const auto& line : app->transcript().Lines()) n += line.starts_with("item ") ? 1 : 0;
    return n;
  }
  void OpenWardrobe() {
    app->scenes().Load("MyVell");
    app->Step(kFrame);
    size_t before = ItemLines();
    Until([&] { return ItemLines() >= before + 40; });
    Until([] { return false; }, 120);  // thumbnails in, the loading picture gone
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

// Frames as the loop runs them (argument 0: the renderer plans the frame and draws only when
// something visible changed) or each one drawn whole (argument 1); "drawn" is the share of
// frames drawn.
void Frames(benchmark::State& state, Game& g) {
  const bool drawEach = state.range(0) != 0;
  std::uint64_t before = g.renderer->FramesDrawn();
  for (auto _ : state) {
    if (drawEach) g.renderer->Invalidate();
    g.app->Step(kFrame);
  }
  state.counters["drawn"] = static_cast<double>(g.renderer->FramesDrawn() - before) /
                            static_cast<double>(state.iterations());
}

void BM_StoryFrame(benchmark::State& state) {
  Game& g = TheGame();
  if (g.app->scenes().Current() == "Story") return Frames(state, g);
  game::StoryManager::SetLaunch("main", "1", "1");
  g.app->scenes().Load("Story");
  g.Until([&] {
    engine::Object* a = g.Find("Puppet Canvas/PuppetBox/A");
    return a && a->ActiveInHierarchy();
  });
  Frames(state, g);
}
BENCHMARK(BM_StoryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_TitleFrame(benchmark::State& state) {
  Game& g = TheGame();
  if (g.app->scenes().Current() != "Main") {
    g.app->scenes().Load("Main");
    g.Until([] { return false; }, 120);
  }
  // What covers the title when it opens (the promotion, the news) is closed first.
  g.Click("MainPopups/QuenwickAppBox/Close");
  g.Click("MainPopups/NewsBox/Close");
  g.Until([] { return false; }, 30);
  Frames(state, g);
}
BENCHMARK(BM_TitleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2);

// A scene opened from the lobby and left to settle (its requests answered, pictures in).
void OpenScene(Game& g, const std::string& scene) {
  if (g.app->scenes().Current() == scene) return;
  g.app->scenes().Load(scene);
  g.Until([] { return false; }, 180);
}

void BM_ShopFrame(benchmark::State& state) {
  Game& g = TheGame();
  OpenScene(g, "Shop");
  Frames(state, g);
}
BENCHMARK(BM_ShopFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_GalleryFrame(benchmark::State& state) {
  Game& g = TheGame();
  OpenScene(g, "Gallery");
  Frames(state, g);
}
BENCHMARK(BM_GalleryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_SettingsFrame(benchmark::State& state) {
  Game& g = TheGame();
  OpenScene(g, "Main");
  g.Click("MainPopups/QuenwickAppBox/Close");
  g.Click("MainPopups/NewsBox/Close");
  g.Until([] { return false; }, 30);
  g.Click("Main/Buttons/Setting");
  g.Until([] { return false; }, 60);
  Frames(state, g);
  // The panel outlives the scene: closed, so that it does not cover the screens after it.
  g.Click("KeepGoingObject/PopUp/Setting/frame/CloseBtn");
  g.Until([] { return false; }, 30);
}
BENCHMARK(BM_SettingsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_WardrobeFrame(benchmark::State& state) {
  Game& g = TheGame();
  if (g.app->scenes().Current() != "MyVell") g.OpenWardrobe();
  Frames(state, g);
}
BENCHMARK(BM_WardrobeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_OpenTabOf40Cached(benchmark::State& state) {
  Game& g = TheGame();
  if (g.app->scenes().Current() != "MyVell") g.OpenWardrobe();
  for (auto _ : state) {
    size_t before = g.ItemLines();
    g.Click("MyVellUI/ItemPanel/CenterTarget/clothes_tab");
    g.Until([&] { return g.ItemLines() >= before + 40; });
    g.app->Step(kFrame);  // the grid drawn
  }
}
BENCHMARK(BM_OpenTabOf40Cached)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
