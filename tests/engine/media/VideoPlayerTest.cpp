/*
 * Plays three one-pixel frames through a VideoPlayer that sits on the same object as an Image, and
 * checks which sprites the image shows and how often the end is reported.
 */
#include <gtest/gtest.h>

#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Graphic.h"
#include "tests/harness/Harness.h"

namespace engine {
namespace {

TEST(VideoPlayer, ShowsItsFramesInTurnAndReportsTheEndOnce) {
  harness::Harness h;
  Object* screen = h.app().CreateObject("Intro");
  auto& image = screen->AddComponent<Image>();
  auto& player = screen->AddComponent<VideoPlayer>();
  for (int i = 0; i < 3; ++i)
    player.frames.push_back(
        SpriteFromPicture(MakePicture(1, 1, std::vector<std::uint8_t>(4, 255)), std::to_string(i)));
  player.length = 3;
  int ended = 0;
  player.loopPointReached.AddListener([&] { ++ended; });
  player.Play();

  std::vector<std::string> shown;
  // Three frames over 3 s last 1 s each. Eight half-second steps reach 4 s, so a second end report
  // would be noticed.
  for (int i = 0; i < 8; ++i) {
    h.Step(0.5);
    // Records changes only, since a frame stays up for several steps.
    if (shown.empty() || shown.back() != image.sprite->name) shown.push_back(image.sprite->name);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(player.isPlaying());
}

}  // namespace
}  // namespace engine
