#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace server {

struct Config {
  std::string contentDir;  // the built content root (data/, scripts/, asset/, free_img/)
  // The browser game that scripts/web built (build/web/play), served under /play/; empty: none.
  std::string playDir;
  // A SQLite file, or a "postgresql://" URL; the schema is created when missing.
  std::string dbPath;
  std::string host = "127.0.0.1";
  int port = 0;  // 0: a free port, see Server::Port()
  // What get_config.php reports as the asset server base (ending in '/'). Empty: the
  // content's settings.json, else this server's own asset base.
  std::string assetUrl;
  // The base clients reach this server at ("http://host:port"), for the URLs replies carry.
  // Empty: the listening address and port.
  std::string publicUrl;
  // The newest app version init.php reports. Empty: the content's settings.json.
  std::string update;
  // The offerwall service's own SQLite file; empty: beside dbPath ("<dbPath>.offerwall"), or
  // "velmora-offerwall.db" in the working folder when dbPath is a PostgreSQL URL.
  std::string offerwallDbPath;
  // The key the offerwall's postback to the game API carries; empty: a fresh random key
  // for this run (both services live in this process).
  std::string offerwallKey;
  // How long the offerwall waits for the game API's answer to a postback.
  std::chrono::milliseconds offerwallPostbackTimeout{10000};
  // A spend that no purchase claims within this time goes back to the player.
  std::chrono::seconds unclaimedSpendRefund{600};
  size_t journalCapacity = 0;  // 0 keeps every request
  // Bytes of served asset files kept in memory (see StaticFileCache); 0 reads every file from
  // disk when asked for.
  size_t staticCacheBytes = size_t{256} << 20;
  // How long a request may take to arrive, body included; a slower one is answered 408.
  std::chrono::milliseconds requestTimeLimit{10000};
  // The operators' console and the metrics, on a listener of their own: -1 runs neither, 0
  // takes any free port (see Server::AdminPort()).
  int adminPort = -1;
  std::string adminHost = "127.0.0.1";
  // Where the access log goes, one line per request (query values left out); none when empty.
  std::function<void(const std::string& line)> accessLog;
};

}  // namespace server
