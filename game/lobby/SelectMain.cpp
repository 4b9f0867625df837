/*
 * Runs the character and episode selection. Choosing a character clears the rows, shows that
 * character's puppet and asks the server for the episode list; GetContents then builds one row per
 * episode. curEpisode holds the last open episode, or "0" when none is open, and decides whether a
 * locked row leads to the ending or to a message. GoStory and GoEndEpisode set how the story
 * starts before they load its scene.
 */
#include "game/lobby/SelectMain.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/assets/Puppet_Down.h"
#include "game/common/GameManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/common/StorySession.h"
#include "game/common/UiText.h"
#include "game/lobby/TableContent.h"
#include "game/puppet/MasterMotionPlayer.h"
#include "game/puppet/MasterSetting.h"
#include "game/story/EpisodeRequests.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

constexpr engine::Color kGray = engine::Color::Rgb(128, 128, 128);

// The whole text must be a number: "12" gives 12, while "", "12a" and " 12" give nullopt.
std::optional<int> Decimal(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Plays a clip on the puppet of the character on show; false when it is not placed.
bool PlayClip(const std::string& curChar, const std::string& clip) {
  auto ch = Decimal(curChar);
  Puppet_Down* down = Puppet_Down::ins.get();
  if (!ch || *ch < 1 || *ch > 5 || !down) return false;
  // Characters count from 1, the arrays from 0: character "3" uses index 2.
  const int m = *ch - 1;
  MasterSetting* puppet = down->character[m].get();
  if (!puppet || !puppet->motinPlayer) return false;
  std::string name = down->modelStr[m];
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  puppet->motinPlayer->ChangeMotion(name, clip);
  return true;
}

}  // namespace

// Opens on the character chosen last, or on the first when there is no GameManager.
void SelectMain::Work() {
  int chosen = GameManager::ins ? GameManager::ins->mainSelChar : 1;
  ClickChange(chosen);
}

void SelectMain::ClickChange(int num) {
  Log::Info(Cat("ClickChange ", num));
  if (num < 1 || num > 5) return;  // a character button passes 1 to 5
  StartTask(SelectCharacter(num));
}

// The loading picture goes after a fixed 0.2 seconds, whether or not the list has arrived, because
// GetContents runs as a task of its own. The old rows are destroyed before the request, so a
// failed one leaves an empty list.
engine::Task<> SelectMain::SelectCharacter(int num) {
  if (GameManager::ins) GameManager::ins->mainSelChar = num;
  if (ui_.loadingObj) ui_.loadingObj->SetActive(true);
  if (ui_.slotParent)
    for (const auto& row : ui_.slotParent->children()) engine::Destroy(row.get());
  Puppet_Down* down = Puppet_Down::ins.get();
  for (int i = 0; i < 5; ++i) {
    if (down && down->character[i]) down->character[i]->object().SetActive(i == num - 1);
    if (i < static_cast<int>(ui_.charImgs.size()) && ui_.charImgs[i])
      ui_.charImgs[i]->color = i == num - 1 ? engine::Color::White() : kGray;
  }
  Log::Info("한국어임");
  StartTask(GetContents("main", std::to_string(num)));
  co_await engine::RealSeconds(0.2);
  if (ui_.loadingObj) ui_.loadingObj->SetActive(false);
}

