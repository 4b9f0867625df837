/*
 * Drives the wardrobe screen from the first list to the way out. Work readies the widgets and ends
 * in SelectCharacter, which swaps the model on stage, reads that character's worn keys and goes
 * through ClickTab to LoadList for the grid. Trying on and wearing write preference keys, then
 * MarkStates redraws the cells and UpdateSideStory decides about the story button. curCh and
 * curCategory steer nearly every method, so they must be set before keys are built, the applier is
 * looked up or a list is loaded. Backgrounds take their own path through SetBg, where a try-on
 * lives only in curBg and has no key.
 */
#include "game/wardrobe/SelectVell.h"

#include <algorithm>
#include <cctype>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/assets/Puppet_Down.h"
#include "game/common/GameManager.h"
#include "game/common/MainMenu.h"
#include "game/common/PopupManager.h"
#include "game/common/SceneKit.h"
#include "game/common/ServerTool.h"
#include "game/common/StorySession.h"
#include "game/common/UiText.h"
#include "game/puppet/MasterInitCostume.h"
#include "game/puppet/MasterMotionPlayer.h"
#include "game/puppet/MasterSetting.h"
#include "game/shop/CoinPurchase.h"
#include "game/story/FadeAni.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"
#include "game/wardrobe/ItemSlot.h"
#include "game/wardrobe/WardrobeItemId.h"

