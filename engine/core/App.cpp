/*
 * Drives a tree of objects owned through roots_, along with the behaviours, coroutine tasks,
 * timers, input and scene changes that run on it. Step moves the clock first and then calls the
 * Run methods in a fixed order, so what one sets off is picked up by a later one or by the next
 * frame. Callbacks may create, destroy or cancel things, so the walks over behaviours and tasks
 * first collect handles and check them again just before use. Queued destroys and scene loads wait
 * until the frame's behaviour steps are over.
 */
#include "engine/core/App.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

namespace engine {

// With no call the task does not suspend at all; await_resume then hands it the "no request"
// reply.
bool HttpAwaiter::await_ready() const {
  return !call || call->Done();
}

HttpResponse HttpAwaiter::await_resume() const {
  if (!call) return HttpResponse{true, "no request", 0, {}};
  return call->TakeResponse();  // the task is the one reader of its reply
}

// The prefs path is taken from options_, not from the parameter, which has been moved from by
// then. This relies on options_ being declared before prefs_.
App::App(Options options)
    : options_(std::move(options)),
      prefs_(std::make_unique<Prefs>(options_.dataDir / "prefs.json")),
      http_(std::make_unique<HttpClient>()) {}

// Prefs are saved last so that values written by destroy handlers still reach the file. The loop
// ends because DestroyNow detaches the root from roots_.
App::~App() {
  while (!roots_.empty()) DestroyNow(*roots_.back());
  suspending_.clear();
  prefs_->Save();
}

Object* App::CreateObject(std::string name, Object* parent) {
  auto object = std::make_unique<Object>(*this, std::move(name));
  // The tree owns the object; the raw pointer stays good when the owning vector grows, since only
  // the unique_ptr moves.
  Object* raw = object.get();
  raw->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(object));
  return raw;
}

// The mark goes on the root because RunSceneLoad looks at roots alone; the whole tree survives
// with it.
void App::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  while (object->parent_) object = object->parent_;
  object->survivesSceneLoad_ = true;
}

std::vector<Object*> App::Roots() const {
  std::vector<Object*> roots;
  for (auto& r : roots_) roots.push_back(r.get());
  return roots;
}

