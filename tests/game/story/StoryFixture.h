#pragma once
// A booted game against the reference server whose content carries the sample puppets, the
// episode bundles a test asks for and the scripts it writes; opens the "Story" scene the way
// the lobby does and reads what the story screen shows.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/harness/GameHarness.h"

namespace engine {
class LivePuppet;
class Object;
}  // namespace engine

namespace storytest {

class StoryFixture : public ::testing::Test {
 protected:
  static constexpr const char* kPlayerName = "레나";

  void SetUp() override;
  double requestTimeoutSeconds = 30;  // the game API requests' limit; set before SetUp
  // Before the server starts: data files for its content folder (episodes.json, ...).
  virtual void PrepareContent(const std::filesystem::path& content) { (void)content; }

  // Before Boot: the server's content folder.
  std::filesystem::path Content() const;
  // scripts/<story>/<ch>/<ep><variant>.txt, read by the server at each request.
  void WriteScript(const std::string& story, int ch, int ep, const std::string& text,
                   const std::string& variant = "");
  // The built sample bundles of an episode folder ("prologue", "s-1-3", ...).
  void UseEpisodeFolder(const std::string& folder);
  // Launches and runs the boot to "Main" with the sample puppets and the built-in "W".
  void Boot();

  // The lobby's start of an episode (launch parameters, line 0, no new game) and the scene;
  // its bundles are the built ones of `folder`.
  void OpenStory(const std::string& story, int ch, int ep, const std::string& folder);
  // Serves the built bundles of `folder` as those of the episode folder `as`.
  void ServeEpisodeFolderAs(const std::string& folder, const std::string& as);
  // Runs until the first line is shown (the touch button takes touches).
  bool WaitForFirstLine(double seconds = 20);
  // Frames of dt seconds for the given game time.
  void RunFor(double seconds, double dt = 0.01);
  // Runs until the typing run in progress is over.
  void FinishTyping();

  bool Touch();  // the full-screen touch button
  bool Choose(int index);
  std::string Text() const;
  std::string Who() const;
  float Progress() const;
  bool Blink() const;
  bool Shown(const std::string& path) const;
  engine::Object* Find(const std::string& path) const;
  engine::LivePuppet* Puppet(const std::string& name) const;
  std::string SpriteName(const std::string& path) const;
  int LogCount(const std::string& text) const;

  harness::Harness& h() { return g->h(); }
  engine::App& app() { return g->app(); }

  std::unique_ptr<harness::GameHarness> g;
};

}  // namespace storytest
