#pragma once
// The push-messaging service. Tokens and messages may arrive on any thread; the game takes
// them over on the main thread with TakeEvents() once per frame. The token is a credential
// of this installation: never logged.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/Completion.h"

namespace engine {

struct PushMessage {
  std::string from;
  std::map<std::string, std::string> data;
};

struct PushEvent {
  enum class Kind { Token, Message };
  Kind kind = Kind::Token;
  std::string token;    // Kind::Token
  PushMessage message;  // Kind::Message
};

class PushService {
 public:
  virtual ~PushService() = default;
  // Starts listening; tokens and messages are queued from now on.
  virtual void Connect() = 0;
  // Whether everything the service needs on this platform is available.
  virtual CompletionPtr<bool> CheckDependencies() = 0;

  std::vector<PushEvent> TakeEvents();

 protected:
  void Queue(PushEvent event);

 private:
  std::mutex mutex_;
  std::vector<PushEvent> events_;
};

// The desktop has no push channel: it hands out one stable installation token (kept in the
// data folder) when connected, and never delivers a message.
class DesktopPushService : public PushService {
 public:
  explicit DesktopPushService(const std::filesystem::path& dataFolder);
  void Connect() override;
  CompletionPtr<bool> CheckDependencies() override { return Finished(true); }

 private:
  std::filesystem::path tokenFile_;
};

// For tests: delivers what the test hands it, as the service would.
class FakePushService : public PushService {
 public:
  bool connected = false;
  bool dependenciesAvailable = true;
  void Connect() override { connected = true; }
  CompletionPtr<bool> CheckDependencies() override { return Finished(dependenciesAvailable); }
  void DeliverToken(std::string token);
  void DeliverMessage(PushMessage message);
};

}  // namespace engine
