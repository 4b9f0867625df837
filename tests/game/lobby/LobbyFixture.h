#pragma once
// The game booted to the lobby against the reference server, whose content carries the
// sample news, notice, episode list, gallery captions, banner pictures, illustrations and
// puppets; reads what the main screen shows.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/lobby/LocalCalendar.h"
#include "tests/harness/GameHarness.h"

namespace lobbytest {

class LobbyFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // The first launch: the player is made on the server, then the boot runs to "Main".
  void Boot();
  // A later launch of the same installation, run to "Main".
  void Relaunch();
  // Frames until the main screen's requests are answered and its first steps ran.
  void Settle();

  bool Shown(const std::string& path) const { return g->h().IsShown(path); }
  std::string Text(const std::string& path) const { return g->h().TextOf(path); }
  std::string Pref(const std::string& key) const;
  bool HasPref(const std::string& key) const;
  // Transcript lines of one word since the last launch.
  std::vector<std::string> Lines(const std::string& word) const { return g->Lines(word); }
  // Requests of the asset tree whose path starts with the folder ("banner/", "illust/").
  size_t AssetRequests(const std::string& folder) const;
  std::filesystem::path Content() const;
  // The sample scripts and the built bundles of one episode folder ("prologue", "m-1-1").
  void UseSampleStory(const std::string& folder);

  harness::Harness& h() { return g->h(); }
  engine::App& app() { return g->app(); }

  std::shared_ptr<game::ManualCalendar> calendar = std::make_shared<game::ManualCalendar>();
  std::unique_ptr<harness::GameHarness> g;
};

}  // namespace lobbytest
