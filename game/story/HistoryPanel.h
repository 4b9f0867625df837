#pragma once
// The story screen's history: every line shown in this episode (speaker and text) and every
// answer chosen, in order. The panel shows a fixed set of rows over a window of the list, so
// a long episode costs no more per frame than a short one; the wheel and Page Up / Page Down
// move the window. Transcript: `history N` when it opens (N lines held), a `history-row`
// line per row shown, `history closed` when it closes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

struct HistoryEntry {
  std::string speaker;  // empty for narration and answers
  std::string text;
  bool chosen = false;  // an answer the player picked
};

class HistoryPanel : public engine::Behaviour {
 public:
  static constexpr int kRows = 7;
  static constexpr int kWheelRows = 2;  // rows one wheel notch moves

  struct Row {
    engine::Ref<engine::Object> box;
    engine::Ref<engine::Text> speaker, text;
  };
  engine::Ref<engine::Object> panel;
  engine::Ref<engine::Text> countText;
  std::vector<Row> rows;

  void AddLine(std::string speaker, std::string text);
  void AddChoice(std::string answer);
  const std::vector<HistoryEntry>& entries() const { return entries_; }

  void Open();  // at the newest lines
  void Close();
  bool IsOpen() const;
  // Moves the window by `delta` rows (negative: back to older lines).
  void Scroll(int delta);
  int top() const { return top_; }

 protected:
  void Update() override;

 private:
  void Fill(bool transcribe);
  int MaxTop() const;

  std::vector<HistoryEntry> entries_;
  int top_ = 0;
  std::uint64_t openedFrame_ = 0;
};

}  // namespace game
