// The puppet runtime's hot paths, on the sample puppets the content build packs:
//   - one frame of six models on stage: defaults, an idle motion, blinking, look-at, a costume
//     override and the draw list;
//   - opening one model bundle and reading its model (archive, model file, textures).
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/bundle/Bundle.h"
#include "engine/core/Files.h"
#include "engine/puppet/Puppet.h"
#include "engine/puppet/PuppetBundle.h"

namespace {

namespace fs = std::filesystem;
namespace puppet = engine::puppet;

// Times two things on puppet bundles from the built content: a frame of six puppets, and the
// decoding of one bundle already in memory. Model and Idle both load through BundleBytes, and a
// missing file or unreadable bundle comes out as an empty string or a null pointer. The benchmarks
// check for that before their loops and skip with an error. Disk reads and setup stay outside the
// timed loops.
std::string BundleBytes(const std::string& name) {
  return engine::ReadFile(fs::path(VELMORA_CONTENT_DIR) / "asset/assets/puppet_new" / name)
      .value_or("");
}

std::shared_ptr<puppet::ModelData> Model(const std::string& name) {
  auto bundle = engine::Bundle::FromBytes(BundleBytes(name));
  // The first star opens the result, the second the bundle pointer inside it.
  return bundle ? puppet::LoadPuppet(**bundle, name).value_or(nullptr) : nullptr;
}

std::shared_ptr<puppet::MotionClip> Idle(const std::string& name) {
  auto bundle = engine::Bundle::FromBytes(BundleBytes(name + "_motion"));
  return bundle ? puppet::LoadMotion(**bundle, "1").value_or(nullptr) : nullptr;
}

void OneFrameOfSixModels(benchmark::State& state) {
  std::vector<std::unique_ptr<puppet::Puppet>> stage;
  std::vector<std::string> letters;
  for (std::string name : {"a", "b", "c", "d", "e", "a"}) {
    auto data = Model(name);
    auto idle = Idle(name);
    if (!data || !idle) {
      state.SkipWithError("sample puppets missing: build the content first");
      return;
    }
    auto p = std::make_unique<puppet::Puppet>(data);
    p->motions.Play(idle, 0, puppet::Priority::Idle, puppet::Loop::Yes);
    p->lookAt.SetTarget(0.4f, -0.2f);
    stage.push_back(std::move(p));
    // Parameter ids start with the upper-case letter: "b" gives "B", hence "B_1_p" below.
    letters.push_back(std::string(1, static_cast<char>(name[0] - 'a' + 'A')));
  }
  puppet::DrawList list;
  std::size_t drawn = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < stage.size(); ++i) {
      stage[i]->Update(1.0f / 60);
      // Set after Update so that these values are the last written, and before Evaluate so that
      // the draw list reflects them.
      stage[i]->model.SetParameter(letters[i] + "_1_p", 1);
      stage[i]->model.SetParameter(letters[i] + "_2_p", 1);
      stage[i]->model.Evaluate(list);
      drawn += list.size();
    }
    benchmark::DoNotOptimize(drawn);
  }
  // The list's size as the last Evaluate left it; the running total in drawn only feeds
  // DoNotOptimize.
  state.counters["drawables"] = static_cast<double>(list.size());
}
BENCHMARK(OneFrameOfSixModels)->Unit(benchmark::kMicrosecond);

void ReadOneModelBundle(benchmark::State& state) {
  std::string bytes = BundleBytes("a");
  if (bytes.empty()) {
    state.SkipWithError("sample puppets missing: build the content first");
    return;
  }
  for (auto _ : state) {
    auto bundle = engine::Bundle::FromBytes(bytes);
    auto data = bundle ? puppet::LoadPuppet(**bundle, "a").value_or(nullptr) : nullptr;
    benchmark::DoNotOptimize(data);
  }
  // Counts the packed size, so the rate is bundle bytes read per second, not decoded bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadOneModelBundle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
