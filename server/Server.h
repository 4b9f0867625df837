#pragma once

#include <memory>
#include <optional>
#include <string>

#include "server/Config.h"
#include "server/Journal.h"
#include "server/Overrides.h"
#include "server/Store.h"

namespace server {

class Metrics;
class Offerwall;

// The reference peer: game API under "/_API/velmora/", the asset tree under
// "/starwick/admin/velmora/" and the sister service under "/quenwick/", on one HTTP server
// running on its own thread. The journal and the overrides are for tests and for an
// embedding program; nothing reaches them over the network.
class Server {
 public:
  explicit Server(Config config);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Loads the content, opens the database and starts listening (port 0: any free port).
  // False on any failure, with Error() saying why. A server starts once; after Stop() a new
  // Server on the same database serves again.
  bool Start();
  void Stop();
  bool Running() const;
  const std::string& Error() const;

  int Port() const;
  std::string BaseUrl() const;       // "http://127.0.0.1:PORT"
  std::string ApiUrl() const;        // the game API base, ending in '/'
  std::string AssetUrl() const;      // the fallback asset base, ending in '/'
  std::string SisterUrl() const;     // the sister service base (the host), ending in '/'
  std::string OfferwallUrl() const;  // the offerwall service's API base, ending in '/'

  // The operators' console ("/admin/") and the metrics ("/metrics") on their own listener;
  // -1 and "" when the configuration runs none.
  int AdminPort() const;
  std::string AdminUrl() const;  // "http://HOST:PORT/admin/"
  Metrics& metrics();

  Journal& journal();
  // The player database; valid after a successful Start.
  Store& store();
  // The offerwall service; valid after a successful Start.
  Offerwall& offerwall();

  // Replies with status and body for path (full, or an endpoint name under the game API
  // base), for every request or only those whose decoded "mode" is mode.
  void SetOverride(const std::string& path, std::optional<std::string> mode, int status,
                   std::string body);
  void SetOverride(Override o);
  void ClearOverrides();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
