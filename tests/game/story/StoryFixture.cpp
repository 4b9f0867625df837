/*
 * Builds the content and drives the game for the story tests. SetUp creates the harness, which
 * everything else reaches through g, and copies the puppets into its content folder. A test then
 * writes scripts and episode bundles there, boots to "Main" and opens "Story". From then on it
 * steps frames, clicks objects by their scene path and reads back what those objects show. Waiting
 * is counted in stepped game frames, so nothing moves on between calls unless a step or a click
 * makes it.
 */
#include "tests/game/story/StoryFixture.h"
#include "engine/core/Files.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/media/Sprite.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/puppet/BuiltInResources.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"

namespace storytest {

namespace fs = std::filesystem;

namespace {

const fs::path kBuilt = VELMORA_CONTENT_DIR;

std::string ReadFile(const fs::path& file) {
  return engine::ReadFile(file).value_or("");
}

// Merges into an existing target: files of the same name are replaced, others already there stay.
void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace

void StoryFixture::SetUp() {
  harness::GameHarness::Options options;
  options.introSeconds = 0.1;
  options.requestTimeoutSeconds = requestTimeoutSeconds;
  // The hook gets the folder as an argument because Content() goes through g, which is not
  // assigned until the harness has been constructed.
  options.prepareContent = [this](const fs::path& content) { PrepareContent(content); };
  g = std::make_unique<harness::GameHarness>(options);
  for (const char* folder : {"assets", "assets_test"})
    CopyFolder(kBuilt / "asset" / "assets" / "puppet_new",
               Content() / "asset" / folder / "puppet_new");
}

fs::path StoryFixture::Content() const {
  return g->dataDir().parent_path() / "content";
}

void StoryFixture::WriteScript(const std::string& story, int ch, int ep, const std::string& text,
                               const std::string& variant) {
  fs::path file =
      Content() / "scripts" / story / std::to_string(ch) / (std::to_string(ep) + variant + ".txt");
  fs::create_directories(file.parent_path());
  // Binary mode keeps the line ends exactly as the test wrote them, and truncation lets a test
  // replace an earlier script.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void StoryFixture::UseEpisodeFolder(const std::string& folder) {
  for (const char* tree : {"assets", "assets_test"})
    CopyFolder(kBuilt / "asset" / "assets" / folder, Content() / "asset" / tree / folder);
}

// A failed ASSERT here returns from Boot alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
// stop the test too.
void StoryFixture::Boot() {
  g->AddSignedInPlayer(kPlayerName);
  g->Launch();
  ASSERT_TRUE(h().Click("Init/SocialLogin/SignInBtn"));
  ASSERT_TRUE(g->RunUntilScene("Main", 30)) << "the boot did not reach Main";
  ASSERT_TRUE(game::ProvideBuiltInResources(app(), ReadFile(VELMORA_W_BUNDLE)));
}

void StoryFixture::ServeEpisodeFolderAs(const std::string& folder, const std::string& as) {
  // Nothing is copied here, so the folder must already have come from UseEpisodeFolder.
  if (folder == as) return;
  for (const char* tree : {"assets", "assets_test"})
    for (const char* kind : {"-background", "-subimg", "-backsound", "-effectsound"}) {
      fs::path from = kBuilt / "asset" / "assets" / folder / (folder + kind);
      // The name changes in both folder and file: "prologue" served as "m-3-2" turns
      // prologue/prologue-subimg into m-3-2/m-3-2-subimg.
      fs::path to = Content() / "asset" / tree / as / (as + kind);
      fs::create_directories(to.parent_path());
      fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    }
}

void StoryFixture::OpenStory(const std::string& story, int ch, int ep, const std::string& folder) {
  // The launch is set first because the next line takes the target folder from assetUrl(), and the
  // bundles must be in place before the scene loads.
  game::StoryManager::SetLaunch(story, std::to_string(ch), std::to_string(ep));
  ServeEpisodeFolderAs(folder, game::StoryManager::assetUrl());
  app().scenes().Load("Story");
  h().Step();
}

bool StoryFixture::WaitForFirstLine(double seconds) {
  return h().RunUntil(
      [&] {
        engine::Object* touch = Find("frontCanvas/TouchButton");
        return touch && game::GetScript::ins && touch->GetComponent<engine::Button>()->interactable;
      },
      seconds);
}

void StoryFixture::RunFor(double seconds, double dt) {
  // Rounding matters: 0.3 / 0.1 is slightly under 3 in doubles, and a plain cast would drop a
  // frame.
  int frames = static_cast<int>(std::lround(seconds / dt));
  for (int i = 0; i < frames; ++i) h().Step(dt);
}

void StoryFixture::FinishTyping() {
  // The cap of 100000 steps, 1000 seconds of game time, ends the loop without reporting a failure.
  for (int i = 0; i < 100000 && game::GetScript::ins && game::GetScript::ins->isPrintText(); ++i)
    h().Step(0.01);
}

bool StoryFixture::Touch() {
  return h().Click("frontCanvas/TouchButton");
}

bool StoryFixture::Choose(int index) {
  return h().Click("frontCanvas/SelectBox/Answer" + std::to_string(index));
}

std::string StoryFixture::Text() const {
  return g->h().TextOf("frontCanvas/ScriptBox/ScriptText");
}

std::string StoryFixture::Who() const {
  return g->h().TextOf("frontCanvas/ScriptBox/whoText");
}

float StoryFixture::Progress() const {
  return Find("frontCanvas/progressBox/Progressbar")->GetComponent<engine::Slider>()->value();
}

bool StoryFixture::Blink() const {
  return Shown("frontCanvas/ScriptBox/blinkButton");
}

bool StoryFixture::Shown(const std::string& path) const {
  return g->h().IsShown(path);
}

engine::Object* StoryFixture::Find(const std::string& path) const {
  return g->h().Find(path);
}

engine::LivePuppet* StoryFixture::Puppet(const std::string& name) const {
  engine::Object* o = Find("Puppet Canvas/PuppetBox/" + name);
  return o ? o->GetComponent<engine::LivePuppet>() : nullptr;
}

// An absent object, image or sprite gives the same empty string.
std::string StoryFixture::SpriteName(const std::string& path) const {
  engine::Object* o = Find(path);
  auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
  return image && image->sprite ? image->sprite->name : std::string();
}

int StoryFixture::LogCount(const std::string& text) const {
  int count = 0;
  // Only whole lines that match exactly count, each comparison adding 0 or 1.
  for (const auto& line : g->LogLines()) count += line == text;
  return count;
}

}  // namespace storytest