// The texts are taken by value because the coroutine goes on after its caller's temporaries are
// gone.
engine::Task<> SelectMain::GetContents(std::string story, std::string ch) {
  // Numbers each request so a late reply can be told apart: tapping character 2 and then 3 makes
  // requests 1 and 2, and the reply to 1 finds listRequest_ at 2 and is dropped.
  const int request = ++listRequest_;
  auto route = Decimal(ch);
  if (!route) co_return;
  auto list = co_await RequestEpisodeList(app(), story, *route);
  if (!list) co_return;  // logged; the list stays empty
  // A reply overtaken by a newer selection would add another route's rows.
  if (request != listRequest_) {
    Log::Info(Cat("episode list of character ", ch, " dropped: a newer one was asked for"));
    co_return;
  }
  curEpisode.assign(1, '0');  // not = "0": GCC 12 warns falsely (-Wrestrict) on it here
  curStroy = story;
  curChar = ch;
  Log::Info(Cat("episode list: ", list->size(), " records"));
  for (const EpisodeEntry& entry : *list) {
    const std::string episode = std::to_string(entry.episode);
    const std::string open = entry.open ? "1" : "0";
    // The last open entry wins: with 1 to 3 open and 4 and 5 locked, curEpisode ends as "3".
    if (entry.open) curEpisode = episode;
    // Without the row widgets the loop still runs on, so curEpisode is right for the ending logic.
    if (!ui_.slotObj || !ui_.slotParent) continue;
    engine::Object* copy = engine::Instantiate(ui_.slotObj->object(), ui_.slotParent.get());
    copy->SetName("Ep" + episode);
    copy->SetActive(true);
    auto* row = copy->GetComponent<TableContent>();
    if (!row) continue;
    row->Init("Ep." + episode + " " + entry.title, open, episode);
    if (!row->button) continue;
    row->button->onClick.RemoveAllListeners();
    // The handlers copy their texts, since they are called long after this loop has ended.
    if (entry.open)
      row->button->onClick.AddListener(this,
                                       [this, story, ch, episode] { GoStory(story, ch, episode); });
    else
      row->button->onClick.AddListener(this, [this, episode] { OpenEndPopup(episode); });
  }
  // A second pass is needed because the last open episode is known only after the first. With 3 as
  // the last, a locked 4 is written as "end" and a locked 5 as "locked".
  const int last = Decimal(curEpisode).value_or(0);
  for (const EpisodeEntry& entry : *list) {
    const char* state = entry.open ? "open" : entry.episode == last + 1 ? "end" : "locked";
    app().transcript().Write("episode", Cat(entry.episode, " | ", entry.title, " | ", state));
  }
}

void SelectMain::GoStory(const std::string& story, const std::string& ch,
                         const std::string& episode) {
  // The chosen episode opens, not the prologue a fresh process would still be set to.
  StoryManager::SetLaunch(story, ch, episode);
  app().scenes().Load("Story");
}

// The locked row right after the last open episode leads to the ending: with curEpisode "3", row 4
// gives 4 - 1 = 3 and goes there, while row 5 only gets the message about order.
void SelectMain::OpenEndPopup(const std::string& episode) {
  auto number = Decimal(episode);
  if (number && std::to_string(*number - 1) == curEpisode) {
    GoEndEpisode();
    return;
  }
  ShowText(ui_.popupText.get(), Ui("selection.inOrder"));
  if (ui_.lastEpisodePop) {
    ui_.lastEpisodePop->SetActive(true);
    app().transcript().Write("popup", " | " + Tr("selection.inOrder"));
  }
}

// With no episode open there is none to launch the end of, so a new game is set up with the End
// opening on this route.
void SelectMain::GoEndEpisode() {
  if (curEpisode == "0") {
    Log::Info("End");
    Session().NewGame(StoryOpening::End);
    Session().ChooseRoute(curChar);
  } else {
    // The end of this episode, never the prologue in its place.
    StoryManager::SetLaunch(curStroy, curChar, curEpisode, StoryOpening::End);
  }
  Log::Info("StoryManager.inEnd change to true");
  app().scenes().Load("Story");
}

void SelectMain::PlayMotion(const std::string& motionFile) {
  if (!PlayClip(curChar, motionFile)) return;
  // A second tap restarts the two seconds: taps at 0 and 1.5 seconds bring clip "1" back at 3.5,
  // not at 2 in the middle of the second motion.
  CancelInvoke("PlayBackMotion");
  Invoke(
      "PlayBackMotion", [this] { PlayBackMotion(); }, 2.0);
}

// Reads curChar when the timer fires, so after a change of character it plays on the one whose
// list was loaded last.
void SelectMain::PlayBackMotion() {
  PlayClip(curChar, "1");
}

}  // namespace game
