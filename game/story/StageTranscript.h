#pragma once
// The transcript's account of the stage. Lines go out for what differs from what was last
// said, once the touch (or frame) that made the change is over, so a puppet or picture that
// came and went within one touch, and was never on screen, leaves no line.
//   puppet NAME MOTION   a puppet appears, or plays another motion
//   puppet-off NAME      the puppet leaves, and no other takes its place
//   image NAME           a sub image is shown (or another one)
//   image-off NAME       the sub image is taken away
//   background NAME      the picture behind the stage changes
//   illustration NAME    an illustration becomes that picture
//   costume PAYLOAD      a costume line dresses a puppet ("A_2"; "A_1": its own costume)
#include <map>
#include <string>

namespace engine {
class Transcript;
}

namespace game {

struct StageView {
  std::string puppet, motion;  // the puppet on screen and its motion; empty: none
  std::string image;           // the sub image on screen; empty: none
  std::string background;      // the picture behind the stage; empty: none
  bool illustration = false;   // that picture came from an illustration line
};

class StageTranscript {
 public:
  // The last costume line per character slot counts.
  void NoteCostume(int slot, const std::string& payload);
  // Writes the lines for what changed since the last call.
  void Write(engine::Transcript& transcript, const StageView& now);

 private:
  StageView said_;
  std::map<int, std::string> costumes_;
};

}  // namespace game
