#include "engine/platform/PushService.h"

#include <fstream>
#include <random>
#include <sstream>

namespace engine {

std::vector<PushEvent> PushService::TakeEvents() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

void PushService::Queue(PushEvent event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

DesktopPushService::DesktopPushService(std::filesystem::path dataFolder)
    : tokenFile_(std::move(dataFolder) / "push_token") {}

void DesktopPushService::Connect() {
  std::string token;
  if (std::ifstream in(tokenFile_); in) std::getline(in, token);
  if (token.empty()) {
    std::random_device rd;
    std::ostringstream out;
    for (int i = 0; i < 6; ++i) out << std::hex << rd();
    token = "desktop-" + out.str();
    std::error_code ec;
    std::filesystem::create_directories(tokenFile_.parent_path(), ec);
    std::ofstream(tokenFile_) << token << '\n';
  }
  Queue({PushEvent::Kind::Token, token, {}});
}

void FakePushService::DeliverToken(std::string token) {
  Queue({PushEvent::Kind::Token, std::move(token), {}});
}

void FakePushService::DeliverMessage(PushMessage message) {
  Queue({PushEvent::Kind::Message, {}, std::move(message)});
}

}  // namespace engine
