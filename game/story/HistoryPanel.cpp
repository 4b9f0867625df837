/*
 * Keeps the lines and answers of the episode in one growing list and draws a window of it into a
 * fixed set of row widgets. Additions, opening and scrolling all end in Fill, which copies entries
 * from top_ onward. Whether the panel is open is read from the panel object itself, so there is no
 * separate flag to keep in step.
 */
#include "game/story/HistoryPanel.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

using engine::Cat;
using engine::InputKey;

void HistoryPanel::AddLine(std::string speaker, std::string text) {
  entries_.push_back({std::move(speaker), std::move(text), false});
  // The window stays where it is, so a reader looking at older lines is not moved; the redraw
  // stays out of the transcript.
  if (IsOpen()) Fill(false);
}

void HistoryPanel::AddChoice(std::string answer) {
  entries_.push_back({{}, std::move(answer), true});
  if (IsOpen()) Fill(false);
}

bool HistoryPanel::IsOpen() const {
  const engine::Object* o = panel.get();
  return o && o->activeSelf();
}

int HistoryPanel::MaxTop() const {
  // With 10 entries and 7 rows the last window starts at 3; with 7 or fewer it is 0.
  return std::max(0, static_cast<int>(entries_.size()) - kRows);
}

void HistoryPanel::Open() {
  if (!panel || IsOpen()) return;
  panel->SetActive(true);
  top_ = MaxTop();
  openedFrame_ = app().clock().frameCount;
  app().transcript().Write("history", std::to_string(entries_.size()));
  Fill(true);
}

void HistoryPanel::Close() {
  if (!IsOpen()) return;
  panel->SetActive(false);
  app().transcript().Write("history", "closed");
}

void HistoryPanel::Scroll(int delta) {
  int top = std::clamp(top_ + delta, 0, MaxTop());
  // At either end the clamp gives the same top, so no rows are written to the transcript again.
  if (top == top_) return;
  top_ = top;
  Fill(true);
}

void HistoryPanel::Update() {
  if (!IsOpen()) return;
  // The key or notch that opened it does not also scroll it.
  if (openedFrame_ == app().clock().frameCount) return;
  const engine::Input& input = app().input();
  int delta = 0;
  // A positive wheel value goes to older lines; the cast drops fractions, so 0.4 * 2 moves
  // nothing.
  if (input.wheel != 0) delta -= static_cast<int>(input.wheel * kWheelRows);
  for (InputKey key : input.keys) {
    if (key == InputKey::PageUp) delta -= kRows;
    if (key == InputKey::PageDown) delta += kRows;
  }
  if (delta != 0) Scroll(delta);
}

// Only the rows on screen are touched: the cost is the same for ten lines or ten thousand.
void HistoryPanel::Fill(bool transcribe) {
  if (countText) countText->text = Cat(entries_.size());
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const int index = top_ + i;
    Row& row = rows[i];
    const bool used = index < static_cast<int>(entries_.size());
    // Rows past the last entry are hidden, so their old text does not show.
    if (row.box) row.box->SetActive(used);
    if (!used) continue;
    const HistoryEntry& e = entries_[index];
    std::string shown = e.chosen ? "▶ " + e.text : e.text;
    if (row.speaker) row.speaker->text = e.speaker;
    if (row.text) row.text->text = shown;
    if (transcribe)
      app().transcript().Write("history-row", Cat(index + 1, " | ", e.speaker, " | ", shown));
  }
}

}  // namespace game
