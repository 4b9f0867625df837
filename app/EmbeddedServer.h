#pragma once
// The reference server run inside the program on 127.0.0.1 (an ephemeral port), with its
// SQLite file in the player's data folder and the built sample content. It serves until the
// object goes.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"

namespace server {
class Server;
}

namespace velmora {

class EmbeddedServer {
 public:
  struct Bases {
    std::string api, asset, sister;
  };
  // An error saying why when the content is missing or the server cannot start.
  static engine::Result<std::unique_ptr<EmbeddedServer>> Start(
      const std::filesystem::path& contentDir, const std::filesystem::path& dataDir);
  ~EmbeddedServer();

  Bases bases() const;
  int port() const;
  server::Server& server() { return *server_; }

 private:
  explicit EmbeddedServer(std::unique_ptr<server::Server> server);
  std::unique_ptr<server::Server> server_;
};

// A loopback address where nothing answers: a port held bound but never listening, so every
// connection to it is refused at once. When the embedded server cannot start, the game is
// pointed here: its requests fail as network errors and the player sees the network popup.
class RefusingAddress {
 public:
  RefusingAddress();
  ~RefusingAddress();
  RefusingAddress(const RefusingAddress&) = delete;
  RefusingAddress& operator=(const RefusingAddress&) = delete;
  std::string root() const;  // "http://127.0.0.1:PORT/"

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Where the built sample content is: the configured folder if any, else the one this build
// made, else "content" next to or above the executable. Nullopt if none has content data.
std::optional<std::filesystem::path> FindContent(const std::filesystem::path& configured);

}  // namespace velmora
