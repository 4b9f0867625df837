// The font locator answers as fontconfig does, also where it skips fontconfig (the default
// family at its known place).
#include <gtest/gtest.h>

#include "engine/render/FontLocator.h"

namespace engine {
namespace {

TEST(FontLocator, AnswersAsFontconfigDoes) {
  for (const char* family : {kDefaultFontFamily, "Noto Sans CJK JP", "Noto Serif CJK KR",
                             "DejaVu Sans", "No Such Font"}) {
    for (bool bold : {false, true}) {
      SCOPED_TRACE(std::string(family) + (bold ? " bold" : " regular"));
      EXPECT_EQ(LocateFont(family, bold), LocateFontThroughFontconfig(family, bold));
    }
  }
}

TEST(FontLocator, TheDefaultFamilyHasAKoreanFaceInBothWeights) {
  auto regular = LocateFont(kDefaultFontFamily, false);
  auto bold = LocateFont(kDefaultFontFamily, true);
  ASSERT_TRUE(regular) << "the CJK font (fonts-noto-cjk) must be installed";
  ASSERT_TRUE(bold);
  EXPECT_NE(*regular, *bold);
}

}  // namespace
}  // namespace engine
