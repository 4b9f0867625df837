#pragma once
// A booted game against the reference server with the sample wardrobe: the catalogues, the
// thumbnails and backgrounds, the five sample puppets and the side stories' episodes; opens the
// wardrobe through the menu bar and reads what it shows.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/harness/GameHarness.h"

namespace engine {
class LivePuppet;
class Object;
}  // namespace engine

namespace wardrobetest {

inline constexpr const char* kPanel = "MyVellUI/ItemPanel/CenterTarget";
inline constexpr const char* kCells = "MyVellUI/ItemPanel/CenterTarget/ItemContents/Grid";

class WardrobeFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  // Before Boot: the server's content folder (data files are read when the server starts,
  // so a test that changes them does so in ExtraContent).
  std::filesystem::path Content() const;
  virtual void ExtraContent(const std::filesystem::path&) {}

  // Launches and runs the boot to "Main" with the sample puppets and the built-in pictures.
  void Boot(bool tester = false);
  // A later launch on the same device and server, signed in again, up to "Main".
  void Relaunch();
  // Opens the wardrobe from the menu bar and waits until its first list is on screen.
  void OpenWardrobe();
  // Waits for the network and the frames after it (a list load, a purchase).
  void Settle();

  // The "item" transcript lines written since the last call (the latest list), as
  // "N | ID | STATE".
  std::vector<std::string> NewItemLines();
  std::string Cell(const std::string& item) const { return std::string(kCells) + "/" + item; }
  bool ClickCell(const std::string& item);     // the covering button
  bool ClickPrice(const std::string& item);    // the price button
  bool ClickTab(const std::string& category);  // "clothes", "accessory", "background"
  int ShownCells() const;
  int AllCells() const;
  std::string Pref(const std::string& key) const;
  bool HasPref(const std::string& key) const;
  engine::LivePuppet* Puppet(const std::string& letter) const;  // the wardrobe's model
  int Count(const std::string& path, std::optional<std::string> mode = {}) const;
  int Balance();
  // The player owns the item on the server, paid for as the client pays.
  void Own(int ch, const std::string& category, const std::string& item, int price);
  // A costume parameter of a live puppet (-1: no such puppet or parameter).
  static float Param(engine::LivePuppet* puppet, const std::string& id);
  bool Press(const std::string& button);  // a button of the screen by its path under MyVellUI

  harness::Harness& h() { return g->h(); }
  engine::App& app() { return g->app(); }

  std::unique_ptr<harness::GameHarness> g;
  size_t itemLinesRead_ = 0;
};

}  // namespace wardrobetest
