#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace server {

struct Config {
  std::string contentDir;  // the built content root (data/, scripts/, asset/, free_img/)
  std::string dbPath;      // SQLite file; created with the schema when missing
  std::string host = "127.0.0.1";
  int port = 0;  // 0: a free port, see Server::Port()
  // What get_config.php reports as the asset server base (ending in '/'). Empty: the
  // content's settings.json, else this server's own asset base.
  std::string assetUrl;
  // The newest app version init.php reports. Empty: the content's settings.json.
  std::string update;
  size_t journalCapacity = 0;  // 0 keeps every request
  // How long a request may take to arrive, body included; a slower one is answered 408.
  std::chrono::milliseconds requestTimeLimit{10000};
  // Where the access log goes, one line per request (query values left out); none when empty.
  std::function<void(const std::string& line)> accessLog;
};

}  // namespace server
