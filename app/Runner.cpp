#include "app/Runner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <iostream>
#include <optional>
#include <thread>

#include "app/AppConfig.h"
#include "app/AudioOpenedAside.h"
#include "app/Autoplay.h"
#include "app/ContactSheet.h"
#include "app/EmbeddedServer.h"
#include "app/GameSetup.h"
#include "app/WindowChoice.h"
#include "app/XdgDirs.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/media/NullAudioDevice.h"
#include "engine/net/HttpClient.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/SdlClipboard.h"
#include "engine/render/SdlDisplay.h"
#include "engine/render/SdlInput.h"
#include "engine/render/SdlRenderer.h"

#ifndef VELMORA_W_BUNDLE
#define VELMORA_W_BUNDLE ""
#endif

namespace velmora {

namespace fs = std::filesystem;
using engine::Cat;
using engine::Log;

namespace {
constexpr double kNetworkWaitSeconds = 30;    // wall-clock seconds a frozen frame waits for replies
constexpr double kScriptedRunSeconds = 1800;  // game seconds a scripted run takes at most
constexpr int kNetworkPollMilliseconds = 20;  // a frozen frame looks at the clock this often
}  // namespace

void StepScriptedFrame(engine::App& app, const std::function<bool()>& done) {
  app.Step(kScriptedFrame);
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<int>(kNetworkWaitSeconds * 1000));
  while (app.HasPendingWork() && !done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      Log::Warning("the network did not answer in time; going on");
      break;
    }
    // One request: woken by its reply (a loopback reply takes well under a millisecond).
    // Several: a millisecond's sleep, so that replies arriving close together are handled in
    // one frame in the order they were asked for, as a window's frame handles them; waking at
    // the first reply would handle it alone and could change the order the player sees.
    if (app.http().InFlight() == 1)
      app.http().Wait(kNetworkPollMilliseconds);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    app.Step(0);
  }
}

namespace {
constexpr double kFrame = kScriptedFrame;

std::atomic<bool> gStopSignal{false};

void OnSignal(int) {
  gStopSignal = true;
}

enum class RunEnd { Finished, Quit, TimeLimit, Signal };

// Steps frames of 1/60 s as fast as the network allows: while a request is in flight, time
// stands still (as in the test harness), so a run's game time does not depend on the machine.
RunEnd RunScripted(engine::App& app, Autoplay* autoplay, int maxFrames, double maxSeconds,
                   const std::function<bool()>& done) {
  for (int frame = 0; maxFrames <= 0 || frame < maxFrames; ++frame) {
    if (gStopSignal) return RunEnd::Signal;
    if (app.QuitRequested()) return RunEnd::Quit;
    if (done()) return RunEnd::Finished;
    if (app.clock().time >= maxSeconds) return RunEnd::TimeLimit;
    if (autoplay) autoplay->BeforeFrame(app);
    StepScriptedFrame(app, done);
  }
  return RunEnd::Finished;
}

// Real-time frames for a headless run without scripted input.
RunEnd RunRealTime(engine::App& app, double maxSeconds, const std::function<bool()>& done) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now(), next = last;
  while (true) {
    if (gStopSignal) return RunEnd::Signal;
    if (app.QuitRequested()) return RunEnd::Quit;
    if (done()) return RunEnd::Finished;
    if (app.clock().time >= maxSeconds) return RunEnd::TimeLimit;
    auto now = Clock::now();
    app.Step(std::min(0.1, std::chrono::duration<double>(now - last).count()));
    last = now;
    next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
    if (next < Clock::now()) next = Clock::now();
    std::this_thread::sleep_until(next);
  }
}

fs::path BuiltInPuppetFile(const AppConfig& config) {
  std::error_code ec;
  if (auto content = FindContent(config.contentDir); content && fs::exists(*content / "app/w", ec))
    return *content / "app/w";
  if (fs::path built = VELMORA_W_BUNDLE; !built.empty() && fs::exists(built, ec)) return built;
  return {};
}

