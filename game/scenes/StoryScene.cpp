/*
 * Builds the story screen as stacked canvases, from background (0), puppets (1), text (2) and
 * episode preview (3) up to the loading view (10), then wires the controllers to them. The widgets
 * come first because StoryManager, GetScript, Resource_Down and SelectStory, which share one
 * object, are given pointers to them. The panel and comfort builders follow, since they take those
 * controllers and the text layer. Presses bound here then go to GetScript, except the one that
 * closes the illustration popup.
 */
#include "game/scenes/StoryScene.h"

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/assets/Resource_Down.h"
#include "game/common/SceneKit.h"
#include "game/common/SoundManager.h"
#include "game/puppet/CharacterPuppet.h"
#include "game/scenes/KeepGoingObject.h"
#include "game/scenes/QuestionEcho.h"
#include "game/scenes/StoryComforts.h"
#include "game/scenes/StoryNamePlate.h"
#include "game/scenes/StoryPanels.h"
#include "game/scenes/StoryToggleLook.h"
#include "game/scenes/Survivors.h"
#include "game/story/FadeAni.h"
#include "game/story/GetScript.h"
#include "game/story/SelectStory.h"
#include "game/story/StoryManager.h"

namespace game {

using engine::Color;
using engine::Object;

void BuildStoryScene(engine::App& app, const Settings&) {
  // GameManager and MenuBar are looked up by name first, so a later visit reuses them. A menu bar
  // built by this call starts hidden.
  EnsureGameManager(app);
  EnsureKeepGoingObject(app);
  EnsureMenuBar(app);
  SoundManager::Ensure(app);

  // Stage: the background that fades in, behind the puppets and the sub image.
  Object* back = kit::CanvasRoot(app, "BackCanvas", 0);
  // With raycastTarget off, a tap passes through a picture; the stage and the text boxes do this
  // to leave taps to the touch button.
  kit::Fill(back, "Backdrop", Color::Black())->GetComponent<engine::Image>()->raycastTarget = false;
  // White at zero opacity: the fade raises only the alpha, so the picture keeps its colours.
  Object* bgObject = kit::Fill(back, "bg", Color{1, 1, 1, 0});
  auto* bg = bgObject->GetComponent<engine::Image>();
  bg->raycastTarget = false;
  bg->preserveAspect = true;
  bgObject->AddComponent<FadeAni>();

  Object* puppets = kit::CanvasRoot(app, "Puppet Canvas", 1);
  // An invisible holder, shared by the built-in puppet, SelectStory (`parent`) and GetScript
  // (`PuppetBox`).
  Object* puppetBox =
      kit::Box(puppets, "PuppetBox", {0.5f, 0}, {0, 650}, {720, 1000}, Color::Clear());
  puppetBox->GetComponent<engine::Image>()->raycastTarget = false;
  // The built-in puppet "W" from the app's own resources (none when the app carries none).
  Object* wPuppet = CreateBuiltInPuppet(app, puppetBox, "W");
  if (wPuppet) wPuppet->SetActive(false);
  // Shown from the start, but empty (transparent) until a sub-image line gives it a picture.
  Object* subImg = kit::Box(puppets, "subImg", {0.5f, 0}, {0, 560}, {560, 720}, Color::Clear());
  subImg->GetComponent<engine::Image>()->raycastTarget = false;
  subImg->GetComponent<engine::Image>()->preserveAspect = true;

  // Text layer: the full-screen touch button lies under everything else on it.
  Object* front = kit::CanvasRoot(app, "frontCanvas", 2);
  // Invisible, yet it keeps raycastTarget and so takes taps. It must stay the first child of
  // frontCanvas: a button made before it would lie beneath it and lose its taps.
  Object* touchObject = kit::Fill(front, "TouchButton", Color::Clear());
  auto& touch = touchObject->AddComponent<engine::Button>();

  Object* placeBox =
      kit::Box(front, "placeBox", {0, 0}, {190, 170}, {340, 64}, Color::Rgb(40, 28, 44, 0.8f));
  placeBox->GetComponent<engine::Image>()->raycastTarget = false;
  kit::Skin(*placeBox->GetComponent<engine::Image>(), "ui_dark", Color::Rgb(40, 28, 44, 0.8f));
  auto& placeText = kit::Label(placeBox, "placeText", "", kit::kCenter, {0, 0}, {320, 56}, 26);
  placeText.color = Color::White();

  Object* progressBox =
      kit::Box(front, "progressBox", {0.5f, 0}, {0, 40}, {720, 16}, Color::Rgb(40, 28, 44, 0.5f));
  progressBox->GetComponent<engine::Image>()->raycastTarget = false;
  auto& progress = kit::Bar(progressBox, "Progressbar", kit::kCenter, {0, 0}, {680, 10});

  ToggleFaces autoFaces;
  // The anchor is the right edge: centred 80 in from it and 130 wide, the toggle ends 80 - 65 = 15
  // short of it.
  auto& autoToggle = StoryToggle(front, "autoBtn", "AUTO", {-80, 100}, "auto", autoFaces);
  // StoryToggle leaves this word empty, and with an empty word the look writes nothing to the
  // transcript.
  autoToggle.object().GetComponent<StoryToggleLook>()->word = "auto";

  Object* scriptBox = kit::Box(front, "ScriptBox", {0.5f, 1}, {0, -170}, {700, 320}, kit::kPanel);
  scriptBox->GetComponent<engine::Image>()->raycastTarget = false;
  kit::Skin(*scriptBox->GetComponent<engine::Image>(), "ui_box", kit::kPanel);
  auto& who = NamePlate(scriptBox, "whoText");
  auto& scriptText = kit::Label(scriptBox, "ScriptText", "", kit::kCenter, {0, 24}, {640, 220}, 28,
                                engine::TextAnchor::UpperLeft);
  Object* blink = kit::Box(scriptBox, "blinkButton", {1, 1}, {-40, -30}, {28, 28}, kit::kButton);
  blink->GetComponent<engine::Image>()->raycastTarget = false;

  // GetScript gets this holder, not the button, so hiding it takes the button along. Its lower
  // edge is 380 - 45 = 335 above the foot of the screen, just clear of the script box, whose top
  // is at 170 + 160 = 330.
  Object* nextArea = front->CreateChild("nextBtnArea");
  nextArea->AddComponent<engine::RectTransform>().Place({0.5f, 1}, {0, -380}, {320, 90});
  auto& nextButton =
      kit::PushButton(nextArea, "NextBtn", Ui("story.next.title"), kit::kCenter, {0, 0}, {320, 90});

  // Questions: the backdrop, the question kept in view where the text box was, and up to five
  // answers stacked upwards from just above it, in the lower half, clear of the faces and of
  // the buttons down the right edge.
  Object* selectBg = kit::Fill(front, "viewSelectbg", kit::kDim);
  selectBg->SetActive(false);
  // Same place, size, skin and text rectangle as ScriptBox, so the words do not jump when the card
  // takes over. Change both together.
  Object* questionCard =
      kit::Box(front, "QuestionCard", {0.5f, 1}, {0, -170}, {700, 320}, kit::kPanel);
  questionCard->GetComponent<engine::Image>()->raycastTarget = false;
  kit::Skin(*questionCard->GetComponent<engine::Image>(), "ui_box", kit::kPanel);
  auto& questionWho = NamePlate(questionCard, "whoText");
  auto& questionText = kit::Label(questionCard, "Text", "", kit::kCenter, {0, 24}, {640, 220}, 28,
                                  engine::TextAnchor::UpperLeft);
  questionCard->SetActive(false);
  Object* selectBox = front->CreateChild("SelectBox");
  auto& selectRect = selectBox->AddComponent<engine::RectTransform>();
  selectRect.Place({0.5f, 1}, {0, -342}, {600, 0});
  // The pivot at its foot keeps the stack's lower edge 342 above the foot of the screen, 12 above
  // the card's top at 330. Five answers of 88 with four gaps of 10 need 480 from there upwards.
  selectRect.pivot = {0.5f, 1};
  auto& stack = selectBox->AddComponent<engine::LayoutGroup>();
  stack.spacing = 10;
  auto& echo = selectBox->AddComponent<QuestionEcho>();
  echo.card = questionCard;
  echo.who = &questionWho;
  echo.text = &questionText;
  echo.sourceWho = &who;
  echo.sourceText = &scriptText;
  std::vector<engine::Ref<engine::Object>> answerBoxes;
  std::vector<engine::Ref<engine::Text>> answers;
  std::vector<engine::Button*> answerButtons;
  // The three vectors are filled in step, so one index means the same answer in each of them and
  // in SelectedBtn. Each answer is hidden on its own as well as through SelectBox; showing one
  // needs both switched on, which lets a question use fewer than five.
  for (int i = 0; i < 5; ++i) {
    auto& button = kit::PushButton(selectBox, "Answer" + std::to_string(i), "", kit::kCenter,
                                   {0, 0}, {600, 88});
    answerBoxes.emplace_back(&button.object());
    // Relies on PushButton naming its label child "Text".
    answers.emplace_back(button.object().Find("Text")->GetComponent<engine::Text>());
    answerButtons.push_back(&button);
    button.object().SetActive(false);
  }
  selectBox->SetActive(false);

  // The side story's illustration popup.
  Object* illustPopup = kit::Fill(front, "sideStoryIllustPopup", kit::kDim);
  kit::Box(illustPopup, "frame", kit::kCenter, {0, 0}, {600, 420}, kit::kPanel);
  kit::Label(illustPopup, "content", Ui("story.newIllustration"), kit::kCenter, {0, -80},
             {540, 120}, 26);
  auto& galleryButton = kit::PushButton(illustPopup, "GalleryBtn", Ui("menu.gallery"), kit::kCenter,
                                        {-130, 110}, {220, 80});
  auto& closeIllust = kit::PushButton(illustPopup, "CloseBtn", Ui("common.close"), kit::kCenter,
                                      {130, 110}, {220, 80});
  illustPopup->SetActive(false);

  // The preview screen between episodes; its preview puppets wait in NextStoryPuppet.
  Object* nextStory = kit::CanvasRoot(app, "NextStoryCanvas", 3);
  kit::Fill(nextStory, "Background", Color::Rgb(40, 28, 44));
  Object* previewPuppets =
      kit::Box(nextStory, "NextStoryPuppet", {0.5f, 0}, {0, 560}, {600, 800}, Color::Clear());
  previewPuppets->GetComponent<engine::Image>()->raycastTarget = false;

  // The loading view of a resumed game, above everything.
  Object* loadingCanvas = kit::CanvasRoot(app, "LoadingCanvas", 10);
  Object* loadingUI = kit::Fill(loadingCanvas, "LoadingUI", Color::Rgb(40, 28, 44));
  kit::Label(loadingUI, "Text", Ui("common.loading"), kit::kCenter, {0, -60}, {500, 60}, 30).color =
      Color::White();
  auto& loadingBar = kit::Bar(loadingUI, "Loading_progress", kit::kCenter, {0, 20}, {500, 20});
  // Hangs on the canvas and not inside LoadingUI, so it can show while the loading view is hidden.
  // The two have different owners: SelectStory gets this one, Resource_Down the loading view.
  Object* puppetLoading =
      kit::Box(loadingCanvas, "loding", {0.5f, 0}, {0, 120}, {200, 40}, Color::Clear());
  puppetLoading->GetComponent<engine::Image>()->raycastTarget = false;
  puppetLoading->SetActive(false);

  // The controllers.
  Object* managers = app.CreateObject("StoryManager");
  auto& story = managers->AddComponent<StoryManager>();
  story.BackCanvas = back;
  story.FrontCanvas = front;
  story.NextStoryCanvas = nextStory;

  auto& script = managers->AddComponent<GetScript>();
  script.ScriptText = &scriptText;
  script.whoText = &who;
  script.placeText = &placeText;
  script.placeBox = placeBox;
  script.ScriptBox = scriptBox;
  script.blinkButton = blink;
  script.progressBox = progressBox;
  script.Progressbar = &progress;
  script.nextBtnArea = nextArea;
  // Null when no built-in puppet was made.
  script.WObj = wPuppet;
  script.TouchButton = &touch;
  script.autoBtn = &autoToggle;
  // These must be the very sprites StoryToggle made, because the toggle's look compares pointers
  // to tell on from off.
  script.auto_on = autoFaces.on;
  script.auto_off = autoFaces.off;
  script.bg = bg;
  script.subImg = subImg;
  script.PuppetBox = puppetBox;
  script.sideStoryIllustPopup = illustPopup;
  script.SelectBox = selectBox;
  script.viewSelectbg = selectBg;
  script.Answer = answers;
  script.AnswerBox = answerBoxes;

  auto& downloader = managers->AddComponent<Resource_Down>();
  downloader.LoadingUI = loadingUI;
  downloader.Loading_progress = &loadingBar;

  auto& placer = managers->AddComponent<SelectStory>();
  placer.loding = puppetLoading;
  placer.parent = puppetBox;
  placer.prePos = previewPuppets;

  // Anything these two add to frontCanvas becomes a later child, and so lies above the touch
  // button and the choice box.
  BuildStoryPanels(app, story, script, front, nextStory, previewPuppets);
  BuildStoryComforts(app, front, managers, script, autoToggle, answerButtons);

  // Bindings.
  GetScript* player = &script;
  touch.onClick.AddListener(player, [player] { player->TouchScript(); });
  nextButton.onClick.AddListener(player, [player] { player->TouchScript(); });
  // The new value is dropped, as Click_AutoBtn takes no argument; GetScript holds the toggle
  // itself as autoBtn.
  autoToggle.onValueChanged.AddListener(player, [player](bool) { player->Click_AutoBtn(); });
  // Capturing i by value gives each button its own index, 0 to 4; a reference would point to a
  // loop variable that is gone by the time of a press.
  for (int i = 0; i < 5; ++i)
    answerButtons[i]->onClick.AddListener(player, [player, i] { player->SelectedBtn(i); });
  galleryButton.onClick.AddListener(player, [player] { player->SideIllust(); });
  Object* popup = illustPopup;
  closeIllust.onClick.AddListener(player, [popup] { popup->SetActive(false); });
}

}  // namespace game
