/*
 * Adds skipping, the line history and the key controls to the story screen. The controllers live
 * on the managers' object while their widgets lie on the text layer, and the skipper and the keys
 * share one history panel. A press on an answer is passed to the skipper as a choice, with the
 * text the button shows at that moment. The history panel is built before the two controllers that
 * point to it.
 */
#include "game/scenes/StoryComforts.h"

#include <string>

#include "engine/core/App.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/common/SceneKit.h"
#include "game/scenes/StoryToggleLook.h"
#include "game/story/GetScript.h"
#include "game/story/HistoryPanel.h"
#include "game/story/LineSkipper.h"
#include "game/story/StoryKeys.h"
#include "game/story/StoryTextSize.h"

namespace game {

using engine::Color;
using engine::Object;

HistoryPanel& BuildHistoryPanel(Object* front, Object* managers) {
  Object* panel = kit::Fill(front, "HistoryPanel", kit::kDim);  // takes every touch under it
  Object* frame = kit::Box(panel, "frame", kit::kCenter, {0, 0}, {680, 1160}, kit::kPanel);
  kit::Label(frame, "title", Ui("history.title"), {0.5f, 0}, {0, 50}, {400, 56}, 30).bold = true;
  // Right-aligned inside the frame's padding, level with the rows' right edge.
  auto& count = kit::Label(frame, "count", "0", {1, 0}, {-100, 50}, {120, 40}, 22,
                           engine::TextAnchor::MiddleRight);
  auto& history = managers->AddComponent<HistoryPanel>();
  history.panel = panel;
  history.countText = &count;
  // A clear sheet as large as the frame that holds the rows. It and the rows take no touches
  // themselves, and the close button is made after it so that it lies on top.
  Object* list = kit::Box(frame, "List", kit::kCenter, {0, 0}, {680, 1160}, Color::Clear());
  list->GetComponent<engine::Image>()->raycastTarget = false;
  // Rows are 125 high at a pitch of 135, so they leave gaps of 10. Row 6 is centred on 960 and
  // ends at 1022.5, above the close button's top at 1072; a row 7 would end at 1157.5 and run into
  // it. Check this when kRows changes.
  for (int i = 0; i < HistoryPanel::kRows; ++i) {
    Object* row = kit::Box(list, "Row" + std::to_string(i), {0.5f, 0}, {0, 150.0f + 135.0f * i},
                           {640, 125}, Color::Rgb(240, 230, 222));
    row->GetComponent<engine::Image>()->raycastTarget = false;
    auto& speaker = kit::Label(row, "Speaker", "", {0, 0}, {130, 20}, {240, 34}, 22,
                               engine::TextAnchor::MiddleLeft);
    speaker.bold = true;
    auto& text = kit::Label(row, "Text", "", {0, 0}, {320, 78}, {600, 84}, 22,
                            engine::TextAnchor::UpperLeft);
    // Index 0 is the top row, and the three pointers must keep the order of the row type's fields.
    history.rows.push_back({row, &speaker, &text});
  }
  auto& close =
      kit::PushButton(frame, "CloseBtn", Ui("common.close"), {0.5f, 1}, {0, -50}, {240, 76});
  HistoryPanel* owner = &history;
  close.onClick.AddListener(owner, [owner] { owner->Close(); });
  panel->SetActive(false);
  return history;
}

void BuildStoryComforts(engine::App& app, Object* front, Object* managers, GetScript& script,
                        engine::Toggle& autoToggle,
                        const std::vector<engine::Button*>& answerButtons) {
  // Filled in by StoryToggle and read further down, where the skipper gets its on and off faces.
  ToggleFaces skipFaces;
  auto& skipToggle = StoryToggle(front, "skipBtn", "SKIP", {-80, 260}, "skip", skipFaces);
  auto& historyBtn = kit::PushButton(front, "historyBtn", "LOG", {1, 0}, {-80, 340}, {130, 70});

  HistoryPanel& history = BuildHistoryPanel(front, managers);
  // The stored text size is applied while the screen is built, and the step is left out when the
  // script has no text widget.
  if (script.ScriptText) ApplyTextSize(*script.ScriptText, StoredTextSize(app));

  auto& skipper = managers->AddComponent<LineSkipper>();
  skipper.script = &script;
  skipper.history = &history;
  skipper.skipBtn = &skipToggle;
  skipper.touchArea = script.TouchButton ? &script.TouchButton->object() : nullptr;
  skipper.skip_on = skipFaces.on;
  skipper.skip_off = skipFaces.off;

  auto& keys = managers->AddComponent<StoryKeys>();
  // Kept in the order of answerButtons, so an answer has the same index for the keys as for the
  // listeners below.
  for (engine::Button* b : answerButtons) keys.answers.emplace_back(b);
  keys.autoBtn = &autoToggle;
  keys.skipBtn = &skipToggle;
  keys.historyBtn = &historyBtn;
  keys.history = &history;

  LineSkipper* skip = &skipper;
  HistoryPanel* panel = &history;
  GetScript* player = &script;
  skipToggle.onValueChanged.AddListener(skip, [skip](bool on) { skip->SetSkipping(on); });
  historyBtn.onClick.AddListener(panel, [panel] { panel->Open(); });
  for (size_t i = 0; i < answerButtons.size(); ++i) {
    // The checks run at press time because the question's state changes between presses. If
    // answerIndex has two entries, buttons 0 and 1 are noted and a press on button 2 is dropped.
    // The text is also read now, as the script may replace it for the next question.
    answerButtons[i]->onClick.AddListener(skip, [skip, player, i] {
      // Only a press the script will take (its question is up) is a choice.
      if (!player->SelectBox || !player->SelectBox->activeSelf() || i >= player->Answer.size() ||
          !player->Answer[i] || i >= player->answerIndex().size())
        return;
      skip->NoteChoice(player->Answer[i]->text);
    });
  }
}

}  // namespace game
