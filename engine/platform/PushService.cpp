/*
 * Token and message events collect in one mutex-guarded list, which TakeEvents empties for its
 * caller. On Connect, the desktop service reads its token from a file, or makes a new one when
 * that yields none, and queues it. The fake service queues whatever it is handed.
 */
#include "engine/platform/PushService.h"

#include <random>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/LocalFiles.h"
#include "engine/core/Log.h"

namespace engine {

std::vector<PushEvent> PushService::TakeEvents() {
  std::lock_guard lock(mutex_);
  // Swapping in an empty list under the lock hands each event over once, in the order queued.
  return std::exchange(events_, {});
}

void PushService::Queue(PushEvent event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

DesktopPushService::DesktopPushService(const std::filesystem::path& dataFolder)
    : tokenFile_(dataFolder / "push_token") {}

void DesktopPushService::Connect() {
  std::string token;
  LocalFileRead read = ReadLocalFile(tokenFile_, kIdentityFileLimit);
  if (read.state == LocalFileRead::State::Read) {
    // Cuts at the newline written below; without one, find gives npos and the whole text is kept.
    // An empty first line leaves the token empty, so a new one is made.
    token = read.bytes.substr(0, read.bytes.find('\n'));
  } else if (read.state == LocalFileRead::State::Unusable) {
    const auto aside = SetAsideCorrupt(tokenFile_);
    Log::Warning(
        Cat("push token file unusable; kept aside as ",
            aside.empty() ? std::string("(could not be moved)") : aside.filename().string()));
  }
  // Older builds wrote it readable by all.
  if (!token.empty() && !RestrictToOwner(tokenFile_))
    Log::Warning("push token file stays readable by others");
  if (token.empty()) {
    std::random_device rd;
    std::ostringstream out;
    for (int i = 0; i < 6; ++i) out << std::hex << rd();
    token = "desktop-" + out.str();
    // Kept for the next start; without it the next start has a new token, nothing worse.
    if (auto kept = WriteFileAtomically(tokenFile_, token + '\n', kOwnerOnly); !kept)
      Log::Warning(Cat("push token not kept: ", kept.error()));
  }
  // Reached even if the write failed, so this run still gets a token.
  Queue({PushEvent::Kind::Token, token, {}});
}

void FakePushService::DeliverToken(std::string token) {
  Queue({PushEvent::Kind::Token, std::move(token), {}});
}

void FakePushService::DeliverMessage(PushMessage message) {
  Queue({PushEvent::Kind::Message, {}, std::move(message)});
}

}  // namespace engine
