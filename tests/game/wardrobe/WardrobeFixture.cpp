/*
 * Drives the real game against the harness's server and gives the wardrobe tests short calls to
 * touch the screen and read back what happened. SetUp only prepares the content and the harness;
 * Boot then signs a player in and runs to the main screen, and OpenWardrobe goes on from there.
 * Purchases made through Own go straight to the server's store. Results are read from the
 * transcript, the preferences, the puppet's parameters, the server's request log and its store.
 */
#include "tests/game/wardrobe/WardrobeFixture.h"

#include <fstream>
#include <iterator>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Object.h"
#include "engine/puppet/view/LivePuppet.h"
#include "game/puppet/BuiltInResources.h"
#include "game/wardrobe/DefaultBackground.h"
#include "game/wardrobe/SelectVell.h"

namespace wardrobetest {

namespace fs = std::filesystem;

namespace {

const fs::path kBuilt = VELMORA_CONTENT_DIR;

// An unreadable file gives an empty string, so a wrong path shows only in what the caller does
// with it.
std::string ReadFile(const fs::path& file) {
  return engine::ReadFile(file).value_or("");
}

// Takes a file or a whole folder. The parent is made first because fs::copy does not create
// missing parents.
void Copy(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace

void WardrobeFixture::SetUp() {
  itemLinesRead_ = 0;
  harness::GameHarness::Options options;
  options.introSeconds = 0.1;
  options.prepareContent = [this](const fs::path& content) {
    for (const char* data : {"data/myvell.json", "data/myvell_test.json", "data/episodes.json"})
      Copy(kBuilt / data, content / data);
    Copy(kBuilt / "scripts/side", content / "scripts/side");
    Copy(kBuilt / "scripts/main/1", content / "scripts/main/1");
    // Both asset folders get the same files, so these puppets and episodes are there whichever one
    // is asked.
    for (const char* folder : {"assets", "assets_test"}) {
      Copy(kBuilt / "asset/assets/puppet_new", content / "asset" / folder / "puppet_new");
      for (const char* episode : {"s-1-3", "s-2-3", "m-1-1"})
        Copy(kBuilt / "asset/assets" / episode, content / "asset" / folder / episode);
    }
    Copy(kBuilt / "asset/myvell", content / "asset/myvell");
    // Runs last, so whatever it writes replaces the copies above.
    ExtraContent(content);
  };
  g = std::make_unique<harness::GameHarness>(options);
}

fs::path WardrobeFixture::Content() const {
  return g->dataDir().parent_path() / "content";
}

void WardrobeFixture::Boot(bool tester) {
  // Listed before the launch, so the server already counts the player as a tester at sign-in.
  if (tester) g->server().store().AddToList(server::UidList::Testers, g->uid());
  g->AddSignedInPlayer("레나");
  Relaunch();
}

void WardrobeFixture::Relaunch() {
  g->Launch();
  // A later launch may find the sign-in kept from before and go on by itself.
  h().RunUntil(
      [&] {
        return h().IsShown("Init/SocialLogin/SignInBtn") || app().scenes().Current() == "Main";
      },
      10);
  // If neither screen came within the 10 seconds, this click fails and ends the launch here.
  if (app().scenes().Current() != "Main") {
    ASSERT_TRUE(h().Click("Init/SocialLogin/SignInBtn"));
  }
  ASSERT_TRUE(g->RunUntilScene("Main", 30)) << "the boot did not reach Main";
  ASSERT_TRUE(game::ProvideBuiltInResources(app(), ReadFile(VELMORA_W_BUNDLE)));
  ASSERT_TRUE(game::ProvideDefaultBackground(app(), ReadFile(kBuilt / "app/b_0.png")));
}

void WardrobeFixture::OpenWardrobe() {
  h().Frames(3);  // the main screen shows the menu bar on its first frame
  Settle();
  ASSERT_TRUE(h().Click("MenuBar/Bar/MyVell")) << "the menu bar has no wardrobe entry";
  ASSERT_TRUE(g->RunUntilScene("MyVell", 10));
  ASSERT_TRUE(h().RunUntil([&] { return h().IsShown(std::string(kPanel) + "/ItemContents"); }, 20))
      << "the first list never came";
  Settle();
}

// Handling a reply can start further requests, such as a picture after a list; the frames let them
// start and the second wait collects them.
void WardrobeFixture::Settle() {
  h().WaitForNetwork();
  h().Frames(3);
  h().WaitForNetwork();
}

std::vector<std::string> WardrobeFixture::NewItemLines() {
  auto lines = g->Lines("item");
  std::vector<std::string> latest;
  // A list writes its lines from "1 | ..."; keep the last complete list.
  for (size_t i = itemLinesRead_; i < lines.size(); ++i) {
    // The space and bar keep "10 | ..." from passing for a first row. With two lists of four
    // unread, the fifth line clears the first list and the last four are returned.
    if (lines[i].rfind("1 | ", 0) == 0) latest.clear();
    latest.push_back(lines[i]);
  }
  itemLinesRead_ = lines.size();
  return latest;
}

// Returns without settling, unlike ClickTab and Press; call Settle before checking anything that
// needs the network.
bool WardrobeFixture::ClickCell(const std::string& item) {
  return h().Click(Cell(item));
}

bool WardrobeFixture::ClickPrice(const std::string& item) {
  return h().Click(Cell(item) + "/Button");
}

bool WardrobeFixture::ClickTab(const std::string& category) {
  bool clicked = h().Click(std::string(kPanel) + "/" + category + "_tab");
  Settle();
  return clicked;
}

int WardrobeFixture::ShownCells() const {
  int shown = 0;
  if (engine::Object* grid = g->h().Find(kCells))
    for (const auto& cell : grid->children()) shown += cell->activeSelf() ? 1 : 0;
  return shown;
}

int WardrobeFixture::AllCells() const {
  engine::Object* grid = g->h().Find(kCells);
  return grid ? static_cast<int>(grid->ChildCount()) : 0;
}

std::string WardrobeFixture::Pref(const std::string& key) const {
  return g->app().prefs().GetString(key);
}

// Tells a removed key from one kept with an empty value, as clothes_1 is after the model's own
// outfit is worn.
bool WardrobeFixture::HasPref(const std::string& key) const {
  return g->app().prefs().HasKey(key);
}

engine::LivePuppet* WardrobeFixture::Puppet(const std::string& letter) const {
  engine::Object* o = g->h().Find("MyVell/PuppetBox/" + letter);
  return o ? o->GetComponent<engine::LivePuppet>() : nullptr;
}

int WardrobeFixture::Count(const std::string& path, std::optional<std::string> mode) const {
  return static_cast<int>(g->Requests(path, std::move(mode)).size());
}

int WardrobeFixture::Balance() {
  auto coins = g->server().store().Coins(g->uid());
  return coins ? static_cast<int>(*coins) : -1;
}

// Pays before recording the item, so the balance drops too: 30 coins become 20 after an item at
// 10. Call it before OpenWardrobe, so that the first list already includes the purchase.
void WardrobeFixture::Own(int ch, const std::string& category, const std::string& item, int price) {
  auto& store = g->server().store();
  ASSERT_EQ(store.SpendCoins(g->uid(), price, "spend"), server::WriteResult::Ok);
  ASSERT_EQ(store.BuyItem(g->uid(), ch, category, item, price), server::WriteResult::Ok);
}

// Gives -1 for a missing puppet, model or parameter, which matches neither the 0 nor the 1 that
// tests expect.
float WardrobeFixture::Param(engine::LivePuppet* puppet, const std::string& id) {
  if (!puppet || !puppet->HasModel()) return -1;
  return puppet->model().GetParameter(id).value_or(-1);
}

bool WardrobeFixture::Press(const std::string& button) {
  bool pressed = h().Click("MyVellUI/" + button);
  Settle();
  return pressed;
}

}  // namespace wardrobetest
