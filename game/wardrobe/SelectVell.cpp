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
#include "game/common/UiText.h"
#include "game/puppet/MasterInitCostume.h"
#include "game/puppet/MasterMotionPlayer.h"
#include "game/puppet/MasterSetting.h"
#include "game/shop/CoinPurchase.h"
#include "game/story/FadeAni.h"
#include "game/story/GetScript.h"
#include "game/story/ScriptSpeed.h"
#include "game/story/StoryManager.h"
#include "game/wardrobe/ItemSlot.h"
#include "game/wardrobe/WardrobeItemId.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

constexpr engine::Color kGray = engine::Color::Rgb(128, 128, 128);

std::string Letter(int index) {
  auto type = PuppetTypeAt(index);
  return type ? LetterOf(*type) : std::string();
}

MasterSetting* Model(int index) {
  Puppet_Down* down = Puppet_Down::ins.get();
  if (!down || index < 0 || index >= static_cast<int>(down->character.size())) return nullptr;
  return down->character[index].get();
}

}  // namespace

void SelectVell::Awake() {
  if (!ins) ins = this;
  WardrobePictures::EnsureFolders(app());
  std::string saved = app().prefs().GetString("background_1");
  SetBg(saved.empty() ? "b_0" : saved);
  // The back key leaves this screen; the popup layer closes its own popups first.
  if (PopupManager* layer = PopupManager::ins.get())
    layer->SetScreenBack(*this, [this] { Back(); });
}

void SelectVell::OnDestroy() {
  if (ins.get() == this) ins = nullptr;
  // The coin state panel outlives the screen: the next screen finds it as it was.
  if (coinState_ && !coinStateWasShown_) coinState_->SetActive(false);
}

MasterInitCostume* SelectVell::Applier() const {
  MasterSetting* model = Model(std::stoi(curCh) - 1);
  return model ? model->initCostume.get() : nullptr;
}

void SelectVell::Work() {
  for (int m = 0; m < kPuppetTypeCount; ++m)
    if (MasterSetting* model = Model(m)) model->object().SetActive(false);
  int selected = GameManager::ins ? GameManager::ins->mainSelChar : 1;
  if (selected < 1 || selected > kPuppetTypeCount) selected = 1;
  LoadList(selected, "clothes");
  engine::Show(Cover, true);
  engine::Show(popup, false);
  engine::Show(popup2, false);
  engine::Show(loadingText, true);
  HideSideStory();
  ShowCoinState();
  SelectCharacter(selected);
}

void SelectVell::ShowCoinState() {
  engine::Object* panel = app().FindObject("KeepGoingObject");
  panel = panel ? panel->Find("PopUp/CoinState") : nullptr;
  if (!panel) return;
  coinStateWasShown_ = panel->activeSelf();
  coinState_ = panel;
  hideOBJs.emplace_back(panel);
  if (panel->activeSelf())
    CoinPurchase::Refresh();
  else
    panel->SetActive(true);  // it reads the balance when it starts
}

void SelectVell::Update() {
  if (GameManager* game = GameManager::ins.get(); game && game->mainMenu && !uiHidden_)
    game->mainMenu->object().SetActive(true);
}

void SelectVell::Back() {
  // This screen's own popups close before it leaves.
  for (const auto& own : {popup2, sideBuyPopup, UIOffPopup}) {
    if (own && own->activeSelf()) {
      own->SetActive(false);
      return;
    }
  }
  if (popup && popup->activeSelf() && popup_ok && popup_ok->activeSelf()) {
    popup->SetActive(false);
    return;
  }
  ClickBack();
}

