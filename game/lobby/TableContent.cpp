/*
 * Fills one row of the episode list: Init first points the handles at this row's own widgets
 * through Bind, then writes the title, the state chip and the marks, skipping a title or mark the
 * row lacks.
 */
#include "game/lobby/TableContent.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/common/CardRow.h"

namespace game {

void TableContent::Bind() {
  engine::Object& row = object();
  if (engine::Object* label = row.Find("Text")) titleText = label->GetComponent<engine::Text>();
  illustImage = row.Find("illust");
  button = row.GetComponent<engine::Button>();
}

void TableContent::Init(const std::string& text, const std::string& isLock,
                        const std::string& num) {
  Bind();
  if (titleText) titleText->text = text;
  const bool locked = isLock == "0";
  // An open episode reads as one to start; a locked one names what opening it costs.
  if (locked)
    kit::SetChip(object(), kit::ChipState::Locked, Ui("chip.episodePrice"));
  else
    kit::SetChip(object(), kit::ChipState::Open, Ui("selection.chip.open"));
  // The two pictures exclude each other: "9" shows "illust" and hides "mark", "10" does the
  // reverse.
  const bool illustrated = num == "9" || num == "15";
  if (illustImage) illustImage->SetActive(illustrated);
  if (engine::Object* mark = object().Find("mark")) mark->SetActive(!illustrated);
}

}  // namespace game
