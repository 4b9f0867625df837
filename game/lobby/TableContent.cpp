#include "game/lobby/TableContent.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

void TableContent::Init(const std::string& text, const std::string& isLock,
                        const std::string& num) {
  if (titleText) titleText->text = text;
  if (lockImage) lockImage->SetActive(isLock == "0");
  if (illustImage) illustImage->SetActive(num == "9" || num == "15");
}

}  // namespace game