void SelectVell::SelectCharacter(int num) {
  if (num < 1 || num > kPuppetTypeCount) return;
  if (GameManager::ins) GameManager::ins->mainSelChar = num;
  int i = num - 1;
  for (int c = 0; c < kPuppetTypeCount; ++c)
    if (charSelImg[c]) charSelImg[c]->color = c == i ? engine::Color::White() : kGray;
  for (int c = 0; c < kPuppetTypeCount; ++c) engine::Show(Loading[c], false);
  LoadingImg = Loading[i].get();
  engine::Show(LoadingImg, true);
  if (MasterSetting* before = Model(beforeNum)) before->object().SetActive(false);
  if (MasterSetting* model = Model(i)) {
    model->object().SetActive(true);
    if (model->motinPlayer) model->motinPlayer->ChangeMotion(Letter(i), "1");
    app().transcript().Write("puppet", Cat(Letter(i), " 1"));
  } else {
    Log::Warning(Cat("no puppet for character ", num));
  }
  curCh = std::to_string(num);
  curCategory = "clothes";
  const engine::Prefs& prefs = app().prefs();
  iclo = prefs.GetString("clothes_" + curCh);
  ihair = prefs.GetString("hair_" + curCh);
  iface = prefs.GetString("face_" + curCh);
  if (MasterInitCostume* applier = Applier()) {
    applier->init_clo = iclo;
    applier->init_hair = ihair;
    applier->init_face = iface;
  }
  ClickTab("clothes");
  std::string saved = prefs.GetString("background_" + curCh);
  if (!saved.empty()) SetBg(saved);
  beforeNum = i;
}

void SelectVell::ClickTab(const std::string& name) {
  struct Tab {
    const char* category;
    const char* title;
    engine::Image* picture;
    engine::Text* label;
  };
  const Tab tabs[] = {{"clothes", "wardrobe.tab.clothes", clothes_tab.get(), clothes_tabText.get()},
                      {"accessory", "wardrobe.tab.accessory", acces_tab.get(), acces_tabText.get()},
                      {"background", "wardrobe.tab.background", bg_tab.get(), bg_tabText.get()}};
  for (const Tab& tab : tabs) {
    bool on = name == tab.category;
    if (on) ShowText(categoryText.get(), Ui(tab.title));
    if (tab.picture) tab.picture->sprite = on ? onTab : offTab;
    if (tab.label) tab.label->color = on ? engine::Color::Black() : engine::Color::White();
  }
  for (int i = 0; i < 3; ++i) {
    open = false;
    ClickArrowBtn();
  }
  curCategory = name;
  // The side-story button belongs to an item of the list being left.
  HideSideStory();
  app().transcript().Write("tab", name);
  LoadList(name == "background" ? 0 : std::stoi(curCh), name);
}

void SelectVell::ClickArrowBtn() {
  open = !open;
  auto* arrow = Arrow ? Arrow->GetComponent<engine::RectTransform>() : nullptr;
  auto* panel = CenterTarget ? CenterTarget->GetComponent<engine::RectTransform>() : nullptr;
  if (!open) {
    // Folded away: the item panel slides down below its tabs, so the whole character shows,
    // and the arrow turns to point up, where the panel comes back from.
    if (arrow) arrow->rotation = 180;
    if (panel) panel->anchoredPosition = {0, kFoldedPanelDrop};
    return;
  }
  if (arrow) arrow->rotation = 0;
  engine::Show(Cover, false);
  if (panel) panel->anchoredPosition = {0, 0};
}

void SelectVell::ClickTryOnButton(const std::string& price, const std::string& param) {
  Log::Info(Cat("ClickTryOnButton ", param));
  HideSideStory();
  selectedPrice = price;
  selectedItem = param;
  if (curCategory == "background") {
    SetBg(param);
    app().transcript().Write("try", Cat(curCh, " ", param));
    return;
  }
  auto parts = SplitItemId(param);
  if (!parts) return;
  MasterInitCostume* applier = Applier();
  engine::Prefs& prefs = app().prefs();
  const std::string& c = curCh;
  if (parts->kind == "p" && parts->number == "1") {
    // The model's own outfit is worn at once: it is free for everyone.
    if (applier) {
      applier->init_clo = iclo;
      applier->before_clo = prefs.GetString("clothes_" + c);
    }
    prefs.SetString("clothes_" + c, "");
    app().transcript().Write("wear", Cat(c, " ", param));
  } else if (parts->kind == "p" || parts->kind == "h" || parts->kind == "f") {
    const char* worn = parts->kind == "p" ? "clothes_" : parts->kind == "h" ? "hair_" : "face_";
    const char* test = parts->kind == "p"   ? "clothesTest_"
                       : parts->kind == "h" ? "hairTest_"
                                            : "faceTest_";
    if (applier) {
      std::string& before = parts->kind == "p"   ? applier->before_clo
                            : parts->kind == "h" ? applier->before_hair
                                                 : applier->before_face;
      before = prefs.GetString(worn + c);
    }
    prefs.SetString(test + c, param);
    app().transcript().Write("try", Cat(c, " ", param));
  } else {
    return;
  }
  prefs.Save();
  UpdateSideStory(param, price);
}

