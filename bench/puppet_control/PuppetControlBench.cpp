// The hot paths of the puppets on stage:
//   - one frame (animation, blinking, look-at, then costume control after the animation) with
//     six models on stage, in the story (viewer mode, one script costume) and in the wardrobe
//     (the applier re-reads its keys and looks every id up each frame);
//   - the same plus the draw lists the renderer takes;
//   - decoding one model bundle (archive, model file, textures).
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/bundle/Bundle.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/ui/RectTransform.h"
#include "game/ResetProcessState.h"
#include "game/assets/Puppet_Down.h"
#include "game/puppet/CharacterPuppet.h"
#include "game/puppet/MasterLastUpdate.h"
#include "game/puppet/MasterSetting.h"
#include "game/puppet/PuppetModels.h"

namespace {

namespace fs = std::filesystem;

// Times whole application steps with six characters on stage, under two scene names with different
// saved preferences, and the decoding of one model bundle. Stage registers a scene callback that
// reads the bundles and creates the puppets, then loads the scene and runs two frames. A benchmark
// checks Ready, lets StoryStage or WardrobeStage write the preferences, and only then starts its
// timed loop. Missing content leads to a skip with an error.
std::string PuppetBundleBytes(const std::string& name) {
  return engine::ReadFile(fs::path(VELMORA_CONTENT_DIR) / "asset/assets/puppet_new" / name)
      .value_or("");
}

// Six models (A to E, and a second A) on a stage of the given scene, idle motions playing.
struct Stage {
  explicit Stage(const std::string& scene)
      : dataDir(fs::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()))),
        app(engine::App::Options{dataDir}) {
    game::ResetProcessState();
    // The callback captures this and fills puppets, so a Stage must stay at its address while the
    // app can still run it.
    app.scenes().Register(scene, [this](engine::App& app) {
      engine::Object* root = app.CreateObject("Stage");
      root->AddComponent<engine::RectTransform>().Stretch();
      auto& down = root->AddComponent<game::Puppet_Down>();
      const char* letters = "abcde";
      for (int i = 0; i < 5; ++i) {
        // A missing file gives empty bytes, and a bundle that cannot be read is stored as null,
        // which the loop below tests.
        down.modelBundles[i] =
            engine::Bundle::FromBytes(PuppetBundleBytes(std::string(1, letters[i])))
                .value_or(nullptr);
        down.motionBundles[i] =
            engine::Bundle::FromBytes(PuppetBundleBytes(std::string(1, letters[i]) + "_motion"))
                .value_or(nullptr);
      }
      for (int m = 0; m < 6; ++m) {
        // The sixth puppet has m = 5 and so i = 0: a second A made from the same bundle as the
        // first.
        int i = m % 5;
        // Leaves this entry of puppets null, which is how Ready learns of missing content.
        if (!down.modelBundles[i]) continue;
        puppets[m] =
            game::CreateCharacterPuppet(app, root, std::string(1, 'A' + i), *down.modelBundles[i],
                                        std::string(1, letters[i]), *game::PuppetTypeAt(i));
      }
    });
    app.scenes().Load(scene);
    // These two frames run outside the timed loops, so what they do once on a new scene stays out
    // of the figures.
    app.Step(1.0 / 60);
    app.Step(1.0 / 60);
  }
  ~Stage() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }

  bool Ready() const {
    for (auto* p : puppets)
      if (!p) return false;
    return true;
  }
  // Dereferences without a check, as Story does, so call both only after Ready has returned true.
  engine::LivePuppet& Live(int m) { return *puppets[m]->GetComponent<engine::LivePuppet>(); }
  game::MasterLastUpdate& Story(int m) {
    return *puppets[m]->GetComponent<game::MasterSetting>()->lastUpdate;
  }

  // Declared before app because app is constructed from it; members are initialized in declaration
  // order.
  fs::path dataDir;
  engine::App app;
  std::array<engine::Object*, 6> puppets{};
};

