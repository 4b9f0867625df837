// Poses each sample character in the offscreen renderer and writes one PNG per character:
// idle motion running, eyes blinking, looking toward a point and wearing a second outfit.
//   velmora-puppetshots OUT_DIR [CONTENT_DIR]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/bundle/Bundle.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/puppet/PuppetBundle.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/puppet/view/LookTarget.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;

// Prints the reason and returns null when the file cannot be read or is not a valid bundle, so
// callers only need to test the pointer.
std::shared_ptr<engine::Bundle> ReadBundle(const fs::path& file) {
  auto bytes = engine::ReadFile(file);
  if (!bytes) {
    std::fprintf(stderr, "%s\n", bytes.error().c_str());
    return nullptr;
  }
  auto bundle = engine::Bundle::FromBytes(std::move(*bytes));
  if (!bundle) std::fprintf(stderr, "%s: %s\n", file.c_str(), bundle.error().c_str());
  return std::move(bundle).value_or(nullptr);
}

// A fixed point up and to the right, as a pointer held there would give.
class FixedLook : public engine::LookTarget {
 public:
  engine::Vec2 GetPosition() const override { return {0.6f, 0.4f}; }
  bool IsActive() const override { return true; }
};

// Wears an outfit: the costume switch is an override written after animation every frame.
class WearOutfit : public engine::Behaviour {
 public:
  explicit WearOutfit(std::string parameter) : parameter_(std::move(parameter)) {}
  void LateUpdate() override {
    // Looked up anew each frame on the same object; without a puppet component or a loaded model
    // the frame is simply skipped.
    if (auto* puppet = object().GetComponent<engine::LivePuppet>(); puppet && puppet->HasModel())
      puppet->model().SetParameter(parameter_, 1);
  }

 private:
  std::string parameter_;
};

// Builds a whole app and scene for one character, runs it for a fixed time and saves the last
// state. Letter 'a' needs the bundles "a" and "a_motion". False means a bundle, the model, its
// clip, the renderer or the screenshot failed.
bool Shoot(const fs::path& assets, char letter, const fs::path& out) {
  std::string name(1, letter);
  auto modelBundle = ReadBundle(assets / name);
  auto motionBundle = ReadBundle(assets / (name + "_motion"));
  // Tested only after both reads, so if both bundles are bad, both reasons are printed.
  if (!modelBundle || !motionBundle) return false;
  auto loadedModel = engine::puppet::LoadPuppet(*modelBundle, name);
  auto loadedIdle = engine::puppet::LoadMotion(*motionBundle, "1");
  if (!loadedModel || !loadedIdle) {
    // If the model loaded, the clip must be the one that failed. When both failed, only the
    // model's error is shown.
    const std::string& error = loadedModel ? loadedIdle.error() : loadedModel.error();
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return false;
  }
  auto model = *loadedModel;
  auto idle = *loadedIdle;

  engine::App app({fs::temp_directory_path() / "velmora-puppetshots"});
  auto renderer = engine::SdlRenderer::Create({.offscreen = true});
  if (!renderer) return false;
  app.SetRenderer(renderer.get());

  engine::Object* root = app.CreateObject("Stage");
  root->AddComponent<engine::RectTransform>().Stretch();
  root->AddComponent<engine::Image>().color = engine::Color::Rgb(236, 220, 228);
  engine::Object* label = app.CreateObject("Name", root);
  label->AddComponent<engine::RectTransform>().Place({0.5f, 0}, {0, 70}, {700, 80});
  auto& text = label->AddComponent<engine::Text>();
  // Lower to upper case by offset, 'c' giving "C" and then the parameter "C_2_p". This holds only
  // for letters 'a' to 'z'.
  std::string upper(1, static_cast<char>(letter - 'a' + 'A'));
  std::string outfit = upper + "_2_p";
  text.text = upper + " — " + outfit;
  text.fontSize = 40;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.color = engine::Color::Rgb(60, 40, 50);

  engine::Object* body = app.CreateObject(upper, root);
  body->AddComponent<engine::RectTransform>().Place({0.5f, 1}, {0, -560}, {720, 1100});
  auto& look = body->AddComponent<FixedLook>();
  auto& puppet = body->AddComponent<engine::LivePuppet>(model);
  // The puppet takes a plain pointer to the look component, which sits on the same object.
  puppet.lookTarget = &look;
  body->AddComponent<WearOutfit>(outfit);
  // Looped, so the idle motion is still playing at the final frame however short the clip is.
  puppet.motions().Play(idle, 0, engine::puppet::Priority::Idle, engine::puppet::Loop::Yes);

  // 150 steps of 1/60 s give 2.5 seconds of animation before the picture, time for the gaze and
  // idle motion to take effect. The step is fixed, so the speed of the machine does not change how
  // much time is simulated.
  for (int frame = 0; frame < 150; ++frame) app.Step(1.0 / 60);
  return renderer->SaveScreenshot(app, out / ("puppet_" + name + ".png"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velmora-puppetshots OUT_DIR [CONTENT_DIR]\n");
    return 2;
  }
  fs::path out = argv[1];
  // The second argument replaces the content folder set at build time.
  fs::path content = argc > 2 ? fs::path(argv[2]) : fs::path(VELMORA_CONTENT_DIR);
  fs::path assets = content / "asset" / "assets" / "puppet_new";
  std::error_code ec;
  // A folder that already exists is no error here.
  fs::create_directories(out, ec);
  // Silences the engine log on stderr; this tool's own messages go through fprintf and still
  // appear.
  engine::Log::SetStderr(false);
  int failed = 0;
  // A failed character does not stop the others. Each gets its own "wrote" or "FAILED" line, and a
  // single failure is enough to make the exit code 1.
  for (char letter = 'a'; letter <= 'e'; ++letter) {
    bool ok = Shoot(assets, letter, out);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED",
                (out / ("puppet_" + std::string(1, letter) + ".png")).c_str());
    failed += ok ? 0 : 1;
  }
  return failed == 0 ? 0 : 1;
}