void SelectVell::ClickWearButton(const std::string& param, engine::Object* pressedCell) {
  Log::Info(Cat("ClickWearButton ", param));
  engine::Prefs& prefs = app().prefs();
  const std::string& c = curCh;
  engine::Object* marker = pressedCell ? pressedCell->Find("Wearing") : nullptr;
  auto move = [marker](engine::Ref<engine::Object>& before) {
    engine::Show(before, false);
    if (marker) marker->SetActive(true);
    before = marker;
  };
  if (curCategory == "background") {
    prefs.SetString("background_" + c, param);
    SetBg(param);
    move(beforeObj_b);
  } else {
    auto parts = SplitItemId(param);
    if (!parts || (parts->kind != "p" && parts->kind != "h" && parts->kind != "f")) return;
    MasterInitCostume* applier = Applier();
    if (parts->kind == "p") {
      prefs.DeleteKey("clothesTest_" + c);
      std::string value = param;
      if (parts->number == "1") {
        if (applier) applier->init_clo = iclo;
        value.clear();
      }
      if (applier) applier->before_clo = prefs.GetString("clothes_" + c);
      prefs.SetString("clothes_" + c, value);
    } else if (parts->kind == "h") {
      prefs.DeleteKey("hairTest_" + c);
      if (applier) applier->before_hair = prefs.GetString("hair_" + c);
      prefs.SetString("hair_" + c, param);
      move(beforeObj_h);
    } else {
      prefs.DeleteKey("faceTest_" + c);
      if (applier) applier->before_face = prefs.GetString("face_" + c);
      prefs.SetString("face_" + c, param);
      move(beforeObj_f);
    }
    if (curCategory == "clothes") move(beforeObj);
  }
  prefs.Save();
  app().transcript().Write("wear", Cat(c, " ", param));
  bool carries = std::find(SideStoryId.begin(), SideStoryId.end(), param) != SideStoryId.end();
  Log::Info(Cat("SizdeStoryId Contains? : ", carries ? "True" : "False"));
  UpdateSideStory(param, PriceOfSideStory(param));
}

void SelectVell::UpdateSideStory(const std::string& param, const std::string& price) {
  engine::Prefs& prefs = app().prefs();
  if (std::find(SideStoryId.begin(), SideStoryId.end(), param) != SideStoryId.end()) {
    Log::Info("SideStoryId 에 해당하는 param이 있음");
    prefs.SetString("sideStory_" + curCh, param);
    curSideStoryId = param;
    sideStoryPrice_ = price;
    engine::Show(SideStoryBtn, true);
    app().transcript().Write("sidestory", param);
  } else {
    Log::Info("SideStoryId 에 해당하는 param이 없음");
    prefs.SetString("sideStory_" + curCh, "");
    HideSideStory();
  }
  prefs.Save();
}

void SelectVell::HideSideStory() {
  engine::Show(SideStoryBtn, false);
}

std::string SelectVell::PriceOfSideStory(const std::string& id) const {
  for (const Entry& entry : shown_)
    if (entry.item == id) return entry.price;
  return {};
}

void SelectVell::DeleteTryOn() {
  engine::Prefs& prefs = app().prefs();
  for (const char* key : {"clothesTest_", "hairTest_", "faceTest_"}) prefs.DeleteKey(key + curCh);
  prefs.Save();
  std::string saved = prefs.GetString("background_" + curCh);
  SetBg(saved.empty() ? "b_0" : saved);
}

void SelectVell::Acc_off() {
  DeleteTryOn();
  HideSideStory();
  // The background stays worn (its key is kept), so its marker stays too.
  for (auto* marker : {&beforeObj, &beforeObj_h, &beforeObj_f}) engine::Show(*marker, false);
  if (MasterInitCostume* applier = Applier()) {
    applier->init_hair = ihair;
    applier->init_face = iface;
    applier->before_hair.clear();
    applier->before_face.clear();
  }
  engine::Prefs& prefs = app().prefs();
  for (const char* key : {"hair_", "face_", "clothes_"}) prefs.SetString(key + curCh, "");
  prefs.Save();
  app().transcript().Write("wear", Cat(curCh, " nothing"));
}

