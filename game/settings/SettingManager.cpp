#include "game/settings/SettingManager.h"

#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/common/GameManager.h"
#include "game/common/Platform.h"
#include "game/common/PopupManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/common/SoundManager.h"
#include "game/common/UiText.h"
#include "game/shop/CoinPurchase.h"
#include "game/shop/CoinRequests.h"
#include "game/shop/PurchaseRunner.h"
#include "game/shop/ShopManager.h"
#include "game/story/ScriptSpeed.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

constexpr engine::Color kChosen = engine::Color::White();
constexpr engine::Color kOther = engine::Color::Rgb(128, 128, 128);

bool IsSpeed(const std::string& s) {
  return s == "slow" || s == "normal" || s == "fast";
}

// A language's own name in its own script, the same in every language's table; a code the
// tables do not know shows as it is.
std::string LanguageName(const std::string& code) {
  const std::string key = "language." + code;
  for (const UiWords& entry : KoreanTexts())
    if (entry.key == key) return Tr(key);
  return code;
}

// Used for the transcript only: 0.456 reads "0.46" there, while the preference keeps the unrounded
// float. Text too long for the buffer is cut, not overrun.
std::string VolumeText(float v) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// The name change's form, fields in the order the server reads them.
engine::FormFields ChangeNameForm(std::string name) {
  return {{"mode", "changeName"},
          {"uid", ServerTool::GetUID()},
          {"service", ServerTool::service},
          {"last_name", std::move(name)}};
}

}  // namespace

void SettingManager::Awake() {
  if (w_.username_popup) w_.username_popup->SetActive(false);
}

void SettingManager::Show() {
  PopupManager* layer = PopupManager::ins.get();
  SettingManager* panel =
      layer ? layer->object().GetComponentInChildren<SettingManager>(true) : nullptr;
  if (!panel) {
    Log::Warning("no settings panel to show");
    return;
  }
  // Shown first, then put on the popup stack: the transcript names it as a panel.
  panel->object().SetActive(true);
  if (PopupManager* popups = PopupManager::ins.get()) popups->ShowPopUP(&panel->object());
  panel->app().transcript().Write("panel", "Setting");
}

// With a popup manager the hiding is left to it, so that its stack and the panel stay in step; the
// panel is switched off directly only when there is no manager.
void SettingManager::Hide() {
  if (PopupManager* popups = PopupManager::ins.get())
    popups->HidePopUP(&object());
  else
    object().SetActive(false);
}

// Every opening shows what holds now: the panel outlives scenes, the name changes at the boot
// and on this panel, and the volumes may have moved without being saved.
void SettingManager::OnEnable() {
  if (w_.Username) w_.Username->placeholder = ServerTool::userName;
  if (w_.uid) w_.uid->text = ServerTool::GetUID();
  if (w_.version) w_.version->text = ServerTool::version;
  if (w_.username_popup) w_.username_popup->SetActive(false);
  engine::Prefs& prefs = app().prefs();
  SoundManager* sound = SoundManager::ins.get();
  if (w_.backvolslider)
    w_.backvolslider->SetValueWithoutNotify(sound ? sound->bgmPlayer.volume
                                                  : prefs.GetFloat("backvol", 1));
  if (w_.effectvolslider)
    w_.effectvolslider->SetValueWithoutNotify(sound ? sound->effectPlayer.volume
                                                    : prefs.GetFloat("effectvol", 1));
  if (prefs.HasKey("scriptspeed")) {
    s_speed = prefs.GetString("scriptspeed");
    if (IsSpeed(s_speed)) ShowSpeed(s_speed);  // another stored value lights no button
  } else {
    s_speed = "normal";
    ShowSpeed(s_speed);
  }
}

// ---- name ----

void SettingManager::ChangeName() {
  if (!w_.Username || w_.Username->text().empty()) {
    PopupManager::Keep(Tr("settings.rename.title"), Tr("settings.rename.empty"));
    return;
  }
  if (PopupManager* popups = PopupManager::ins.get())
    popups->ShowPopUP(w_.username_popup.get());
  else if (w_.username_popup)
    w_.username_popup->SetActive(true);
}

void SettingManager::UsernamePopupCancel() {
  if (PopupManager* popups = PopupManager::ins.get()) popups->HidePopUP(w_.username_popup.get());
  if (w_.username_popup) w_.username_popup->SetActive(false);
}

