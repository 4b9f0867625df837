// The story screen's hot paths against a plain split of the script into lines:
//   - GetContents on a 10,000-line script (JSON reply parsed, lines cut, illustration lines
//     noted, its log line formatted for the log file, the player prepared);
//   - one touch that carries out 200 command lines before its text line.
// GetContents figures (release build, CPU time, µs, median of 3 runs of 3 repetitions); the
// goal is GetContents within twice the split:
//                              split 10k  GetContents 10k  (log off)  ParseEpisodeScript 10k
//   document parser               212           -            1986          1594
//   quick reader                  201          514            491           487
//   UTF-8 checked up front (AVX2),
//   lines cut while read          192          310            304           298
//   the same, SSSE3 / scalar check             330 / 444
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/ResetProcessState.h"
#include "game/common/StorySession.h"
#include "game/story/EpisodeScript.h"
#include "game/story/GetScript.h"
#include "game/story/ScriptSpeed.h"
#include "game/story/StoryManager.h"

namespace {

// A script of the sample's mix: spoken lines, narration and commands.
std::string Script(int lines) {
  static const char* kinds[] = {"[지석]허허 아가씨, 오늘 일정은 서재 정리와 정원 산책입니다.",
                                "낡은 철문 너머로 저택이 저녁노을에 잠겨 있었다.",
                                "캐릭터@A_2",
                                "[나]네, 알겠어요.",
                                "배경@bg_hall",
                                "효과음@se_door",
                                "장소@현관 홀",
                                "[하늘]아가씨! 온실에 꽃이 피었어요!"};
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += kinds[i % 8];
    if (i + 1 < lines) text += '\n';
  }
  return text;
}

std::string Reply(const std::string& content) {
  nlohmann::json record = {{"content", content},
                           {"story", "main"},
                           {"character", "1"},
                           {"episode", "1"},
                           {"title", "벤치"}};
  return nlohmann::json{{"data", nlohmann::json::array({record})}}.dump();
}

// A script player with the widgets a step writes to, outside any scene.
struct Player {
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "velmora-bench-story";
  engine::App app{engine::App::Options{dataDir}};
  game::GetScript* script = nullptr;

  Player() {
    engine::Log::SetStderr(false);
    game::ResetProcessState();
    game::ScriptSpeed() = game::TextSpeed::Fast;  // no typing task per touch
    engine::Object* root = app.CreateObject("Story");
    auto& text = root->CreateChild("ScriptText")->AddComponent<engine::Text>();
    auto& who = root->CreateChild("whoText")->AddComponent<engine::Text>();
    auto& place = root->CreateChild("placeText")->AddComponent<engine::Text>();
    auto& bar = root->CreateChild("Progressbar")->AddComponent<engine::Slider>();
    engine::Object* placeBox = root->CreateChild("placeBox");
    engine::Object* controller = root->CreateChild("GetScript");
    controller->SetActive(false);  // wired before it wakes, as a scene build does
    script = &controller->AddComponent<game::GetScript>();
    script->ScriptText = &text;
    script->whoText = &who;
    script->placeText = &place;
    script->placeBox = placeBox;
    script->Progressbar = &bar;
    controller->SetActive(true);
  }
};

void BM_SplitLines10k(benchmark::State& state) {
  std::string content = Script(10000);
  for (auto _ : state) benchmark::DoNotOptimize(game::SplitScriptLines(content));
}
BENCHMARK(BM_SplitLines10k)->Unit(benchmark::kMicrosecond);

// GetContents on a 10,000-line script. Logged, its log line (the whole script) goes to a log
// file as in the game; the file is the null device so the disk stays out of it: this thread
// formats the line into the log's buffer all the same, and the write is the log writer's, on
// its own thread.
void GetContents10k(benchmark::State& state, bool logged) {
  Player player;
  if (logged) engine::Log::SetFile("/dev/null");
  std::string reply = Reply(Script(10000));
  for (auto _ : state) {
    player.script->GetContents(reply);
    player.script->StopAllTasks();
  }
  if (logged) engine::Log::SetFile({});
  state.counters["lines"] = static_cast<double>(player.script->tBuf().size());
}
void BM_GetContents10k(benchmark::State& state) {
  GetContents10k(state, true);
}
BENCHMARK(BM_GetContents10k)->Unit(benchmark::kMicrosecond);
// The log going nowhere, as this bench measured it until the log file was added.
void BM_GetContents10kNoLog(benchmark::State& state) {
  GetContents10k(state, false);
}
BENCHMARK(BM_GetContents10kNoLog)->Unit(benchmark::kMicrosecond);

// Where GetContents spends its time: the reply's JSON, then the record cut into lines.
void BM_ParseEpisodeScript10k(benchmark::State& state) {
  std::string reply = Reply(Script(10000));
  for (auto _ : state) benchmark::DoNotOptimize(game::ParseEpisodeScript(reply));
}
BENCHMARK(BM_ParseEpisodeScript10k)->Unit(benchmark::kMicrosecond);
void BM_JsonOfReply10k(benchmark::State& state) {
  std::string reply = Reply(Script(10000));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(reply));
}
BENCHMARK(BM_JsonOfReply10k)->Unit(benchmark::kMicrosecond);

std::string CommandsThenText(int commands) {
  static const char* kinds[] = {"장소@현관 홀",   "캐릭터@99",          "배경@bg_hall",
                                "효과음@se_door", "배경음악@bgm_manor", "조연@sub_lawyer",
                                "의상@A_2",       "캐릭터@A_2"};
  std::string text;
  for (int i = 0; i < commands; ++i) text += std::string(kinds[i % 8]) + "\n";
  return text + "[지석]허허 아가씨, 어서 오십시오.";
}

void BM_SplitLines201(benchmark::State& state) {
  std::string content = CommandsThenText(200);
  for (auto _ : state) benchmark::DoNotOptimize(game::SplitScriptLines(content));
}
BENCHMARK(BM_SplitLines201)->Unit(benchmark::kMicrosecond);

// One touch that runs 200 command lines to the text after them; logged, with the log going to
// a file, as the game's log does.
void TouchAcross200Commands(benchmark::State& state, bool logged) {
  Player player;
  const std::filesystem::path logFile = player.dataDir / "bench.log";
  if (logged) engine::Log::SetFile(logFile);
  player.script->GetContents(Reply(CommandsThenText(200)));
  player.script->StopAllTasks();
  for (auto _ : state) {
    game::Session().Advance(0);
    player.script->TouchScript();
    player.app.transcript().Clear();
  }
  if (logged) {
    engine::Log::SetFile({});
    std::filesystem::remove(logFile);
  }
  state.counters["curLine"] = game::GetScript::curLine();
}
void BM_TouchAcross200Commands(benchmark::State& state) {
  TouchAcross200Commands(state, false);
}
BENCHMARK(BM_TouchAcross200Commands)->Unit(benchmark::kMicrosecond);
void BM_TouchAcross200CommandsLogged(benchmark::State& state) {
  TouchAcross200Commands(state, true);
}
BENCHMARK(BM_TouchAcross200CommandsLogged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