void SelectVell::ShowSideStory() {
  if (curSideStoryId.empty()) return;
  if (!IsOwned(curSideStoryId) && !ServerTool::isAdmin) {
    AskPurchase(curSideStoryId, sideStoryPrice_, sideBuyPopup.get());
    return;
  }
  auto parts = SplitItemId(curSideStoryId);
  if (!parts) return;
  StoryManager::SetLaunch("side", curCh, parts->number);
  // A side story starts from its first line, never as a resumed or finished episode.
  StoryManager::isLoad = false;
  StoryManager::isEnd = false;
  NewStart() = false;
  GetScript::SelectBoxCount = 0;
  app().scenes().Load("Story");
}

bool SelectVell::IsOwned(const std::string& id) const {
  return std::find(PurchaseVell.begin(), PurchaseVell.end(), id) != PurchaseVell.end();
}

void SelectVell::PlayMotion(const std::string& motionFile) {
  int i = std::stoi(curCh) - 1;
  MasterSetting* model = Model(i);
  Puppet_Down* down = Puppet_Down::ins.get();
  if (!model || !model->motinPlayer || !down) return;
  std::string name = down->modelStr[i];
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  model->motinPlayer->ChangeMotion(name, motionFile);
  app().transcript().Write("puppet", Cat(Letter(i), " ", motionFile));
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
  std::string saved = prefs.GetString("background_" + curCh);
  bool tryingOn = prefs.HasKey("clothesTest_" + curCh) || prefs.HasKey("hairTest_" + curCh) ||
                  prefs.HasKey("faceTest_" + curCh);
  if (tryingOn || (curBg != saved && curBg != "b_0")) {
    if (UIOffPopup && !UIOffPopup->activeSelf()) {
      UIOffPopup->SetActive(true);
      app().transcript().Write("popup", Cat(kit::TextOfChild(*UIOffPopup, "title"), " | ",
                                            kit::TextOfChild(*UIOffPopup, "content")));
    }
    return;
  }
  StartTask(HideUiUntilTouch());
}

engine::Task<> SelectVell::HideUiUntilTouch() {
  std::vector<bool> shown;
  for (const auto& o : hideOBJs) shown.push_back(o && o->activeSelf());
  for (const auto& o : hideOBJs) engine::Show(o, false);
  uiHidden_ = true;
  if (GameManager* game = GameManager::ins.get(); game && game->mainMenu)
    game->mainMenu->object().SetActive(false);
  app().transcript().Write("view", "off");
  // The press that brought the view mode on must be over first.
  co_await engine::NextFrame();
  co_await engine::Until([this] { return app().input().pointerDown; });
  for (size_t i = 0; i < hideOBJs.size(); ++i) engine::Show(hideOBJs[i], shown[i]);
  uiHidden_ = false;
  app().transcript().Write("view", "on");
  int selected = GameManager::ins ? GameManager::ins->mainSelChar : std::stoi(curCh);
  LoadList(selected, curCategory);
}

void SelectVell::ClickBack() {
  // Leaving now would drop the purchase record after the coins are spent.
  if (purchasing_) return;
  DeleteTryOn();
  if (GameManager* game = GameManager::ins.get(); game && game->mainMenu)
    game->mainMenu->ChangeMenuColor("Main");
  app().scenes().Load("Main");
}

void SelectVell::SetBg(const std::string& bg) {
  curBg = bg;
  ShowBackground(bg);
}

void SelectVell::ShowBackground(const std::string& id) {
  wantedBg_ = id;
  if (id == "b_0") {
    if (BackgroundImg) BackgroundImg->sprite = b_0;
    app().transcript().Write("background", id);
    return;
  }
  StartTask(LoadBackground(id));
}

engine::Task<> SelectVell::LoadBackground(std::string id) {
  auto sprite =
      co_await pictures_.Load(app(), ServerTool::assetUrl, WardrobePicture::Background, id);
  // A later choice of background may have come first.
  if (!sprite || wantedBg_ != id || !BackgroundImg) co_return;
  BackgroundImg->sprite = sprite;
  app().transcript().Write("background", id);
  if (auto* fade = BackgroundImg->object().GetComponent<FadeAni>()) fade->StartFadeAnim();
}

}  // namespace game
