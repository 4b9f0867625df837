/*
 * Fills one copied list row: each Init first looks the widgets up again on the row itself, then
 * writes the title and switches the two marks, skipping any widget the row lacks.
 */
#include "game/lobby/TableContent.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace game {

void TableContent::Bind() {
  engine::Object& row = object();
  if (engine::Object* label = row.Find("Text")) titleText = label->GetComponent<engine::Text>();
  lockImage = row.Find("lock");
  illustImage = row.Find("illust");
  button = row.GetComponent<engine::Button>();
}

void TableContent::Init(const std::string& text, const std::string& isLock,
                        const std::string& num) {
  Bind();
  if (titleText) titleText->text = text;
  if (lockImage) lockImage->SetActive(isLock == "0");
  // Compared as text, so "9" shows the mark but "09" would not.
  if (illustImage) illustImage->SetActive(num == "9" || num == "15");
}

}  // namespace game