void SettingManager::UsernamePopupOk() {
  UsernamePopupCancel();
  // The name the field holds now is the one the purchase records.
  std::string name;
  if (w_.Username) name = w_.Username->text();
  PurchaseOrder order;
  order.key = "name";
  order.price = kNameChangePrice;
  order.record.path = "getuser.php";
  order.record.fields = ChangeNameForm(std::move(name));
  order.record.accept = RecordAcceptance::AnyButFail;  // the reply is the name now stored
  order.afterSpend = [] { CoinPurchase::Refresh(); };
  // One change at a time: the runner refuses a second while the first is on its way.
  if (PurchaseRunner::Start(std::move(order), this,
                            [this](const PurchaseResult& result) { NameChangeEnded(result); }))
    SetNameButtons(false);
}

void SettingManager::SetNameButtons(bool usable) {
  if (w_.changeNameBtn) w_.changeNameBtn->interactable = usable;
  if (w_.usernameOkBtn) w_.usernameOkBtn->interactable = usable;
}

void SettingManager::NameChangeEnded(const PurchaseResult& result) {
  SetNameButtons(true);
  switch (result.outcome) {
    case PurchaseOutcome::ShortOfCoins:
      PopupManager::Keep(Tr("coins.lack.title"), Tr("settings.rename.lackCoins"));
      if (PopupManager* popups = PopupManager::ins.get()) {
        popups->type = "LackCoin";
        // The shop it leads to opens on the coin tab; this panel must not stay over it.
        popups->nextOkAction = [panel = engine::Ref<engine::Object>(&object())] {
          if (SettingManager* settings = panel ? panel->GetComponent<SettingManager>() : nullptr)
            settings->Hide();
        };
      }
      ShopManager::OpenNextOnCoinTab();
      return;
    case PurchaseOutcome::Recorded:
      break;
    default:
      // Nothing spent (logged), or told by the purchase message with its retry.
      CoinPurchase::Refresh();
      return;
  }
  if (result.record.text.empty()) return;  // recorded by an earlier attempt
  ServerTool::userName = result.record.text;
  if (w_.Username) {
    w_.Username->placeholder = result.record.text;
    w_.Username->SetText("");
  }
  app().transcript().Write("setting", Cat("name ", result.record.text));
  PopupManager::Keep(Tr("settings.rename.done"), Tr("settings.rename.changed"));
}

// ---- uid ----

void SettingManager::CopyText() {
  engine::Device* device = GetDevice(app());
  if (!device || !device->CopyToClipboard(w_.uid ? w_.uid->text : ServerTool::GetUID())) {
    Log::Warning("the uid could not be copied");
    return;
  }
  PopupManager::Keep(Tr("settings.copy"), Tr("settings.copied"));
}

// ---- sound and speed ----

void SettingManager::BgmSlider(float value) {
  // Changes what is heard, not what is stored; SaveSetting later reads the slider itself.
  if (SoundManager* sound = SoundManager::ins.get()) sound->ChangeBGMValue(value);
}

void SettingManager::EffectSlider(float value) {
  if (SoundManager* sound = SoundManager::ins.get()) sound->ChangeEffectalue(value);
}

void SettingManager::ShowSpeed(const std::string& speed) {
  static constexpr const char* kSpeeds[] = {"slow", "normal", "fast"};
  for (size_t i = 0; i < w_.speedBtnImgs.size(); ++i)
    if (w_.speedBtnImgs[i]) w_.speedBtnImgs[i]->color = speed == kSpeeds[i] ? kChosen : kOther;
}

// Only marks and remembers the choice: the story keeps its present speed until SaveSetting sets
// ScriptSpeed().
void SettingManager::SetSpeed(const std::string& speed) {
  ShowSpeed(speed);
  s_speed = speed;
}

void SettingManager::SaveSetting() {
  engine::Prefs& prefs = app().prefs();
  if (s_speed.empty())
    s_speed = prefs.HasKey("scriptspeed") ? prefs.GetString("scriptspeed")
                                          : std::string(PrefText(ScriptSpeed()));
  ScriptSpeed() = TextSpeedFromPref(s_speed);
  float back = w_.backvolslider ? w_.backvolslider->value() : 1;
  float effect = w_.effectvolslider ? w_.effectvolslider->value() : 1;
  Log::Info(Cat("backvol is ", back));
  Log::Info(Cat("effect is ", effect));
  Log::Info(Cat("speed is ", s_speed));
  auto report = [&](const std::string& key, const std::string& value, bool changed) {
    if (changed) app().transcript().Write("setting", Cat(key, " ", value));
  };
  report("backvol", VolumeText(back),
         !prefs.HasKey("backvol") || prefs.GetFloat("backvol") != back);
  report("effectvol", VolumeText(effect),
         !prefs.HasKey("effectvol") || prefs.GetFloat("effectvol") != effect);
  report("scriptspeed", s_speed, prefs.GetString("scriptspeed", "") != s_speed);
  prefs.SetFloat("backvol", back);
  prefs.SetFloat("effectvol", effect);
  prefs.SetString("scriptspeed", s_speed);
  prefs.Save();
}