void StoryStage(Stage& stage) {
  // Characters are numbered from 1 in the keys: c = 3 writes clothes_3 = "C_2_p" and hair_3 =
  // "C_1_h".
  for (int c = 1; c <= 5; ++c) {
    stage.app.prefs().SetString("clothes_" + std::to_string(c),
                                std::string(1, 'A' + c - 1) + "_2_p");
    stage.app.prefs().SetString("hair_" + std::to_string(c), std::string(1, 'A' + c - 1) + "_1_h");
  }
  // Runs after the preferences are written, so they are in place whenever they are read. The
  // number wraps like the bundles: m = 5 gives "1", the same keys as the first A.
  for (int m = 0; m < 6; ++m) stage.Story(m).ViewrSetting(std::to_string(m % 5 + 1));
  stage.Story(2).ChangeCostume("c_3");  // lower case: found by its upper-case form
}

// Writes four keys per character; c = 2 gives clothes_2 = "B_2_p", clothesTest_2 = "B_3_p", hair_2
// = "B_1_h" and face_2 = "B_2_f". Unlike StoryStage it makes no call on the puppets.
void WardrobeStage(Stage& stage) {
  for (int c = 1; c <= 5; ++c) {
    std::string L(1, 'A' + c - 1), n = std::to_string(c);
    stage.app.prefs().SetString("clothes_" + n, L + "_2_p");
    stage.app.prefs().SetString("clothesTest_" + n, L + "_3_p");
    stage.app.prefs().SetString("hair_" + n, L + "_1_h");
    stage.app.prefs().SetString("face_" + n, L + "_2_f");
  }
}

void BM_FrameSixModelsStory(benchmark::State& state) {
  Stage stage("Story");
  if (!stage.Ready()) return state.SkipWithError("no built content");
  StoryStage(stage);
  for (auto _ : state) stage.app.Step(1.0 / 60);
}
BENCHMARK(BM_FrameSixModelsStory)->Unit(benchmark::kMicrosecond);

void BM_FrameSixModelsWardrobe(benchmark::State& state) {
  Stage stage("MyVell");
  if (!stage.Ready()) return state.SkipWithError("no built content");
  WardrobeStage(stage);
  for (auto _ : state) stage.app.Step(1.0 / 60);
}
BENCHMARK(BM_FrameSixModelsWardrobe)->Unit(benchmark::kMicrosecond);

void BM_FrameSixModelsStoryWithDrawLists(benchmark::State& state) {
  Stage stage("Story");
  if (!stage.Ready()) return state.SkipWithError("no built content");
  StoryStage(stage);
  std::vector<engine::TexturedQuad> quads;
  for (auto _ : state) {
    stage.app.Step(1.0 / 60);
    // Clearing keeps the vector's capacity, so later frames measure the collecting and not
    // repeated growth.
    quads.clear();
    for (int m = 0; m < 6; ++m) stage.Live(m).CollectQuads({0, 0, 720, 1280}, quads);
    benchmark::DoNotOptimize(quads.data());
  }
}
BENCHMARK(BM_FrameSixModelsStoryWithDrawLists)->Unit(benchmark::kMicrosecond);

void BM_DecodeModelBundle(benchmark::State& state) {
  // Read once before the loop, so the time per iteration contains no disk access.
  std::string bytes = PuppetBundleBytes("a");
  if (bytes.empty()) return state.SkipWithError("no built content");
  for (auto _ : state) {
    auto bundle = engine::Bundle::FromBytes(bytes);
    auto model = bundle ? game::ReadPuppetModel(**bundle, "a") : nullptr;
    // Leaving the loop early is allowed once SkipWithError has been called.
    if (!model) return state.SkipWithError("model does not read");
    benchmark::DoNotOptimize(model.get());
  }
  // Both factors are cast first, so the product is computed in signed 64 bits without mixing
  // signs.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeModelBundle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
