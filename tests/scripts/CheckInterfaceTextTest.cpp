// The interface-text check CI runs: a Korean literal added to a screen builder fails it, with the
// file and line; Korean where it is no interface text (comments, log lines, a statement marked
// with its reason) passes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

struct CheckRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

CheckRun Check(const std::string& root) {
  CheckRun run;
  const std::string command =
      std::string("'") + VELMORA_CHECK_INTERFACE_TEXT + "' '" + root + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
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