namespace game {

using engine::ActiveSelf;
using engine::Cat;
using engine::Log;

namespace {

constexpr engine::Color kGray = engine::Color::Rgb(128, 128, 128);

// Gives an empty string for an index that has no puppet type.
std::string Letter(int index) {
  auto type = PuppetTypeAt(index);
  return type ? LetterOf(*type) : std::string();
}

// The index is zero-based, while curCh counts from 1, so callers pass curCh - 1. Null comes back
// when the puppets are not there or the index is out of range, and callers must allow for that.
MasterSetting* Model(int index) {
  Puppet_Down* down = Puppet_Down::ins.get();
  if (!down || index < 0 || index >= static_cast<int>(down->character.size())) return nullptr;
  return down->character[index].get();
}

}  // namespace

// slots_ starts as a copy of the builder's cells; the cell code here works on slots_, not on
// w_.slots.
void SelectVell::Bind(WardrobeWidgets widgets) {
  w_ = std::move(widgets);
  slots_ = w_.slots;
}

std::string SelectVell::Key(const char* prefix) const {
  return Cat(prefix, curCh);
}

void SelectVell::Awake() {
  WardrobePictures::EnsureFolders(app());
  // Character 1's background stands in until SelectCharacter runs; it replaces this one only if
  // the selected character has a saved background.
  std::string saved = app().prefs().GetString("background_1");
  SetBg(saved.empty() ? "b_0" : saved);
  // The back key leaves this screen; the popup layer closes its own popups first.
  if (PopupManager* layer = PopupManager::ins.get())
    layer->SetScreenBack(*this, [this] { Back(); });
}

void SelectVell::OnDestroy() {
  // The coin state panel outlives the screen: the next screen finds it as it was.
  if (coinState_ && !coinStateWasShown_) coinState_->SetActive(false);
}

// Looks the model up anew on every call, so the result follows curCh. It is null without a model,
// and the callers then still write the preference keys.
MasterInitCostume* SelectVell::Applier() const {
  MasterSetting* model = Model(curCh - 1);
  return model ? model->initCostume.get() : nullptr;
}

void SelectVell::Work() {
  for (int m = 0; m < kPuppetTypeCount; ++m)
    if (MasterSetting* model = Model(m)) model->object().SetActive(false);
  // A stored selection outside 1 to kPuppetTypeCount falls back to 1: a 0 or a 9 both open the
  // first character.
  int selected = GameManager::ins ? GameManager::ins->mainSelChar : 1;
  if (selected < 1 || selected > kPuppetTypeCount) selected = 1;
  LoadList(selected, rules::ItemKind::Clothes);
  // The cover stays up until the panel is first unfolded, which SelectCharacter brings about
  // through ClickTab and ClickArrowBtn.
  engine::Show(w_.Cover, true);
  engine::Show(w_.popup, false);
  engine::Show(w_.popup2, false);
  engine::Show(w_.loadingText, true);
  HideSideStory();
  ShowCoinState();
  SelectCharacter(selected);
}

void SelectVell::ShowCoinState() {
  engine::Object* panel = app().FindObject("KeepGoingObject");
  panel = panel ? panel->Find("PopUp/CoinState") : nullptr;
  if (!panel) return;
  // Must be read before the panel is switched on below; otherwise OnDestroy would take the panel
  // for one that was already showing and leave it on.
  coinStateWasShown_ = panel->activeSelf();
  coinState_ = panel;
  // Joining hideOBJs lets the view mode hide the coin panel and bring it back with the other
  // widgets.
  w_.hideOBJs.emplace_back(panel);
  if (panel->activeSelf())
    CoinPurchase::Refresh();
  else
    panel->SetActive(true);  // it reads the balance when it starts
}

// Switches the main menu on again every frame, so hiding it only works while uiHidden_ is set.
void SelectVell::Update() {
  if (GameManager* game = GameManager::ins.get(); game && game->mainMenu && !uiHidden_)
    game->mainMenu->object().SetActive(true);
}

// Closes at most one popup per press, then stops. The message popup counts only while its OK
// button shows: the progress message of a purchase has none, so the press goes on to ClickBack,
// which refuses to leave during a purchase.
void SelectVell::Back() {
  // This screen's own popups close before it leaves.
  for (const auto& own : {w_.popup2, w_.sideBuyPopup, w_.UIOffPopup}) {
    if (own && own->activeSelf()) {
      own->SetActive(false);
      return;
    }
  }
  if (ActiveSelf(w_.popup) && ActiveSelf(w_.popup_ok)) {
    w_.popup->SetActive(false);
    return;
  }
  ClickBack();
}

void SelectVell::SelectCharacter(int num) {
  if (num < 1 || num > kPuppetTypeCount) return;
  if (GameManager::ins) GameManager::ins->mainSelChar = num;
  int i = num - 1;
  for (int c = 0; c < kPuppetTypeCount; ++c)
    if (w_.charSelImg[c]) w_.charSelImg[c]->color = c == i ? engine::Color::White() : kGray;
  for (int c = 0; c < kPuppetTypeCount; ++c) engine::Show(w_.Loading[c], false);
  engine::Show(w_.Loading[i], true);
  // Hiding comes before showing because both can be the same model: selecting the current
  // character again must end with it visible.
  if (MasterSetting* before = Model(beforeNum)) before->object().SetActive(false);
  if (MasterSetting* model = Model(i)) {
    model->object().SetActive(true);
    if (model->motinPlayer) model->motinPlayer->ChangeMotion(Letter(i), "1");
    app().transcript().Write("puppet", Cat(Letter(i), " 1"));
  } else {
    Log::Warning(Cat("no puppet for character ", num));
  }
  // Key and Applier both read curCh, so it has to change before the worn keys are read and handed
  // to the applier.
  curCh = num;
  curCategory = rules::ItemKind::Clothes;
  const engine::Prefs& prefs = app().prefs();
  // These hold what was worn at the moment of selection. Later wear clicks do not update them;
  // Acc_off and the model's own outfit hand them back to the applier.
  iclo = prefs.GetString(Key("clothes_"));
  ihair = prefs.GetString(Key("hair_"));
  iface = prefs.GetString(Key("face_"));
  if (MasterInitCostume* applier = Applier()) {
    applier->init_clo = iclo;
    applier->init_hair = ihair;
    applier->init_face = iface;
  }
  ClickTab(rules::ItemKind::Clothes);
  // A character with no saved background keeps the one already on screen.
  std::string saved = prefs.GetString(Key("background_"));
  if (!saved.empty()) SetBg(saved);
  // Zero-based like the index of Model, unlike curCh: after character 3 is chosen, curCh is 3 and
  // beforeNum is 2.
  beforeNum = i;
}

void SelectVell::ClickTab(rules::ItemKind kind) {
  for (size_t t = 0; t < kWardrobeTabs.size(); ++t) {
    bool on = kWardrobeTabs[t] == kind;
    if (on) ShowText(w_.categoryText.get(), Ui(Cat("wardrobe.tab.", rules::ItemKindName(kind))));
    if (w_.tabs[t]) w_.tabs[t]->sprite = on ? w_.onTab : w_.offTab;
    if (w_.tabTexts[t])
      w_.tabTexts[t]->color = on ? engine::Color::Black() : engine::Color::White();
  }
  // Clearing open before the toggle means each pass flips false to true, so the panel ends
  // unfolded whether or not it was folded before.
  for (int i = 0; i < 3; ++i) {
    open = false;
    ClickArrowBtn();
  }
  curCategory = kind;
  // The side-story button belongs to an item of the list being left.
  HideSideStory();
  app().transcript().Write("tab", std::string(rules::ItemKindName(kind)));
  // The list is asked for under the number ItemOwner gives for this kind, the same rule the
  // purchase record and its key use.
  LoadList(rules::ItemOwner(kind, curCh), kind);
}

// Flips the fold state and moves the panel to match. A missing arrow or panel is skipped, but open
// still changes.
void SelectVell::ClickArrowBtn() {
  open = !open;
  auto* arrow = w_.Arrow ? w_.Arrow->GetComponent<engine::RectTransform>() : nullptr;
  auto* panel = w_.CenterTarget ? w_.CenterTarget->GetComponent<engine::RectTransform>() : nullptr;
  if (!open) {
    // Folded away: the item panel slides down below its tabs, so the whole character shows,
    // and the arrow turns to point up, where the panel comes back from.
    if (arrow) arrow->rotation = 180;
    if (panel) panel->anchoredPosition = {0, kFoldedPanelDrop};
    return;
  }
  if (arrow) arrow->rotation = 0;
  // Only unfolding takes the cover off; folding leaves it as it is.
  engine::Show(w_.Cover, false);
  if (panel) panel->anchoredPosition = {0, 0};
}

void SelectVell::ClickTryOnButton(const std::string& price, const std::string& param) {
  Log::Info(Cat("ClickTryOnButton ", param));
  HideSideStory();
  if (curCategory == rules::ItemKind::Background) {
    // No key is written for a tried background. It counts as tried on because curBg now differs
    // from the saved key, and DeleteTryOn undoes it by going back to that key.
    SetBg(param);
    app().transcript().Write("try", Cat(curCh, " ", param));
    MarkStates();
    return;
  }
  auto parts = SplitItemId(param);
  if (!parts) return;
  MasterInitCostume* applier = Applier();
  engine::Prefs& prefs = app().prefs();
  const std::string c = std::to_string(curCh);
  if (parts->kind == "p" && parts->number == "1") {
    // The model's own outfit is worn at once: it is free for everyone.
    if (applier) {
      applier->init_clo = iclo;
      applier->before_clo = prefs.GetString("clothes_" + c);
    }
    // An empty value stands for the model's own outfit, so the item's id is not stored.
    prefs.SetString("clothes_" + c, "");
    app().transcript().Write("wear", Cat(c, " ", param));
  } else if (parts->kind == "p" || parts->kind == "h" || parts->kind == "f") {
    const char* worn = parts->kind == "p" ? "clothes_" : parts->kind == "h" ? "hair_" : "face_";
    const char* test = parts->kind == "p"   ? "clothesTest_"
                       : parts->kind == "h" ? "hairTest_"
                                            : "faceTest_";
    // The reference picks the applier field that matches the item's kind, and that field receives
    // the id worn now. The worn key itself stays untouched; only the test key below changes.
    if (applier) {
      std::string& before = parts->kind == "p"   ? applier->before_clo
                            : parts->kind == "h" ? applier->before_hair
                                                 : applier->before_face;
      before = prefs.GetString(worn + c);
    }
    prefs.SetString(test + c, param);
    app().transcript().Write("try", Cat(c, " ", param));
  } else {
    // An id of another kind leaves without saving, marking cells or showing the story button.
    return;
  }
  prefs.Save();
  MarkStates();
  UpdateSideStory(param, price);
}

// Makes an item the worn one by writing its worn key. For clothes, hair and face it also ends the
// try-on of the same kind, while try-ons of the other kinds stay.
void SelectVell::ClickWearButton(const std::string& param) {
  Log::Info(Cat("ClickWearButton ", param));
  engine::Prefs& prefs = app().prefs();
  const std::string c = std::to_string(curCh);
  if (curCategory == rules::ItemKind::Background) {
    prefs.SetString("background_" + c, param);
    SetBg(param);
  } else {
    auto parts = SplitItemId(param);
    // Checked before any key changes, so an unknown id leaves what is worn and tried on as it was.
    if (!parts || (parts->kind != "p" && parts->kind != "h" && parts->kind != "f")) return;
    MasterInitCostume* applier = Applier();
    if (parts->kind == "p") {
      prefs.DeleteKey("clothesTest_" + c);
      std::string value = param;
      if (parts->number == "1") {
        if (applier) applier->init_clo = iclo;
        value.clear();
      }
      // Has to be read before the next line overwrites the key, or the applier would get the new
      // outfit as the former one.
      if (applier) applier->before_clo = prefs.GetString("clothes_" + c);
      prefs.SetString("clothes_" + c, value);
    } else if (parts->kind == "h") {
      prefs.DeleteKey("hairTest_" + c);
      if (applier) applier->before_hair = prefs.GetString("hair_" + c);
      prefs.SetString("hair_" + c, param);
    } else {
      prefs.DeleteKey("faceTest_" + c);
      if (applier) applier->before_face = prefs.GetString("face_" + c);
      prefs.SetString("face_" + c, param);
    }
  }
  prefs.Save();
  // The worn chip leaves the item worn before and goes to this one.
  MarkStates();
  app().transcript().Write("wear", Cat(c, " ", param));
  bool carries = std::find(SideStoryId.begin(), SideStoryId.end(), param) != SideStoryId.end();
  Log::Info(Cat("SizdeStoryId Contains? : ", carries ? "True" : "False"));
  // The price comes from the grid's entry and is empty if the item is not in it. It matters only
  // if ShowSideStory later has to ask for a purchase.
  const Entry* entry = Shown(param);
  UpdateSideStory(param, entry ? entry->price : std::string());
}

// Shows the story button if the item is in SideStoryId and hides it otherwise. The id and price
// kept here are what ShowSideStory acts on when the button is pressed.
void SelectVell::UpdateSideStory(const std::string& param, const std::string& price) {
  engine::Prefs& prefs = app().prefs();
  if (std::find(SideStoryId.begin(), SideStoryId.end(), param) != SideStoryId.end()) {
    Log::Info("SideStoryId 에 해당하는 param이 있음");
    prefs.SetString(Key("sideStory_"), param);
    curSideStoryId = param;
    sideStoryPrice_ = price;
    engine::Show(w_.SideStoryBtn, true);
    app().transcript().Write("sidestory", param);
  } else {
    Log::Info("SideStoryId 에 해당하는 param이 없음");
    prefs.SetString(Key("sideStory_"), "");
    HideSideStory();
  }
  prefs.Save();
}

// Hides the button only; curSideStoryId and its price stay until UpdateSideStory meets the next
// item with a story.
void SelectVell::HideSideStory() {
  engine::Show(w_.SideStoryBtn, false);
}

// The pointer leads into shown_, so use it at once: rebuilding the list makes it invalid.
const SelectVell::Entry* SelectVell::Shown(const std::string& id) const {
  for (const Entry& entry : shown_)
    if (entry.item == id) return &entry;
  return nullptr;
}

// Ends the try-ons of the selected character only. The background returns to the saved one, or to
// "b_0" if none is saved.
void SelectVell::DeleteTryOn() {
  engine::Prefs& prefs = app().prefs();
  for (const char* key : {"clothesTest_", "hairTest_", "faceTest_"}) prefs.DeleteKey(Key(key));
  prefs.Save();
  std::string saved = prefs.GetString(Key("background_"));
  SetBg(saved.empty() ? "b_0" : saved);
  MarkStates();
}

void SelectVell::Acc_off() {
  DeleteTryOn();
  HideSideStory();
  if (MasterInitCostume* applier = Applier()) {
    applier->init_hair = ihair;
    applier->init_face = iface;
    applier->before_hair.clear();
    applier->before_face.clear();
  }
  engine::Prefs& prefs = app().prefs();
  // DeleteTryOn has already marked the cells while these keys still held the worn items, so they
  // must be marked again after this.
  for (const char* key : {"hair_", "face_", "clothes_"}) prefs.SetString(Key(key), "");
  prefs.Save();
  // The background stays worn (its key is kept); the model's own outfit is worn again.
  MarkStates();
  app().transcript().Write("wear", Cat(curCh, " nothing"));
}

void SelectVell::ShowSideStory() {
  if (curSideStoryId.empty()) return;
  // PurchaseVell covers only the current character and category. That is enough here because
  // ClickTab hides the button whenever the list changes.
  if (!IsOwned(curSideStoryId) && !ServerTool::isAdmin) {
    AskPurchase(curSideStoryId, sideStoryPrice_, w_.sideBuyPopup.get());
    return;
  }
  auto parts = SplitItemId(curSideStoryId);
  if (!parts) return;
  // A side story starts from its first line, never as a resumed or finished episode.
  Session().Launch(rules::StoryKind::Side, std::to_string(curCh), parts->number);
  app().scenes().Load("Story");
}

bool SelectVell::IsOwned(const std::string& id) const {
  return std::find(PurchaseVell.begin(), PurchaseVell.end(), id) != PurchaseVell.end();
}

void SelectVell::PlayMotion(const std::string& motionFile) {
  int i = curCh - 1;
  MasterSetting* model = Model(i);
  Puppet_Down* down = Puppet_Down::ins.get();
  if (!model || !model->motinPlayer || !down) return;
  std::string name = down->modelStr[i];
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  model->motinPlayer->ChangeMotion(name, motionFile);
  app().transcript().Write("puppet", Cat(Letter(i), " ", motionFile));
  // The delayed call keeps this player and name instead of reading curCh later, so the motion is
  // reset on the model that started it even if another character has been chosen meanwhile.
  engine::Ref<MasterMotionPlayer> player = model->motinPlayer;
  Invoke(
      "PlayBackMotion",
      [player, name] {
        if (player) player->ChangeMotion(name, "1");
      },
      2);
}

void SelectVell::OnOffUI() {
  const engine::Prefs& prefs = app().prefs();
  std::string saved = prefs.GetString(Key("background_"));
  bool tryingOn = prefs.HasKey(Key("clothesTest_")) || prefs.HasKey(Key("hairTest_")) ||
                  prefs.HasKey(Key("faceTest_"));
  // A tried item or an unsaved background blocks the view mode. With "b_2" saved, showing "b_3"
  // opens the popup, while "b_2" passes; "b_0" passes whatever is saved.
  if (tryingOn || (curBg != saved && curBg != "b_0")) {
    if (w_.UIOffPopup && !w_.UIOffPopup->activeSelf()) {
      w_.UIOffPopup->SetActive(true);
      app().transcript().Write("popup", Cat(kit::TextOfChild(*w_.UIOffPopup, "title"), " | ",
                                            kit::TextOfChild(*w_.UIOffPopup, "content")));
    }
    return;
  }
  StartTask(HideUiUntilTouch());
}

engine::Task<> SelectVell::HideUiUntilTouch() {
  // Holds one flag per entry of hideOBJs, matched by position, so that list must not change until
  // the touch. Widgets that were already hidden then stay hidden.
  std::vector<bool> shown;
  for (const auto& o : w_.hideOBJs) shown.push_back(o && o->activeSelf());
  for (const auto& o : w_.hideOBJs) engine::Show(o, false);
  // Set before the menu is hidden, since Update would otherwise switch it on again in the next
  // frame.
  uiHidden_ = true;
  if (GameManager* game = GameManager::ins.get(); game && game->mainMenu)
    game->mainMenu->object().SetActive(false);
  app().transcript().Write("view", "off");
  // Nothing else on screen says how to come back.
  engine::Show(w_.viewHint, true);
  app().transcript().Write("view-hint", Tr("wardrobe.view.hint"));
  // The press that brought the view mode on must be over first.
  co_await engine::NextFrame();
  co_await engine::Until([this] { return app().input().pointerDown; });
  engine::Show(w_.viewHint, false);
  for (size_t i = 0; i < w_.hideOBJs.size(); ++i) engine::Show(w_.hideOBJs[i], shown[i]);
  uiHidden_ = false;
  app().transcript().Write("view", "on");
  int selected = GameManager::ins ? GameManager::ins->mainSelChar : curCh;
  LoadList(selected, curCategory);
}

void SelectVell::ClickBack() {
  // Leaving now would drop the purchase record after the coins are spent.
  if (purchasing_) return;
  // Try-ons end with the visit: their keys are deleted before the scene changes.
  DeleteTryOn();
  if (GameManager* game = GameManager::ins.get(); game && game->mainMenu)
    game->mainMenu->ChangeMenuColor("Main");
  app().scenes().Load("Main");
}

void SelectVell::SetBg(const std::string& bg) {
  // Records the choice at once, even if its picture arrives later or fails to load; OnOffUI
  // compares this value with the saved key.
  curBg = bg;
  ShowBackground(bg);
}

void SelectVell::ShowBackground(const std::string& id) {
  // Set for "b_0" too, so a download still under way for an earlier choice finds a different id
  // and is dropped.
  wantedBg_ = id;
  if (id == "b_0") {
    if (w_.BackgroundImg) w_.BackgroundImg->sprite = w_.b_0;
    app().transcript().Write("background", id);
    return;
  }
  StartTask(LoadBackground(id));
}

// Takes the id by value because the task goes on after its caller has returned, when a reference
// could be dangling.
engine::Task<> SelectVell::LoadBackground(std::string id) {
  auto sprite =
      co_await pictures_.Load(app(), ServerTool::assetUrl, WardrobePicture::Background, id);
  // A later choice of background may have come first.
  if (!sprite || wantedBg_ != id || !w_.BackgroundImg) co_return;
  w_.BackgroundImg->sprite = sprite;
  app().transcript().Write("background", id);
  if (auto* fade = w_.BackgroundImg->object().GetComponent<FadeAni>()) fade->StartFadeAnim();
}

}  // namespace game
