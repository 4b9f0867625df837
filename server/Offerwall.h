#pragma once
// The offerwall service the reference server hosts beside the game API, under
// "/offerwall/api/": the offer list, completing an offer (what an advertiser reports once a
// user has done it), a user's points and their withdrawal. Points are the service's own, kept
// in a database of its own; a withdrawal turns them into coins on the game server through the
// game's postback endpoint, called over HTTP with a shared key, so no client ever grants coins.
//
//   GET  offers?app=velmora&user=U           {"offers":[{"id","title","points","done"}]}
//   POST complete     app, user, offer        "ok" | "fail" (once per user and offer)
//   GET  points?app=velmora&user=U           {"points":N}
//   POST withdraw     app, user, points, description
//                                             {"points":N} once the game server granted N coins
//
// A withdrawal whose postback got no answer stays pending (its points neither spendable nor
// given back) and is posted again, with the same txid, at the user's next points query or
// withdrawal; its points come back only when the game server answers "fail".
//   GET  publish?app=velmora                 {"state":"published"}
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "server/Api.h"

namespace server {

class Database;

class Offerwall {
 public:
  struct Options {
    std::string dbPath;       // the service's own SQLite file
    std::string postbackUrl;  // the game API's "offerwall_postback.php", absolute http URL
    std::string key;          // shared with the game API
    std::chrono::milliseconds postbackTimeout{10000};
  };

  static engine::Result<std::unique_ptr<Offerwall>> Open(Options options);
  ~Offerwall();

  // endpoint: the path under "/offerwall/api/".
  Reply Handle(const ContentData& content, const std::string& endpoint, const std::string& method,
               const Params& p);

  // A user's points (0 for a user the service has not seen); nothing on a storage error.
  std::optional<long long> Points(const std::string& user);
  struct Withdrawal {
    long long points = 0;
    std::string description, state, at;
  };
  // A user's withdrawals, newest first; throws StorageError.
  std::vector<Withdrawal> Withdrawals(const std::string& user);
  // Adds (or, negative, takes) points directly, as the service's own adjustments do.
  bool AdjustPoints(const std::string& user, long long delta);

 private:
  Offerwall(Options options, std::unique_ptr<Database> db);
  Reply Complete(const ContentData& content, const std::string& user, const std::string& offer);
  Reply Withdraw(const std::string& user, long long points, const std::string& description);
  // What the game server answered a postback: granted, refused (nothing granted), or nothing
  // that tells (no reply in time, a server failure).
  enum class PostbackAnswer { Granted, Refused, None };
  PostbackAnswer Postback(const std::string& user, long long points, long long withdrawal);
  // Posts one withdrawal and records the answer; None leaves it pending.
  PostbackAnswer Settle(const std::string& user, long long points, long long withdrawal);
  void SettlePending(const std::string& user);

  Options options_;
  std::unique_ptr<Database> db_;
};

// The game API's side of a withdrawal: grants the points as coins when the key matches.
Reply HandleOfferwallPostback(const Context& ctx, const Params& p);

}  // namespace server