// The data folder holds the player's uid and sign-in session: only its owner may look into it.
// A folder made here is made so, and so is the default folder when an older build left it
// open; a folder named in the settings that already exists keeps its mode (its private files
// are still the owner's alone).
bool MakePrivateDataFolder(const fs::path& folder, bool isDefault) {
  std::error_code ec;
  const bool existed = fs::exists(folder, ec);
  fs::create_directories(folder, ec);
  if (ec) return false;
  if (!existed || isDefault) {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) Log::Warning(Cat("the data folder stays open to others: ", ec.message()));
  }
  return true;
}

// Settles where the game's servers are: the embedded server once it is up (or, when it did not
// start, an address that refuses every connection), else the configured ones.
void UseServer(AppConfig& config,
               std::future<engine::Result<std::unique_ptr<EmbeddedServer>>>& serverStart,
               const std::optional<fs::path>& content, std::unique_ptr<EmbeddedServer>& embedded,
               std::optional<RefusingAddress>& refusing, std::ostream& err) {
  if (serverStart.valid()) {
    auto started = serverStart.get();
    if (started) {
      embedded = std::move(*started);
      auto bases = embedded->bases();
      config.apiBase = bases.api;
      if (config.assetBase.empty()) config.assetBase = bases.asset;
      if (config.sisterBase.empty()) config.sisterBase = bases.sister;
      Log::Info(Cat("embedded server on 127.0.0.1:", embedded->port(), " with content ",
                    content->string()));
    } else {
      // The game still starts and shows the network popup; its requests fail at once.
      err << "velmora: the embedded server did not start: " << started.error() << "\n";
      refusing.emplace();
      config.apiBase = refusing->root() + "_API/velmora/";
    }
  }
  if (!embedded) {
    std::string root = ServerRootOf(config.apiBase);
    if (config.assetBase.empty()) config.assetBase = root + "starwick/admin/velmora/";
    if (config.sisterBase.empty()) config.sisterBase = root;
  }
  Log::Info(Cat("game API ", config.apiBase, ", assets ", config.assetBase, ", sister ",
                config.sisterBase));
}

// What the scripted play met on its way: the screens it had to leave as stuck, a screen it
// could not leave, a time limit that came first. The exit code: 5 when the play could not go
// on, or under --autoplay-strict for any of these; else 0.
int ReportPlay(const Autoplay& autoplay, bool strict, RunEnd end, double maxSeconds,
               bool reachedExitScene, std::ostream& err) {
  bool failed = false;
  if (const auto& stuck = autoplay.stuckScreens(); !stuck.empty()) {
    err << "velmora: autoplay left " << stuck.size() << " stuck screen"
        << (stuck.size() == 1 ? "" : "s") << ":";
    for (const auto& scene : stuck) err << " " << scene;
    err << "\n";
    failed = strict;
  }
  if (autoplay.stuckForGood()) {
    err << "velmora: autoplay gave up: " << autoplay.stuckScreens().back()
        << " could not be left\n";
    return 5;
  }
  if (end == RunEnd::TimeLimit && !autoplay.finished() && !reachedExitScene) {
    err << "velmora: autoplay did not finish within " << maxSeconds << " game seconds\n";
    failed = failed || strict;
  }
  return failed ? 5 : 0;
}

}  // namespace

