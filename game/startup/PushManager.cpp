/*
 * Connects to the push service at start and asks it for new events each frame. A token event
 * starts a request that hands the token to the game server under the current uid; any other event
 * is handled as a message and only logged. Without a network or a push service at Start, service_
 * stays null and Update does nothing.
 */
#include "game/startup/PushManager.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/PushService.h"
#include "game/common/Platform.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"

namespace game {

using engine::Cat;
using engine::Log;

void PushManager::Start() {
  if (!IsInternetReachable(app())) return;  // not again in this run
  service_ = app().services().Get<engine::PushService>();
  if (!service_) return;
  service_->Connect();
  // Events are taken whatever this check says; its result is only logged.
  StartTask(CheckDependencies());
}

engine::Task<> PushManager::CheckDependencies() {
  auto check = service_->CheckDependencies();
  // A named awaiter: GCC 12 destroys the captures of a co_await temporary twice.
  engine::Until checked([check] { return check->Done(); });
  co_await checked;
  Log::Info(check->Result() ? "push: dependencies available" : "push: dependencies missing");
}

void PushManager::Update() {
  if (!service_) return;
  for (auto& event : service_->TakeEvents()) {
    if (event.kind == engine::PushEvent::Kind::Token) {
      // The token moves into the coroutine's own parameter, so it survives the end of this loop
      // while the request is prepared and awaited.
      StartTask(UpdatePushToken(std::move(event.token)));
      continue;
    }
    std::string keys;
    // Joins the keys alone, so data with the keys a and b logs as "a, b" and the values stay out
    // of the log.
    for (const auto& [key, value] : event.message.data) keys += (keys.empty() ? "" : ", ") + key;
    Log::Info(Cat("push message from ", event.message.from,
                  keys.empty() ? std::string() : " with " + keys));
  }
}

engine::Task<> PushManager::UpdatePushToken(std::string token) {
  // Nothing is done with the reply; a failure is neither logged nor retried.
  auto call = app().http().Get(ApiUrl("getuser.php"),
                               {{"mode", "setToken"},
                                {"service", ServerTool::service},
                                {"uid", ServerTool::GetUID()},
                                {"token", std::move(token)}},
                               RequestOptions());
  (void)co_await call;
}

}  // namespace game
