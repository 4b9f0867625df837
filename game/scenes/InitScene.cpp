/*
 * Builds the start-up screen and joins it to three components on one object: InitManager,
 * Init_UIManager and LoginManager. The widgets that have to be shown, filled or read later are
 * stored in fields of Init_UIManager, which the other two reach through their ui pointer. Retry,
 * submit, update and exit presses go to InitManager, the sign-in press to LoginManager. The
 * sign-up, update and offline boxes are built hidden.
 */
#include "game/scenes/InitScene.h"

#include "engine/core/App.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/common/Endpoints.h"
#include "game/common/SceneKit.h"
#include "game/scenes/KeepGoingObject.h"
#include "game/scenes/Survivors.h"
#include "game/scenes/TermsPanel.h"
#include "game/startup/InitManager.h"
#include "game/startup/Init_UIManager.h"
#include "game/startup/IntroVideo.h"
#include "game/startup/LoginManager.h"

namespace game {

using engine::Object;

namespace {

// Makes a dimmed panel with a centred frame and returns it hidden. Heights are counted from the
// frame's top edge, with y growing downwards from the centre: for the default height of 460 the
// title sits at -230 + 60 = -170 and the text at -230 + 160 = -70. The texts are direct children
// named "title" and "content", names the sign-up message looks up later.
Object* Dialog(Object* parent, std::string name, kit::Caption title, kit::Caption content,
               engine::Vec2 size = {600, 460}) {
  Object* panel = kit::Fill(parent, std::move(name), kit::kDim);
  kit::Box(panel, "frame", kit::kCenter, {0, 0}, size, kit::kPanel);
  kit::Label(panel, "title", std::move(title), kit::kCenter, {0, -size.y / 2 + 60},
             {size.x - 60, 60}, 32);
  kit::Label(panel, "content", std::move(content), kit::kCenter, {0, -size.y / 2 + 160},
             {size.x - 60, 120}, 24);
  panel->SetActive(false);
  return panel;
}

}  // namespace

void BuildInitScene(engine::App& app, const Settings& settings) {
  EnsureGameManager(app);
  EnsureKeepGoingObject(app);
  EnsurePuppetDown(app);
  EnsurePushManager(app);

  Object* root = kit::CanvasRoot(app, "Init");
  kit::Fill(root, "Background", engine::Color::Rgb(40, 28, 44));
  Object* managers = root->CreateChild("Managers");
  auto& boot = managers->AddComponent<InitManager>();
  auto& ui = managers->AddComponent<Init_UIManager>();
  // The three components point at one another; living on the same object, they come and go
  // together.
  boot.ui = &ui;
  ui.boot = &boot;
  auto& login = managers->AddComponent<LoginManager>();
  login.webClientId = settings.webClientId;
  boot.login = &login;
  login.boot = &boot;
  login.ui = &ui;

  // The intro clip fills the upper screen; a touch on it ends it.
  Object* intro =
      kit::Box(root, "IntroMovie", {0.5f, 0}, {0, 450}, {720, 900}, engine::Color::Black());
  kit::Label(intro, "Title", "Velmora", kit::kCenter, {0, 0}, {600, 120}, 64).color =
      engine::Color::White();
  auto& clip = intro->AddComponent<engine::VideoPlayer>();
  clip.length = settings.introSeconds;
  intro->AddComponent<IntroVideo>().m_VideoPlayer = &clip;
  ui.introMovie = intro;

  Object* social = kit::Fill(root, "SocialLogin");
  auto& signIn =
      kit::PushButton(social, "SignInBtn", Ui("signin.google"), {0.5f, 0}, {0, 1010}, {480, 90});
  // boot, ui and login refer to components, not to locals of this function, so handlers that
  // capture them by reference stay valid after it returns.
  signIn.onClick.AddListener(&login, [&login] { login.SignIn(); });
  login.signInBtn = &signIn;
  social->SetActive(false);  // the sign-in decides on its first frame
  ui.socialLoginObj = social;

  Object* loading = kit::Fill(root, "Loading");
  ui.loading = loading;
  // The boxes are centred on their positions, so the state line covers y 1100 to 1140, the bar
  // 1158 to 1182 and the retry button 1190 to 1260: none touches the next.
  ui.loadingStateTxt = &kit::Label(loading, "StateText", "", {0.5f, 0}, {0, 1120}, {660, 40}, 24);
  ui.loadingStateTxt->color = engine::Color::White();
  ui.loadingBar = &kit::Bar(loading, "Bar", {0.5f, 0}, {0, 1170}, {660, 24});
  auto& reload =
      kit::PushButton(loading, "ReloadBtn", Ui("common.retry"), {0.5f, 0}, {0, 1225}, {260, 70});
  reload.onClick.AddListener(&boot, [&boot] { boot.ReLoading(); });
  ui.reLoadBtn = &reload;

  Object* signUp = Dialog(root, "SignUpBox", Ui("signup.title"), Ui("signup.message"), {680, 760});
  ui.signUpBox = signUp;
  ui.getNameTxt =
      &kit::Field(signUp, "NameField", Ui("signup.signature"), kit::kCenter, {0, -100}, {480, 70});
  // The server takes names of up to 40 characters: the field takes no more.
  ui.getNameTxt->characterLimit = 40;
  ui.serviceTgl =
      &kit::CheckBox(signUp, "ServiceToggle", Ui("signup.terms"), kit::kCenter, {-50, 0});
  ui.privacyTgl =
      &kit::CheckBox(signUp, "PrivacyToggle", Ui("signup.privacy"), kit::kCenter, {-50, 80});
  auto& submit =
      kit::PushButton(signUp, "SubmitBtn", Ui("signup.submit"), kit::kCenter, {0, 240}, {300, 90});
  submit.onClick.AddListener(&boot, [&boot] { boot.SubmitClick(); });
  ui.submitBtn = &submit;
  // A child of the form, so it can be seen only while the form is shown. Its title and text start
  // empty; the two pointers taken below are the way to fill them.
  Object* message = Dialog(signUp, "PopUp", "", "", {560, 360});
  ui.popUp = message;
  // These lookups are used unchecked, so a rename of the texts in Dialog has to be made here too.
  ui.popupTitleTxt = message->Find("title")->GetComponent<engine::Text>();
  ui.popupContentTxt = message->Find("content")->GetComponent<engine::Text>();
  auto& messageOk =
      kit::PushButton(message, "ok", Ui("common.ok"), kit::kCenter, {0, 110}, {200, 80});
  // OK hides the message alone and leaves the form under it as it was.
  messageOk.onClick.AddListener(&ui, [message] { message->SetActive(false); });

  // What the boxes agree to, each to be read over the form before it is ticked.
  const struct {
    const char* button;
    const char* object;
    const char* name;
    const char* title;
    const char* text;
    // The same height as the matching check box above: 0 for the terms, 80 for the privacy text.
    float y;
  } documents[] = {
      {"ServiceRead", "TermsPanel", "terms", "terms.service.title", "terms.service.text", 0},
      {"PrivacyRead", "PrivacyPanel", "privacy", "terms.privacy.title", "terms.privacy.text", 80},
  };
  for (const auto& d : documents) {
    TermsPanel& panel = BuildTermsPanel(root, d.object, d.name, d.title, d.text);
    // The panels hang from the root and not from the form, so the form's visibility does not
    // govern theirs; this list gives the widget holder access to them.
    ui.termsPanels.emplace_back(&panel.object());
    // Centred at 270 and 100 wide, the button covers x 220 to 320, inside the form's half width of
    // 340.
    auto& read = kit::SecondaryButton(signUp, d.button, Ui("terms.view"), kit::kCenter, {270, d.y},
                                      {100, 56});
    TermsPanel* owner = &panel;
    read.onClick.AddListener(owner, [owner] { owner->Open(); });
  }

  // This box has no close button: its one button leads to VersionUpdate.
  Object* update = Dialog(root, "UpdatePopUp", Ui("update.title"), Ui("update.message"));
  ui.upDatePopUp = update;
  auto& updateBtn =
      kit::PushButton(update, "UpdateBtn", Ui("update.title"), kit::kCenter, {0, 140}, {260, 80});
  updateBtn.onClick.AddListener(&boot, [&boot] { boot.VersionUpdate(); });

  Object* network =
      Dialog(root, "NetworkPopUp", Ui("boot.network.title"), Ui("boot.network.offline"));
  ui.networkPopUp = network;
  auto& retry = kit::PushButton(network, "RetryBtn", Ui("common.retry"), kit::kCenter, {-130, 140},
                                {220, 80});
  // The loading panel is brought back before ReLoading runs, so the state line and bar are visible
  // during the new attempt. The reload button needs no such step, because it sits on the loading
  // panel itself.
  retry.onClick.AddListener(&boot, [&boot, &ui, network] {
    network->SetActive(false);
    if (ui.loading) ui.loading->SetActive(true);
    boot.ReLoading();
  });
  auto& exit =
      kit::PushButton(network, "ExitBtn", Ui("quit.yes"), kit::kCenter, {130, 140}, {220, 80});
  exit.onClick.AddListener(&boot, [&boot] { boot.Exit(); });
}

}  // namespace game
