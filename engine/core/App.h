#pragma once
// The frame loop. One Step is one frame, in this order:
//   input events -> input hooks (the UI event system) -> HTTP poll -> fixed steps ->
//   Start/Update -> tasks and timers -> Animate -> LateUpdate -> pre-render hooks ->
//   render -> deferred destroys -> pending scene load.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scenes.h"
#include "engine/core/Services.h"
#include "engine/core/Transcript.h"

namespace engine {

class HttpClient;

class App {
 public:
  struct Options {
    std::filesystem::path dataDir;  // the persistent data folder (prefs, caches, uid file)
  };
  explicit App(Options options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Creates an object, a root when parent is null. Inside a scene build, its components
  // wake once the build is complete.
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // Marks the root of this object's tree to survive scene loads.
  void DontDestroyOnLoad(Object* object);
  std::vector<Object*> Roots() const;
  // "Root/child/grandchild": the first segment names a root object. Finds inactive ones too.
  Object* FindObject(std::string_view path) const;

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  const Input& input() const { return input_; }
  Scenes& scenes() { return scenes_; }
  Prefs& prefs() { return *prefs_; }
  HttpClient& http() { return *http_; }
  Services& services() { return services_; }
  Transcript& transcript() { return transcript_; }
  const std::filesystem::path& dataDir() const { return options_.dataDir; }

  void QueueInput(InputEvent event) { pendingInput_.push_back(std::move(event)); }
  void SetScreenSize(int width, int height);
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }

  enum class Hook { Input, PreRender };
  void AddHook(Hook hook, std::function<void(App&)> fn);

  // Runs one frame of dt real seconds.
  void Step(double dt);

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Tasks whose wait could end within the current frame without time passing (an HTTP
  // reply, a condition); harnesses step with time frozen while this is true.
  bool HasPendingWork() const;

 private:
  friend class Object;
  friend class Behaviour;
  friend Object* Instantiate(const Object&, Object*);
  friend void Destroy(Object*);

  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  void QueueAwake(Behaviour& behaviour);
  void Register(std::shared_ptr<TaskState> state) { tasks_.push_back(state); }
  void KeepUntilSuspended(std::shared_ptr<TaskState> state) {
    suspending_.push_back(std::move(state));
  }
  void Resume(TaskState& state);
  void RunFixedSteps();
  void RunUpdates();
  void RunTasks();
  void RunTimers();
  void RunAnimate();
  void RunLateUpdates();
  void RunDestroys();
  void RunSceneLoad();
  void ApplyInput();
  // Calls fn on the live behaviours that `keep` takes when the walk meets them, in tree order,
  // if they are still active and enabled when their turn comes.
  template <class Keep, class Fn>
  void ForEachLiveBehaviour(Keep keep, Fn fn);
  // For a step (a Behaviour step bit): leaves out the behaviours whose own step is empty.
  template <class Fn>
  void ForEachLiveBehaviourIn(unsigned char step, Fn fn);
  void DestroyNow(Object& object);
  void QueueDestroy(Object& object);

  struct Timer {
    LifetimeWatch owner;
    Behaviour* behaviour;
    std::string name;
    std::function<void()> fn;
    double next;
    double every;  // <= 0: once
    bool cancelled = false;
  };
  void AddTimer(Timer timer) { timers_.push_back(std::move(timer)); }
  // The owner's timers of that name; every one of its timers when no name is given.
  void CancelTimers(const Behaviour& owner, std::optional<std::string_view> name);
  bool HasTimer(const Behaviour& owner, std::optional<std::string_view> name) const;

  Options options_;
  Clock clock_;
  Input input_;
  Scenes scenes_;
  Services services_;
  Transcript transcript_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<HttpClient> http_;
  Renderer* renderer_ = nullptr;
  std::vector<std::unique_ptr<Object>> roots_;
  // Set when a behaviour that has not started goes live: only then does the next update step
  // look for behaviours to start.
  bool unstartedMayBeLive_ = true;
  std::vector<Ref<Behaviour>> spareLive_;  // ForEachLiveBehaviour's lists, kept between frames
  std::vector<Object*> spareStack_;
  std::vector<std::weak_ptr<TaskState>> tasks_;
  std::vector<std::shared_ptr<TaskState>> suspending_;
  std::vector<Timer> timers_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Behaviour>> awakeQueue_;
  std::vector<InputEvent> pendingInput_;
  std::vector<std::function<void(App&)>> inputHooks_, preRenderHooks_;
  int buildDepth_ = 0;
  bool quitRequested_ = false;
  int fixedStepsThisFrame_ = 0;
};

}  // namespace engine
