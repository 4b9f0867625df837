#pragma once
// One save slot as the server keeps it. slotIndex -1 is the automatic slot (the start of the
// episode last opened with coins), 0..19 the manual slots. Loading a record resumes the story
// at line `location` (the text line on screen, or the line of a question left waiting) with
// the stage values below.
#include <string>

#include "rules/GameRules.h"

namespace game {

using rules::kAutoSlot;     // slotIndex -1
using rules::kManualSlots;  // slotIndex 0..19
using rules::kMaxLocation;  // a line position beyond this is no position

// The curSub of a save made while the sub image was not on screen.
inline constexpr const char* kSubImageHidden = "99";

struct SaveRecord {
  int slotIndex = 0;
  std::string story;  // "prologue", "main", "side"
  std::string ch;     // route as decimal text
  std::string ep;     // episode as decimal text
  std::string title;  // sent for the automatic slot only (Korean)
  int location = 0;   // the line a load plays first
  std::string chName;
  std::string curPlace, curScript;
  std::string curBg, curSound, curSub, curCh, curClothes;
  std::string save_time;  // the server's display text of the moment of the save
};

}  // namespace game
