// The interface-text check CI runs: a Korean literal added to a screen builder fails it, with the
// file and line; Korean where it is no interface text (comments, log lines, a statement marked
// with its reason) passes.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/RunScript.h"
#include "tests/support/TempFolder.h"

namespace {

using CheckRun = test_support::ScriptRun;

CheckRun Check(const std::string& root) {
  return test_support::RunScript(VELMORA_CHECK_INTERFACE_TEXT, root);
}

// A screen builder as the game writes them, its words from the tables.
const char* kBuilder = R"(// 설정 화면: 한국어 주석은 괜찮다
void BuildPanel(Object* frame) {
  kit::Label(frame, "heading", Ui("settings.title"), kit::kCenter, {0, 0}, {600, 70}, 40);
  Log::Info("패널 생성");
  // not interface text: the script's command words
  const char* kCommands[] = {"배경@",
                             "질문끝@"};
}
)";

TEST(CheckInterfaceText, PassesWordsFromTheTablesAndKoreanThatIsNoInterfaceText) {
  test_support::TempFolder tree{"velmora-text-check"};
  tree.Write("game/scenes/Panel.cpp", kBuilder);
  CheckRun run = Check(tree.path().string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(CheckInterfaceText, FailsOnAKoreanLiteralAddedToAScreenBuilder) {
  test_support::TempFolder tree{"velmora-text-check"};
  std::string builder = kBuilder;
  builder.insert(builder.rfind('}'),
                 "  kit::PushButton(frame, \"close\", \"닫기\", kit::kCenter);\n");
  tree.Write("game/scenes/Panel.cpp", builder);
  CheckRun run = Check(tree.path().string());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("game/scenes/Panel.cpp:8: \"닫기\""), std::string::npos) << run.output;
}

// A key the tables do not have would show as the key itself.
TEST(CheckInterfaceText, FailsOnAKeyThatIsInNoTable) {
  test_support::TempFolder tree{"velmora-text-check"};
  tree.Write("game/common/KoreanTexts.cpp",
             "constexpr UiWords kKorean[] = {\n"
             "    {\"settings.title\", \"설정\"},\n};\n");
  tree.Write("game/scenes/Panel.cpp", kBuilder);
  EXPECT_EQ(Check(tree.path().string()).exitCode, 0);
  std::string builder = kBuilder;
  builder.insert(builder.rfind('}'), "  kit::Label(frame, \"note\", Ui(\"settings.note\"));\n");
  tree.Write("game/scenes/Panel.cpp", builder);
  CheckRun run = Check(tree.path().string());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("keys in no table: settings.note"), std::string::npos) << run.output;
}

}  // namespace