// ---- language ----

void SettingManager::OpenLangPanel() {
  if (w_.langPanel) w_.langPanel->SetActive(true);
  if (PopupManager* popups = PopupManager::ins.get()) popups->ShowPopUP(w_.langPanel.get());
  app().transcript().Write("panel", "Language");
  StartTask(GetGlobalList());
}

void SettingManager::CloseLangPanel() {
  if (PopupManager* popups = PopupManager::ins.get()) popups->HidePopUP(w_.langPanel.get());
  if (w_.langPanel) w_.langPanel->SetActive(false);
}

engine::Task<> SettingManager::GetGlobalList() {
  if (!w_.langGenPos || !w_.langObj) co_return;
  const int generation = ++listGeneration_;
  for (const auto& child : w_.langGenPos->children()) engine::Destroy(child.get());
  Reply reply = co_await ApiGet(app(), "init.php");
  // A newer opening has its own list on the way.
  if (reply.Failed() || !w_.langGenPos || generation != listGeneration_) co_return;
  auto json = reply.Json();
  if (!json || !json->is_object() || !json->contains("lang") || !(*json)["lang"].is_array()) {
    Log::Warning("init.php : no language list");
    co_return;
  }
  // The choice in force: --lang for this run, else the stored one. Opening the list chooses
  // nothing by itself: with no choice yet, the language in force stays until a tap.
  const std::string chosen = GameManager::ChosenLanguage(app());
  if (GameManager* gm = GameManager::ins.get(); gm && !chosen.empty()) gm->Lang = chosen;
  const std::string inForce = GameManager::CurrentLang();
  for (const auto& record : (*json)["lang"]) {
    auto state = Member(record, "state");
    if (!state || state->empty()) continue;
    engine::Object* button = engine::Instantiate(*w_.langObj, w_.langGenPos.get());
    button->SetName(*state);
    button->SetActive(true);
    if (auto* rect = button->GetComponent<engine::RectTransform>()) rect->localScale = {1, 1};
    auto* image = button->GetComponent<engine::Image>();
    // Each language by its own name in its own script: the server's picture carries it once it
    // is in; until then, or without one, the button's label says it.
    auto* label = button->GetComponentInChildren<engine::Text>(true);
    if (label) label->text = LanguageName(*state);
    if (auto url = Member(record, "image"); url && image)
      StartTask(ShowLanguagePicture(*url, image, label));
    if (auto* click = button->GetComponent<engine::Button>()) {
      std::string code = *state;
      click->onClick.AddListener(this, [this, code] { SelectLanguage(code); });
    }
    if (image) image->color = *state == inForce ? kChosen : kOther;
    app().transcript().Write("language", *state);
  }
}

engine::Task<> SettingManager::ShowLanguagePicture(std::string url,
                                                   engine::Ref<engine::Image> image,
                                                   engine::Ref<engine::Text> label) {
  co_await LoadImageInto(app(), std::move(url), image);
  if (image && image->sprite && label) label->object().SetActive(false);
}

void SettingManager::SelectLanguage(const std::string& code) {
  Log::Info(Cat("language ", code));
  if (GameManager* gm = GameManager::ins.get()) gm->Lang = code;
  // Every text on screen (and on the hidden panels) takes the new language's words now.
  RedrawTexts(app());
  if (!w_.langGenPos) return;
  for (const auto& child : w_.langGenPos->children()) {
    if (child->IsDestroyPending()) continue;
    auto* image = child->GetComponent<engine::Image>();
    if (child->name() == code) {
      if (image) image->color = kChosen;
      if (app().prefs().GetString("lang", "") != code)
        app().transcript().Write("setting", Cat("lang ", code));
      app().prefs().SetString("lang", code);
      app().prefs().Save();
    } else if (image) {
      image->color = kOther;
    }
  }
}

}  // namespace game
