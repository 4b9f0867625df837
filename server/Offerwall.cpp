#include "server/Offerwall.h"

#include <httplib.h>

#include "server/Database.h"
#include "server/Paths.h"
#include "server/Validate.h"

namespace server {

using nlohmann::json;
using Kind = Transaction::Kind;

namespace {

constexpr long long kMaxWithdrawal = 1000000;
constexpr int kPostbackSeconds = 10;

const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS points (
  user   TEXT PRIMARY KEY,
  points INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS completions (
  user   TEXT NOT NULL,
  offer  TEXT NOT NULL,
  points INTEGER NOT NULL,
  at     TEXT NOT NULL,
  PRIMARY KEY (user, offer)
);
CREATE TABLE IF NOT EXISTS withdrawals (
  id          INTEGER PRIMARY KEY,
  user        TEXT NOT NULL,
  points      INTEGER NOT NULL,
  description TEXT NOT NULL,
  state       TEXT NOT NULL CHECK (state IN ('pending', 'granted', 'refused')),
  at          TEXT NOT NULL
);
)sql";

// The offerwall knows its users by the name the app gives it (the game's uid).
bool IsValidUser(const std::string& user) {
  return IsValidUid(user);
}

bool AddPoints(Connection& conn, const std::string& user, long long delta) {
  auto add = conn.Prepare(
      "INSERT INTO points (user, points) VALUES (?1, ?2) "
      "ON CONFLICT(user) DO UPDATE SET points = points + ?2");
  add.Bind(1, user).Bind(2, static_cast<int64_t>(delta));
  return add.Run();
}

std::optional<long long> ReadPoints(Connection& conn, const std::string& user) {
  auto s = conn.Prepare("SELECT points FROM points WHERE user = ?1");
  s.Bind(1, user);
  if (s.Step()) return s.Int(0);
  if (!s.Ok()) return std::nullopt;
  return 0;
}

// Equal texts, compared in a time that does not depend on where they differ.
bool SameKey(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

std::unique_ptr<Offerwall> Offerwall::Open(Options options, std::string* error) {
  auto conn = Connection::Open(options.dbPath, error);
  if (!conn) return nullptr;
  std::string why;
  if (!conn->Exec("PRAGMA journal_mode=WAL; PRAGMA busy_timeout=5000;", &why) ||
      !conn->Exec(kSchema, &why)) {
    if (error) *error = "offerwall database " + options.dbPath + ": " + why;
    return nullptr;
  }
  return std::unique_ptr<Offerwall>(new Offerwall(std::move(options), std::move(conn)));
}

Offerwall::Offerwall(Options options, std::unique_ptr<Connection> conn)
    : options_(std::move(options)), conn_(std::move(conn)) {}

Offerwall::~Offerwall() = default;

std::optional<long long> Offerwall::Points(const std::string& user) {
  std::lock_guard lock(mutex_);
  return ReadPoints(*conn_, user);
}

bool Offerwall::AdjustPoints(const std::string& user, long long delta) {
  std::lock_guard lock(mutex_);
  return AddPoints(*conn_, user, delta);
}

Reply Offerwall::Handle(const ContentData& content, const std::string& endpoint,
                        const std::string& method, const Params& p) {
  if (p.Get("app") != kService) return Reply::Fail();
  if (endpoint == "publish") return Reply::Json({{"state", "published"}});
  std::string user = p.Get("user");
  if (!IsValidUser(user)) return Reply::Fail();

  if (endpoint == "offers" && method == "GET") {
    std::lock_guard lock(mutex_);
    json offers = json::array();
    for (const auto& offer : content.offers) {
      auto done = conn_->Prepare("SELECT 1 FROM completions WHERE user = ?1 AND offer = ?2");
      done.Bind(1, user).Bind(2, offer.id);
      offers.push_back({{"id", offer.id},
                        {"title", offer.title},
                        {"points", offer.points},
                        {"done", done.Step()}});
    }
    return Reply::Json({{"offers", offers}});
  }
  if (endpoint == "points" && method == "GET") {
    auto points = Points(user);
    return points ? Reply::Json({{"points", *points}}) : Reply::Error(500, "storage error");
  }
  if (endpoint == "complete" && method == "POST") return Complete(content, user, p.Get("offer"));
  if (endpoint == "withdraw" && method == "POST") {
    auto points = ParseInt(p.Get("points"), 1, kMaxWithdrawal);
    std::string description = p.Get("description");
    if (!points || !IsCleanText(description, 200, true)) return Reply::Fail();
    return Withdraw(user, *points, description);
  }
  return Reply::Error(404, "not found");
}

Reply Offerwall::Complete(const ContentData& content, const std::string& user,
                          const std::string& id) {
  const Offer* offer = content.FindOffer(id);
  if (offer == nullptr) return Reply::Fail();
  std::lock_guard lock(mutex_);
  Transaction tx(*conn_, Kind::Immediate);
  if (!tx.Began()) return Reply::Error(500, "storage error");
  auto done = conn_->Prepare(
      "INSERT OR IGNORE INTO completions (user, offer, points, at) VALUES (?1, ?2, ?3, ?4)");
  done.Bind(1, user).Bind(2, offer->id).Bind(3, offer->points).Bind(4, NowText());
  if (!done.Run()) return Reply::Error(500, "storage error");
  if (conn_->Changes() != 1) return Reply::Fail();  // done before
  if (!AddPoints(*conn_, user, offer->points) || !tx.Commit())
    return Reply::Error(500, "storage error");
  return Reply::Plain("ok");
}

Reply Offerwall::Withdraw(const std::string& user, long long points,
                          const std::string& description) {
  long long withdrawal = 0;
  {
    // The points leave the balance before the game server is asked, so two withdrawals can
    // never both spend the same points.
    std::lock_guard lock(mutex_);
    Transaction tx(*conn_, Kind::Immediate);
    if (!tx.Began()) return Reply::Error(500, "storage error");
    auto take =
        conn_->Prepare("UPDATE points SET points = points - ?2 WHERE user = ?1 AND points >= ?2");
    take.Bind(1, user).Bind(2, static_cast<int64_t>(points));
    if (!take.Run()) return Reply::Error(500, "storage error");
    if (conn_->Changes() != 1) return Reply::Fail();
    auto record = conn_->Prepare(
        "INSERT INTO withdrawals (user, points, description, state, at) "
        "VALUES (?1, ?2, ?3, 'pending', ?4)");
    record.Bind(1, user)
        .Bind(2, static_cast<int64_t>(points))
        .Bind(3, description)
        .Bind(4, NowText());
    if (!record.Run()) return Reply::Error(500, "storage error");
    withdrawal = conn_->LastInsertId();
    if (!tx.Commit()) return Reply::Error(500, "storage error");
  }
  bool granted = Postback(user, points, withdrawal);
  std::lock_guard lock(mutex_);
  Transaction tx(*conn_, Kind::Immediate);
  if (!tx.Began()) return Reply::Error(500, "storage error");
  auto settle = conn_->Prepare("UPDATE withdrawals SET state = ?2 WHERE id = ?1");
  settle.Bind(1, static_cast<int64_t>(withdrawal)).Bind(2, granted ? "granted" : "refused");
  // Points the game server did not turn into coins go back to the user.
  if (!settle.Run() || (!granted && !AddPoints(*conn_, user, points)) || !tx.Commit())
    return Reply::Error(500, "storage error");
  if (!granted) return Reply::Fail();
  return Reply::Json({{"points", points}});
}

bool Offerwall::Postback(const std::string& user, long long points, long long withdrawal) {
  const std::string& url = options_.postbackUrl;
  size_t scheme = url.find("://");
  size_t slash = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
  if (slash == std::string::npos) return false;
  httplib::Client client(url.substr(0, slash));
  client.set_connection_timeout(kPostbackSeconds);
  client.set_read_timeout(kPostbackSeconds);
  httplib::Params form{{"uid", user},
                       {"points", std::to_string(points)},
                       {"txid", std::to_string(withdrawal)},
                       {"key", options_.key}};
  auto res = client.Post(url.substr(slash), form);
  return res && res->status == 200 && Trim(res->body) == "ok";
}

Reply HandleOfferwallPostback(const Context& ctx, const Params& p) {
  if (!SameKey(p.Get("key"), ctx.offerwallKey)) return Reply::Error(403, "forbidden");
  if (auto refused = RefusePlayer(ctx, p)) return *refused;
  auto points = IntParam(p, "points", 1, static_cast<int>(kMaxWithdrawal));
  auto txid = IntParam(p, "txid", 1, 2000000000);
  if (!points || !txid) return Reply::Fail();
  return ctx.store.GrantCoins(p.Get("uid"), *points, "offerwall " + std::to_string(*txid)) ==
                 WriteResult::Ok
             ? Reply::Plain("ok")
             : Reply::Fail();
}

}  // namespace server