int RunVelmora(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const Environment& env) {
  ConfigResult loaded = LoadConfig(args, env);
  if (!loaded.error.empty()) {
    err << "velmora: " << loaded.error << "\nTry velmora --help.\n";
    return 2;
  }
  AppConfig config = loaded.config;
  if (config.help) {
    out << UsageText();
    return 0;
  }

  std::error_code ec;
  Log::SetStderr(true);
  fs::create_directories(config.logFile.parent_path(), ec);
  if (!Log::SetFile(config.logFile))
    Log::Warning(Cat("cannot write the log file ", config.logFile.string()));
  for (const auto& note : loaded.notes) Log::Info(note);
  if (!MakePrivateDataFolder(config.dataDir, config.dataDir == FindXdgDirs(env).data)) {
    err << "velmora: cannot make the data folder " << config.dataDir.string() << "\n";
    return 1;
  }
  Log::Info(Cat("data folder ", config.dataDir.string()));

  // The embedded server opens its database on a thread of its own while the window, the
  // renderer and the fonts are made here: neither needs the other before the game is set up.
  std::optional<fs::path> content;
  std::future<engine::Result<std::unique_ptr<EmbeddedServer>>> serverStart;
  if (config.apiBase.empty()) {
    content = FindContent(config.contentDir);
    if (!content) {
      err << "velmora: no game API base is configured and no built sample content was found "
             "for the embedded server; build the project (scripts/play does) or pass --content "
             "DIR or --api-base URL\n";
      return 1;
    }
    serverStart = std::async(std::launch::async, EmbeddedServer::Start, *content, config.dataDir);
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  gStopSignal = false;

  const bool sheet = !config.contactSheet.empty();
  const bool offscreen = !config.screenshot.empty() || sheet;
  const bool windowed = !config.headless && !offscreen;
  std::unique_ptr<engine::SdlRenderer> renderer;
  if (!config.headless) {
    engine::SdlRenderer::Options options;
    options.offscreen = offscreen;
    options.width = offscreen ? 0 : config.windowWidth;
    options.height = offscreen ? 0 : config.windowHeight;
    renderer = engine::SdlRenderer::Create(options);
    if (!renderer) {
      err << (offscreen ? "velmora: no offscreen surface could be made\n"
                        : "velmora: no window can be shown here (no display): run it under Xvfb "
                          "with xvfb-run -a scripts/play, or without a window with --headless\n");
      return 1;
    }
  }
  std::shared_ptr<engine::AudioDevice> audio;
  if (windowed)
    audio = std::make_shared<AudioOpenedAside>();
  else
    audio = std::make_shared<engine::NullAudioDevice>();

  std::unique_ptr<EmbeddedServer> embedded;
  std::optional<RefusingAddress> refusing;
  int code = 0;
  {
    engine::App app(engine::App::Options{config.dataDir});
    if (config.headless) {
      app.transcript().SetPrinter([&out](const std::string& line) { out << line << std::endl; });
    }
    bool reachedExitScene = false;
    if (!config.exitOnScene.empty()) {
      app.scenes().onSceneLoaded.AddListener([&](const std::string& name) {
        if (name == config.exitOnScene) reachedExitScene = true;
      });
    }
    std::optional<Autoplay> autoplay;
    auto done = [&] {
      return reachedExitScene ||
             (autoplay && (autoplay->finished() || autoplay->gaveUp() || autoplay->stuckForGood()));
    };
    // The contact sheet draws only the frames it keeps.
    if (renderer && !sheet) app.SetRenderer(renderer.get());

    GameSetup setup;
    setup.builtInPuppet = BuiltInPuppetFile(config);
    InstallBuiltInResources(app, setup);

    // Everything from here on needs to know where the game's server is.
    UseServer(config, serverStart, content, embedded, refusing, err);
    setup.apiBase = config.apiBase;
    setup.assetBase = config.assetBase;
    setup.sisterBase = config.sisterBase;
    setup.faqLink = config.faqLink;
    setup.lang = config.lang;
    setup.openLinksInBrowser = windowed;
    setup.audio = audio;
    setup.networkUp = !refusing.has_value();
    if (windowed) setup.clipboard = engine::SetSdlClipboardText;
    std::shared_ptr<engine::Display> display;
    if (windowed) {
      display = std::make_shared<engine::SdlDisplay>(renderer->window());
      if (config.fullScreen) display->SetFullScreen(true);
    } else {
      display = std::make_shared<engine::HeadlessDisplay>(config.fullScreen);
    }
    setup.display = display;
    InstallServicesAndScenes(app, setup);

    // A run started in a language keeps it when the settings round picks one.
    if (config.autoplay) autoplay.emplace(config.answers, config.lang.empty() ? "en" : config.lang);
    double maxSeconds = config.maxSeconds > 0            ? config.maxSeconds
                        : (config.autoplay || offscreen) ? kScriptedRunSeconds
                                                         : 1e300;
    RunEnd end = RunEnd::Finished;
    if (sheet) {
      ContactSheet contact(config.contactSheet, out);
      if (!contact.Run(app, *autoplay, *renderer, maxSeconds)) {
        err << "velmora: could not write the contact sheet into " << config.contactSheet.string()
            << "\n";
        code = 1;
      } else if (contact.faults() > 0 || contact.missed() > 0) {
        if (contact.faults() > 0)
          err << "velmora: " << contact.faults()
              << " texts leave their box, meet another or break a word\n";
        if (contact.missed() > 0)
          err << "velmora: the contact sheet's tour missed " << contact.missed()
              << " of its visits\n";
        code = 6;
      }
    } else if (offscreen) {
      end = RunScripted(app, autoplay ? &*autoplay : nullptr, config.frames, maxSeconds, done);
      if (!renderer->SaveScreenshot(app, config.screenshot)) {
        err << "velmora: could not write " << config.screenshot.string() << "\n";
        code = 1;
      }
    } else if (config.headless) {
      end = autoplay ? RunScripted(app, &*autoplay, 0, maxSeconds, done)
                     : RunRealTime(app, maxSeconds, done);
    } else {
      engine::SdlInput input;
      engine::FrameLoopOptions loop;
      loop.stop = [&] { return gStopSignal || done() || app.clock().time >= maxSeconds; };
      if (autoplay) loop.beforeStep = [&] { autoplay->BeforeFrame(app); };
      engine::RunFrameLoop(app, *renderer, input, loop);
      end = done() ? RunEnd::Finished : RunEnd::Quit;
    }
    // The log's lines go out on a thread of their own: what the run says last comes after them.
    Log::Flush();
    if (autoplay && autoplay->finished() && !autoplay->gaveUp())
      err << "velmora: autoplay finished: " << autoplay->lobby().end() << "\n";
    if (autoplay && autoplay->gaveUpOnErrors()) {
      err << "velmora: autoplay gave up: an error popup came " << kMaxRetries + 1
          << " times in a row and the game got no further\n";
      code = 4;
    } else if (autoplay && autoplay->gaveUp()) {
      err << "velmora: autoplay gave up: the retry button was pressed " << kMaxRetries
          << " times in a row and the game got no further\n";
      code = 4;
    } else if (!config.exitOnScene.empty() && !reachedExitScene && code == 0) {
      Log::Warning(Cat("the scene ", config.exitOnScene, " did not open"));
      code = 3;
    }
    if (autoplay && code == 0)
      code = ReportPlay(*autoplay, config.autoplayStrict, end, maxSeconds, reachedExitScene, err);
    if (end == RunEnd::TimeLimit) Log::Info("the run reached its time limit");
    if (windowed) {
      // The window as the player left it opens the next time.
      engine::WindowSize size = display->windowedSize();
      if (size.width != config.windowWidth || size.height != config.windowHeight ||
          display->fullScreen() != config.fullScreen) {
        auto kept = KeepWindowChoice(config.configFile, size, display->fullScreen());
        if (!kept.ok()) Log::Warning(Cat("the window size was not kept: ", kept.error()));
      }
    }
    app.prefs().Save();
  }
  // The sound output first: its opening thread may still be starting SDL's audio, which must
  // be done before SDL's video and events stop.
  audio.reset();
  renderer.reset();
  embedded.reset();
  Log::Info("bye");
  Log::SetFile({});
  return code;
}

}  // namespace velmora
