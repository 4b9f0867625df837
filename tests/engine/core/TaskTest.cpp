/*
 * Runs coroutine tasks and timed invokes on a component and moves time by hand with App::Step, so
 * each wait ends at a known frame. StartTask runs a task up to its first wait, and later steps
 * resume it. Recorder holds the task bodies and a log; the tests compare that log, or counters
 * passed by pointer or reference, after chosen steps. Game time follows timeScale while real time
 * does not, which several tests use to tell the two apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

struct Recorder : Behaviour {
  std::vector<std::string> log;
  Task<int> Twice(int n) {
    co_await NextFrame();
    co_return n * 2;
  }
  // Chains a frame wait, a nested task, a game-time wait and a real-time wait, logging after each,
  // so the last log entry tells which wait is pending.
  Task<> Sequence() {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("frame");
    int v = co_await Twice(21);
    log.push_back("twice " + std::to_string(v));
    co_await Seconds(1.0);
    log.push_back("game second");
    co_await RealSeconds(1.0);
    log.push_back("real second");
  }
  Task<> Forever(int* resumed) {
    for (;;) {
      co_await Seconds(0.5);
      ++*resumed;
    }
  }
  // Awaiting FixedStep yields the length of the step, so total should equal steps times 0.02.
  Task<> FixedCounter(double* total, int* steps) {
    for (;;) {
      *total += co_await FixedStep();
      ++*steps;
    }
  }
  // Stops the owner's tasks from inside one of them. The body may still reach the next wait, but
  // must not be resumed from it.
  Task<> StopSelf() {
    log.push_back("before");
    StopAllTasks();
    co_await NextFrame();
    log.push_back("never");
  }
};

class TaskTest : public ::testing::Test {
 protected:
  test_support::TempFolder folder{"velmora-task"};
  const std::filesystem::path& dir = folder.path();
  App app{{dir}};
  // Refers to a component living in app, so it must be declared after app.
  Recorder& recorder = app.CreateObject("Owner")->AddComponent<Recorder>();
};

TEST_F(TaskTest, RunsInOrderAcrossFramesAndNestedTasks) {
  recorder.StartTask(recorder.Sequence());
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"start"}));  // runs up to its first wait
  app.Step(0.1);
  EXPECT_EQ(recorder.log.back(), "frame");
  // This step resumes Twice, which returns 21 * 2 = 42, and Sequence goes on within the same step
  // to its one-second wait.
  app.Step(0.1);
  EXPECT_EQ(recorder.log.back(), "twice 42");
  app.Step(0.5);
  EXPECT_EQ(recorder.log.back(), "twice 42");
  app.Step(0.5);
  EXPECT_EQ(recorder.log.back(), "game second");
  app.Step(1.0);
  EXPECT_EQ(recorder.log.back(), "real second");
  EXPECT_EQ(recorder.RunningTaskCount(), 0u);
}

TEST_F(TaskTest, DestroyedOwnerNeverResumes) {
  int resumed = 0;
  recorder.StartTask(recorder.Forever(&resumed));
  app.Step(0.6);
  EXPECT_EQ(resumed, 1);
  Destroy(&recorder.object());
  EXPECT_EQ(resumed, 1);
  app.Step(0.6);  // destroyed at the end of this frame, after one more resume
  // Read after the destroying frame, since that frame may still resume the task. The five steps
  // below cover 3 s, enough for more resumes if the task had survived.
  int atDestroy = resumed;
  for (int i = 0; i < 5; ++i) app.Step(0.6);
  EXPECT_EQ(resumed, atDestroy);
  EXPECT_EQ(app.FindObject("Owner"), nullptr);
}

TEST_F(TaskTest, StopAllTasksFromInsideATaskEndsIt) {
  recorder.StartTask(recorder.StopSelf());
  app.Step(0.1);
  app.Step(0.1);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"before"}));
}

TEST_F(TaskTest, DeactivatingTheOwnerStopsItsTasks) {
  int resumed = 0;
  recorder.StartTask(recorder.Forever(&resumed));
  // Switching off and on again within one frame must not revive the task: 4 x 0.6 s would
  // otherwise resume it.
  recorder.object().SetActive(false);
  recorder.object().SetActive(true);
  for (int i = 0; i < 4; ++i) app.Step(0.6);
  EXPECT_EQ(resumed, 0);
}

TEST_F(TaskTest, GameTimeWaitsFreezeAtTimeScaleZeroRealTimeWaitsGoOn) {
  // The recorder is passed as a parameter, not captured. The lambda object dies at the end of this
  // statement, so a capture would dangle once the task resumes, while parameters are kept in the
  // coroutine's own frame.
  recorder.StartTask([](Recorder& r) -> Task<> {
    co_await Seconds(1.0);
    r.log.push_back("game");
  }(recorder));
  recorder.StartTask([](Recorder& r) -> Task<> {
    co_await RealSeconds(1.0);
    r.log.push_back("real");
  }(recorder));
  app.clock().timeScale = 0;
  for (int i = 0; i < 30; ++i) app.Step(0.1);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"real"}));
  app.clock().timeScale = 1;
  // Ten additions of 0.1 in double fall just short of 1.0, so an eleventh step makes sure the wait
  // is over.
  for (int i = 0; i < 11; ++i) app.Step(0.1);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TaskTest, FixedStepsAccumulateGameTime) {
  double total = 0;
  int steps = 0;
  recorder.StartTask(recorder.FixedCounter(&total, &steps));
  app.Step(0.05);  // two steps, 0.01 carried
  EXPECT_EQ(steps, 2);
  app.Step(0.01);  // carried time completes the third
  EXPECT_EQ(steps, 3);
  app.clock().timeScale = 0.5;
  app.Step(0.08);  // 0.04 of game time
  EXPECT_EQ(steps, 5);
  EXPECT_NEAR(total, 5 * 0.02, 1e-9);
}

TEST_F(TaskTest, UntilIsTestedOncePerFrame) {
  int tests = 0;
  bool flag = false;
  recorder.StartTask([](Recorder& r, int& tests, bool& flag) -> Task<> {
    co_await Until([&] {
      ++tests;
      return flag;
    });
    r.log.push_back("done");
  }(recorder, tests, flag));
  // The first test happens inside StartTask, before a step. Two steps then bring the count to 3.
  EXPECT_EQ(tests, 1);
  app.Step(0.1);
  app.Step(0.1);
  EXPECT_EQ(tests, 3);
  flag = true;
  app.Step(0.1);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"done"}));
}

TEST_F(TaskTest, InvokeRepeatingFirstDelayPeriodAndCancel) {
  std::vector<double> fired;
  recorder.InvokeRepeating(
      "Tick", [&] { fired.push_back(app.clock().time); }, 1.0, 0.5);
  recorder.Invoke(
      "Once", [&] { fired.push_back(-1); }, 0.25);
  for (int i = 0; i < 20; ++i) app.Step(0.125);  // 2.5 s
  // One call from "Once" at 0.25 s, then "Tick" at 1.0, 1.5, 2.0 and 2.5 s. Steps of 0.125 are
  // exact in binary, so the due times fall on frame times.
  ASSERT_EQ(fired.size(), 5u);
  EXPECT_EQ(fired[0], -1);
  EXPECT_NEAR(fired[1], 1.0, 1e-9);
  EXPECT_NEAR(fired[2], 1.5, 1e-9);
  EXPECT_NEAR(fired[4], 2.5, 1e-9);
  EXPECT_TRUE(recorder.IsInvoking("Tick"));
  recorder.CancelInvoke("Tick");
  // Without a name the query covers all invokes. "Once" has already fired and no longer counts.
  EXPECT_FALSE(recorder.IsInvoking());
  for (int i = 0; i < 20; ++i) app.Step(0.125);
  EXPECT_EQ(fired.size(), 5u);
}

TEST_F(TaskTest, InvokesStandStillAtTimeScaleZero) {
  int fired = 0;
  recorder.InvokeRepeating(
      "Tick", [&] { ++fired; }, 0.5, 0.5);
  app.clock().timeScale = 0;
  for (int i = 0; i < 20; ++i) app.Step(0.1);
  EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace engine