Object* App::FindObject(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (auto& root : roots_) {
    if (root->name() != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    // Roots may share a name, so a miss below one goes on to the next. For "HUD/bar/icon", every
    // root called "HUD" is asked for "bar/icon" until one has it.
    if (Object* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void App::SetScreenSize(int width, int height) {
  input_.screenWidth = width;
  input_.screenHeight = height;
}

void App::AddHook(Hook hook, std::function<void(App&)> fn) {
  (hook == Hook::Input ? inputHooks_ : preRenderHooks_).push_back(std::move(fn));
}

void App::QueueAwake(Behaviour& behaviour) {
  if (buildDepth_ > 0)
    awakeQueue_.emplace_back(&behaviour);
  else
    behaviour.Wake();
}

void App::EndBuild() {
  // Builds nest: at depth 2 the inner call drops to 1 and returns, and the outermost one wakes
  // what both queued.
  if (--buildDepth_ > 0) return;
  // Wakes in creation order; a behaviour woken here may create more objects.
  for (size_t i = 0; i < awakeQueue_.size(); ++i)
    if (Behaviour* b = awakeQueue_[i].get()) b->Wake();
  awakeQueue_.clear();
}

void App::QueueDestroy(Object& object) {
  destroyQueue_.emplace_back(&object);
}

// Destroys at once, without waiting for the end of the frame. The subtree is listed parents first,
// and destroyPending_ is set on an object before its components are told.
void App::DestroyNow(Object& object) {
  // Disable and destroy the whole subtree before any memory goes.
  std::vector<Object*> subtree{&object};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (auto& child : subtree[i]->children_) subtree.push_back(child.get());
  for (Object* o : subtree) {
    o->destroyPending_ = true;
    for (auto& c : o->components_) c->MarkDestroyed();
  }
  object.Detach();  // the returned owner goes out of scope here
}

// Two passes: the first lists matching behaviours, the second calls fn. Changes that fn makes to
// the tree therefore can't upset the walk, and a behaviour it creates is not visited until a later
// walk. An inactive object hides its whole subtree.
template <class Keep, class Fn>
void App::ForEachLiveBehaviour(Keep keep, Fn fn) {
  // The walk's lists are kept between frames; a step that runs another walk (none does today)
  // gets lists of its own.
  std::vector<Ref<Behaviour>> live = std::move(spareLive_);
  std::vector<Object*> stack = std::move(spareStack_);
  live.clear();
  stack.clear();
  // Pushed in reverse because the stack pops from the back: with roots A and B, and a child C of
  // A, the visits go A, C, B.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (!o->active_) continue;
    for (auto& c : o->components_)
      if (c->live_ && keep(*c)) live.emplace_back(c.get());
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  for (auto& ref : live)
    if (Behaviour* b = ref.get(); b && b->IsActiveAndEnabled()) fn(*b);
  // Emptied before being put back, so that only the capacity is kept and no handles linger between
  // frames.
  live.clear();
  spareLive_ = std::move(live);
  spareStack_ = std::move(stack);
}

template <class Fn>
void App::ForEachLiveBehaviourIn(unsigned char step, Fn fn) {
  ForEachLiveBehaviour([step](const Behaviour& b) { return !(b.emptySteps_ & step); }, fn);
}

void App::Step(double dt) {
  if (dt < 0) dt = 0;
  clock_.frameCount++;
  clock_.unscaledDeltaTime = dt;
  // Game time is scaled, real time is not: a dt of 0.02 at timeScale 0.5 adds 0.01 to time and
  // 0.02 to realTime.
  clock_.deltaTime = dt * clock_.timeScale;
  clock_.realTime += dt;
  clock_.time += clock_.deltaTime;

  ApplyInput();
  for (auto& hook : inputHooks_) hook(*this);
  // Polled ahead of RunTasks so that a reply completed here can resume its task in the same frame.
  http_->Poll();
  RunFixedSteps();
  RunUpdates();
  RunTasks();
  RunTimers();
  RunAnimate();
  RunLateUpdates();
  for (auto& hook : preRenderHooks_) hook(*this);
  if (renderer_) renderer_->Render(*this);
  RunDestroys();
  RunSceneLoad();
}

// Down, up, text, keys and wheel last one frame and are reset here; the held states carry over
// until a release event arrives.
void App::ApplyInput() {
  input_.pointerDown = input_.pointerUp = false;
  input_.backDown = input_.backUp = false;
  input_.text.clear();
  input_.keys.clear();
  input_.wheel = 0;
  auto events = std::move(pendingInput_);
  pendingInput_.clear();
  for (auto& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::PointerMove:
        input_.pointer = e.position;
        break;
      case InputEvent::Kind::PointerPress:
        input_.pointer = e.position;
        input_.pointerDown = input_.pointerHeld = true;
        break;
      case InputEvent::Kind::PointerRelease:
        input_.pointer = e.position;
        input_.pointerUp = true;
        input_.pointerHeld = false;
        break;
      case InputEvent::Kind::BackPress:
        input_.backDown = input_.backHeld = true;
        break;
      case InputEvent::Kind::BackRelease:
        input_.backUp = true;
        input_.backHeld = false;
        break;
      case InputEvent::Kind::Text:
        input_.text += e.text;
        break;
      case InputEvent::Kind::Key:
        input_.keys.push_back(e.key);
        // A repeated press is reported in keys again but is listed in held once.
        if (!input_.Held(e.key)) input_.held.push_back(e.key);
        break;
      case InputEvent::Kind::KeyRelease:
        std::erase(input_.held, e.key);
        break;
      case InputEvent::Kind::Wheel:
        input_.wheel += e.position.y;
        break;
    }
  }
  input_.touches.clear();
  // pointerUp is tested too, because pointerHeld is already false on the release frame and the
  // Ended touch would otherwise be missing.
  if (input_.pointerDown || input_.pointerHeld || input_.pointerUp) {
    Touch touch;
    touch.position = input_.pointer;
    touch.phase = input_.pointerDown ? Touch::Phase::Began
                  : input_.pointerUp ? Touch::Phase::Ended
                                     : Touch::Phase::Moved;
    input_.touches.push_back(touch);
  }
}

// Continues a task until its next suspension or its end. The old wait is cleared before the
// coroutine runs, since the coroutine may set a new one while it does; clearing afterwards would
// wipe that out.
void App::Resume(TaskState& state) {
  if (state.cancelled || state.running || state.Finished()) return;
  // The coroutine that suspended last is the one to continue, which may be nested inside the root;
  // the root itself is resumed when none is recorded.
  auto handle = state.waiting ? state.waiting : state.root;
  state.waiting = {};
  state.wait = TaskState::Wait::None;
  state.condition = nullptr;
  state.call.reset();
  state.running = true;
  handle.resume();
  state.running = false;
  if (state.root.done()) {
    if (state.rootError && *state.rootError) {
      try {
        std::rethrow_exception(*state.rootError);
      } catch (const std::exception& e) {
        Log::Error(Cat("a task ended by an exception: ", e.what()));
      } catch (...) {
        Log::Error("a task ended by an unknown exception");
      }
    }
    state.root.destroy();
    state.root = {};
  }
  // Comes last, as it may drop an owner of this very state; nothing may touch state after it.
  std::erase_if(suspending_, [](const auto& s) { return !s->running; });
}

void App::RunFixedSteps() {
  fixedStepsThisFrame_ = 0;
  // Catches up with game time in whole steps and leaves the rest for later frames. If the step
  // were 0.02, fixedTime 0.02 and time 0.07, two steps would run and 0.01 would remain. The 1e-9
  // absorbs rounding error in the sums.
  while (clock_.fixedTime + Clock::kFixedDeltaTime <= clock_.time + 1e-9) {
    clock_.fixedTime += Clock::kFixedDeltaTime;
    ++fixedStepsThisFrame_;
    // Collected anew for each step, so a task that waits for a fixed step again is resumed by the
    // next one in the same frame.
    std::vector<std::shared_ptr<TaskState>> due;
    for (auto& weak : tasks_)
      if (auto s = weak.lock(); s && s->wait == TaskState::Wait::FixedStep) due.push_back(s);
    for (auto& s : due) Resume(*s);
  }
}

void App::RunUpdates() {
  std::vector<Ref<Behaviour>> fresh;
  if (unstartedMayBeLive_) {
    unstartedMayBeLive_ = false;  // what goes live from here on starts on the next frame
    ForEachLiveBehaviour([](const Behaviour& b) { return !b.started_; },
                         [&](Behaviour& b) {
                           if (!b.started_) fresh.emplace_back(&b);
                         });
  }
  // Every Start in the list runs before the first Update. A Start may disable or destroy a later
  // entry, hence the second check.
  for (auto& ref : fresh)
    if (Behaviour* b = ref.get(); b && !b->started_ && b->IsActiveAndEnabled()) {
      b->started_ = true;
      b->Start();
    }
  ForEachLiveBehaviourIn(Behaviour::kUpdateStep, [](Behaviour& b) {
    // Skips behaviours that went live after the list of fresh ones was taken; their Start has not
    // run yet.
    if (b.started_) b.Update();
  });
}

void App::RunTasks() {
  std::erase_if(tasks_, [](const auto& w) { return w.expired(); });
  std::vector<std::shared_ptr<TaskState>> due;
  for (auto& weak : tasks_) {
    auto s = weak.lock();
    if (!s || s->running || s->cancelled || s->Finished()) continue;
    if (s->wait == TaskState::Wait::None || s->wait == TaskState::Wait::FixedStep) continue;
    // A wait recorded in frame 7 is looked at from frame 8 on, even if its condition already
    // holds.
    if (clock_.frameCount <= s->sinceFrame) continue;
    bool ready = false;
    switch (s->wait) {
      case TaskState::Wait::Frame:
        ready = true;
        break;
      case TaskState::Wait::GameTime:
        ready = clock_.time >= s->until - 1e-9;
        break;
      case TaskState::Wait::RealTime:
        ready = clock_.realTime >= s->until - 1e-9;
        break;
      case TaskState::Wait::Http:
        ready = !s->call || s->call->Done();
        break;
      case TaskState::Wait::Until:
        ready = !s->condition || s->condition();
        break;
      case TaskState::Wait::None:
      case TaskState::Wait::FixedStep:
        break;  // skipped above: nothing to wait for, or resumed by the fixed step
    }
    if (ready) due.push_back(s);
  }
  // Resumed after the walk because a task may register others and so grow tasks_. One cancelled by
  // an earlier task in the list is turned away by Resume.
  for (auto& s : due) Resume(*s);
}

void App::RunTimers() {
  // The size is read again on every turn, so a timer added by a callback runs in this same pass if
  // already due.
  for (size_t i = 0; i < timers_.size(); ++i) {
    Timer& t = timers_[i];
    if (t.cancelled || t.owner.expired() || t.next > clock_.time + 1e-9) continue;
    auto fn = t.fn;  // the call may add timers, which moves the vector
    // Repeats count from the due time, not from now, and fire once per pass: with next 1.0, every
    // 0.1 and time 1.35, it fires once and next becomes 1.1. All changes to t come before fn(),
    // which may leave the reference dangling.
    if (t.every > 0)
      t.next += t.every;
    else
      t.cancelled = true;
    fn();
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled || t.owner.expired(); });
}

// Only flags the timers, since a callback may call this while RunTimers is walking them; that pass
// erases them at its end. The owner check matters because a new behaviour may reuse a dead one's
// address.
void App::CancelTimers(const Behaviour& owner, std::optional<std::string_view> name) {
  for (auto& t : timers_)
    if (t.behaviour == &owner && !t.owner.expired() && (!name || t.name == *name))
      t.cancelled = true;
}

bool App::HasTimer(const Behaviour& owner, std::optional<std::string_view> name) const {
  for (auto& t : timers_)
    if (t.behaviour == &owner && !t.cancelled && !t.owner.expired() && (!name || t.name == *name))
      return true;
  return false;
}

void App::RunAnimate() {
  // Unlike Update and LateUpdate, this does not ask for started_, so a behaviour that went live
  // during this frame may animate before its Start.
  ForEachLiveBehaviourIn(Behaviour::kAnimateStep, [](Behaviour& b) { b.Animate(); });
}

void App::RunLateUpdates() {
  ForEachLiveBehaviourIn(Behaviour::kLateUpdateStep, [](Behaviour& b) {
    if (b.started_) b.LateUpdate();
  });
}

void App::RunDestroys() {
  // A destroy may queue more destroys (OnDestroy handlers); run until none are left.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    // An object queued twice, or already gone along with its parent, gives null here and is
    // skipped.
    for (auto& ref : queue)
      if (Object* o = ref.get()) DestroyNow(*o);
  }
}

void App::RunSceneLoad() {
  if (!scenes_.pending_) return;
  std::string name = *scenes_.pending_;
  // Cleared before anything runs, so a scene requested by a destroy handler or the builder stays
  // pending for the next frame.
  scenes_.pending_.reset();
  auto it = scenes_.builders_.find(name);
  // An unknown name leaves the current scene untouched, because nothing has been destroyed yet.
  if (it == scenes_.builders_.end()) {
    Log::Error(Cat("scene not found: ", name));
    return;
  }
  std::vector<Ref<Object>> doomed;
  for (auto& root : roots_)
    if (!root->survivesSceneLoad_) doomed.emplace_back(root.get());
  for (auto& ref : doomed)
    if (Object* o = ref.get()) DestroyNow(*o);
  scenes_.current_ = name;
  ++scenes_.loads_;
  // The builder runs inside a build so that its behaviours wake with the whole scene in place;
  // onSceneLoaded fires after they have woken.
  BeginBuild();
  it->second(*this);
  EndBuild();
  transcript_.Write("scene", name);
  Log::Info(Cat("scene ", name));  // also when no transcript is printed (offscreen, windowed)
  scenes_.onSceneLoaded.Invoke(name);
}

// Requests in flight count even if no task awaits them. Tasks waiting for time or a frame do not.
bool App::HasPendingWork() const {
  if (http_->InFlight() > 0) return true;
  for (auto& weak : tasks_) {
    auto s = weak.lock();
    if (!s || s->cancelled || s->Finished()) continue;
    if (s->wait == TaskState::Wait::Http && s->call && s->call->Done()) return true;
  }
  return scenes_.pending_.has_value() || !destroyQueue_.empty();
}

}  // namespace engine
