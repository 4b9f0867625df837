/*
 * Runs a points ledger that turns points into game coins, and holds both ends of that exchange.
 * Handle checks the request and passes it on: Complete credits an offer, while Withdraw debits the
 * balance, records a pending withdrawal and lets Settle post it to the game server, where
 * HandleOfferwallPostback grants the coins. The pending row is committed before the HTTP call, so
 * an unanswered post leaves a trace that SettlePending can pick up later. Database connections are
 * released before each postback, so none is held while waiting for the network.
 */
#include "server/Offerwall.h"

#include <httplib.h>

#include "server/Database.h"
#include "server/Metrics.h"
#include "server/Paths.h"
#include "server/Validate.h"

namespace server {

using nlohmann::json;

namespace {

// Bounds both a withdrawal request and the points a postback may carry. It must fit an int, since
// the postback handler casts it to one.
constexpr long long kMaxWithdrawal = 1000000;

// The service keeps a SQLite file of its own, whatever the game's database is.
const std::vector<std::string>& OfferwallMigrations(Backend backend) {
  // Both lists are static because the function returns a reference to one of them. A withdrawal's
  // id doubles as its postback's txid, so rows must not be deleted: without AUTOINCREMENT, SQLite
  // can give the id of a deleted last row to a new one.
  static const std::vector<std::string> none;
  static const std::vector<std::string> sqlite = {
      // 0 -> 1 (the tables may exist from before the file was versioned)
      R"sql(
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
)sql"};
  return backend == Backend::Sqlite ? sqlite : none;
}

// The offerwall knows its users by the name the app gives it (the game's uid).
bool IsValidUser(const std::string& user) {
  return IsValidUid(user);
}

// One statement covers new and known users: with no row, a delta of 20 becomes the balance; with
// 30 stored, it makes 50. A negative delta subtracts, and nothing here compares it with the
// balance.
void AddPoints(Connection& conn, const std::string& user, long long delta) {
  auto add = conn.Prepare(
      "INSERT INTO points (user, points) VALUES (?1, ?2) "
      "ON CONFLICT(user) DO UPDATE SET points = points + ?2");
  add.Bind(1, user).Bind(2, static_cast<int64_t>(delta)).Run();
}

long long ReadPoints(Connection& conn, const std::string& user) {
  auto s = conn.Prepare("SELECT points FROM points WHERE user = ?1");
  s.Bind(1, user);
  return s.Step() ? s.Int(0) : 0;
}

// Equal texts, compared in a time that does not depend on where they differ.
bool SameKey(const std::string& a, const std::string& b) {
  // Two empty texts do not count as equal, so a server with no key set answers 403 to every
  // postback.
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

engine::Result<std::unique_ptr<Offerwall>> Offerwall::Open(Options options) {
  // Turned away before opening, because OfferwallMigrations has no steps for another backend and
  // the tables would not be created.
  if (IsPostgresLocation(options.dbPath)) {
    return engine::Error("the offerwall keeps a SQLite file of its own, not " + options.dbPath);
  }
  try {
    auto db = Database::Open(options.dbPath, OfferwallMigrations);
    // The constructor is private, which rules out std::make_unique. The options are moved only
    // now, after their dbPath has been used to open the database.
    return std::unique_ptr<Offerwall>(new Offerwall(std::move(options), std::move(db)));
  } catch (const StorageError& e) {
    return engine::Error(std::string("offerwall database: ") + e.what());
  }
}

Offerwall::Offerwall(Options options, std::unique_ptr<Database> db)
    : options_(std::move(options)), db_(std::move(db)) {}

// Defined here, where Database is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
Offerwall::~Offerwall() = default;

// Reads the balance as it stands, without settling anything first: points in a pending withdrawal
// are not included.
std::optional<long long> Offerwall::Points(const std::string& user) {
  try {
    auto conn = db_->Acquire();
    return ReadPoints(*conn, user);
  } catch (const StorageError&) {
    return std::nullopt;
  }
}

std::vector<Offerwall::Withdrawal> Offerwall::Withdrawals(const std::string& user) {
  std::vector<Withdrawal> list;
  auto conn = db_->Acquire();
  auto s = conn->Prepare(
      "SELECT points, description, state, at FROM withdrawals WHERE user = ?1 ORDER BY id DESC");
  s.Bind(1, user);
  while (s.Step()) list.push_back({s.Int(0), s.Text(1), s.Text(2), s.Text(3)});
  return list;
}

bool Offerwall::AdjustPoints(const std::string& user, long long delta) {
  try {
    auto conn = db_->Acquire();
    AddPoints(*conn, user, delta);
    return true;
  } catch (const StorageError&) {
    return false;
  }
}

// The app name is checked first, then "publish" is answered, as it needs no user; everything after
// that relies on a valid user. A StorageError from the queries below is not caught here and
// reaches the caller.
Reply Offerwall::Handle(const ContentData& content, const std::string& endpoint,
                        const std::string& method, const Params& p) {
  if (p.Get("app") != kService) return Reply::Fail();
  if (endpoint == "publish") return Reply::Json({{"state", "published"}});
  std::string user = p.Get("user");
  if (!IsValidUser(user)) return Reply::Fail();

  if (endpoint == "offers" && method == "GET") {
    auto conn = db_->Acquire();
    json offers = json::array();
    for (const auto& offer : content.offers) {
      // A completion row for this user and offer is what marks it done; the row's content does not
      // matter, only whether Step finds one.
      auto done = conn->Prepare("SELECT 1 FROM completions WHERE user = ?1 AND offer = ?2");
      done.Bind(1, user).Bind(2, offer.id);
      offers.push_back({{"id", offer.id},
                        {"title", offer.title},
                        {"points", offer.points},
                        {"done", done.Step()}});
    }
    return Reply::Json({{"offers", offers}});
  }
  if (endpoint == "points" && method == "GET") {
    // This makes a read request post to the game server, one call for each pending withdrawal, so
    // the reply can take as long as those calls do.
    SettlePending(user);  // points of a withdrawal the game server refused are back
    auto conn = db_->Acquire();
    return Reply::Json({{"points", ReadPoints(*conn, user)}});
  }
  if (endpoint == "complete" && method == "POST") return Complete(content, user, p.Get("offer"));
  if (endpoint == "withdraw" && method == "POST") {
    auto points = ParseInt(p.Get("points"), 1, kMaxWithdrawal);
    std::string description = p.Get("description");
    if (!points || !IsCleanText(description, 200, ControlChars::Refused)) return Reply::Fail();
    return Withdraw(user, *points, description);
  }
  return Reply::Error(404, "not found");
}

Reply Offerwall::Complete(const ContentData& content, const std::string& user,
                          const std::string& id) {
  // The points come from the server's own offer list, never from the request.
  const Offer* offer = content.FindOffer(id);
  if (offer == nullptr) return Reply::Fail();
  auto conn = db_->Acquire();
  Transaction tx(*conn, TxKind::Write);
  // The primary key (user, offer) decides whether this is the first time: the first insert changes
  // one row, a repeat changes none and earns nothing. The completion and its points share one
  // transaction, so neither is stored without the other.
  auto done = conn->Prepare(
      "INSERT INTO completions (user, offer, points, at) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT DO NOTHING");
  done.Bind(1, user).Bind(2, offer->id).Bind(3, offer->points).Bind(4, NowText()).Run();
  if (conn->Changes() != 1) return Reply::Fail();  // done before
  AddPoints(*conn, user, offer->points);
  tx.Commit();
  return Reply::Plain("ok");
}

// With a balance of 500, withdrawing 300 leaves 200 and a pending row. "ok" makes it granted and
// the reply is 300; "fail" makes it refused and the balance is 500 again. Without a clear answer
// the balance stays at 200, the row stays pending and the client gets a failure, though a later
// retry may still grant the coins.
Reply Offerwall::Withdraw(const std::string& user, long long points,
                          const std::string& description) {
  // Withdrawals left pending by an earlier postback without an answer are settled first.
  SettlePending(user);
  long long withdrawal = 0;
  {
    // The points leave the balance before the game server is asked, so two withdrawals can
    // never both spend the same points.
    auto conn = db_->Acquire();
    Transaction tx(*conn, TxKind::Write);
    // The balance test sits inside the update, so check and debit are one step. No changed row
    // means too few points or an unknown user.
    auto take =
        conn->Prepare("UPDATE points SET points = points - ?2 WHERE user = ?1 AND points >= ?2");
    take.Bind(1, user).Bind(2, static_cast<int64_t>(points)).Run();
    if (conn->Changes() != 1) return Reply::Fail();
    auto record = conn->Prepare(
        "INSERT INTO withdrawals (user, points, description, state, at) "
        "VALUES (?1, ?2, ?3, 'pending', ?4) RETURNING id");
    record.Bind(1, user)
        .Bind(2, static_cast<int64_t>(points))
        .Bind(3, description)
        .Bind(4, NowText());
    if (!record.Step()) throw StorageError("offerwall: a withdrawal was not recorded");
    withdrawal = record.Int(0);
    record.Run();
    tx.Commit();
  }
  // Runs after the block above has given back its connection and committed the row, as Settle
  // takes a connection of its own and waits on the network.
  if (Settle(user, points, withdrawal) != PostbackAnswer::Granted) return Reply::Fail();
  return Reply::Json({{"points", points}});
}

void Offerwall::SettlePending(const std::string& user) {
  // The rows are gathered first so that the query and its connection are finished before Settle
  // posts and writes.
  std::vector<std::pair<long long, long long>> pending;  // withdrawal id, points
  {
    auto conn = db_->Acquire();
    auto s = conn->Prepare(
        "SELECT id, points FROM withdrawals WHERE user = ?1 AND state = 'pending' ORDER BY id");
    s.Bind(1, user);
    while (s.Step()) pending.emplace_back(s.Int(0), s.Int(1));
  }
  // Answers are ignored here: a withdrawal that gets none stays pending and does not stop the ones
  // after it.
  for (const auto& [id, points] : pending) Settle(user, points, id);
}

Offerwall::PostbackAnswer Offerwall::Settle(const std::string& user, long long points,
                                            long long withdrawal) {
  // The withdrawal's id is the postback's txid, the same on every try: the game server grants
  // a txid once, so a try whose answer was lost and its retry never both become coins.
  PostbackAnswer answer = Postback(user, points, withdrawal);
  if (answer == PostbackAnswer::None) return answer;  // stays pending, retried later
  auto conn = db_->Acquire();
  Transaction tx(*conn, TxKind::Write);
  // Two requests may post the same withdrawal at once. The test for 'pending' lets only one of
  // them change the row, and only that one may return the points; the state and the refund are
  // committed together.
  auto settle =
      conn->Prepare("UPDATE withdrawals SET state = ?2 WHERE id = ?1 AND state = 'pending'");
  settle.Bind(1, static_cast<int64_t>(withdrawal))
      .Bind(2, answer == PostbackAnswer::Granted ? "granted" : "refused")
      .Run();
  // Points go back only once the game server said it granted nothing, and only once.
  if (conn->Changes() == 1 && answer == PostbackAnswer::Refused) AddPoints(*conn, user, points);
  tx.Commit();
  return answer;
}

Offerwall::PostbackAnswer Offerwall::Postback(const std::string& user, long long points,
                                              long long withdrawal) {
  const std::string& url = options_.postbackUrl;
  size_t scheme = url.find("://");
  // Splits the URL into host part and path. The search starts past "://": with "http" in front,
  // scheme is 4 and it begins at 7. The npos test comes first because npos + 3 would wrap round to
  // 2. A URL without a path sends nothing, and the withdrawal stays pending.
  size_t slash = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
  if (slash == std::string::npos) return PostbackAnswer::None;
  httplib::Client client(url.substr(0, slash));
  auto wait = std::chrono::duration_cast<std::chrono::microseconds>(options_.postbackTimeout);
  client.set_connection_timeout(0, wait.count());
  client.set_read_timeout(0, wait.count());
  httplib::Params form{{"uid", user},
                       {"points", std::to_string(points)},
                       {"txid", std::to_string(withdrawal)},
                       {"key", options_.key}};
  auto res = client.Post(url.substr(slash), form);
  // No reply, or a failure of the game server (a 5xx, a refused key), tells nothing about
  // whether the coins were granted.
  if (!res || res->status != 200) return PostbackAnswer::None;
  // Whitespace around the answer is dropped before the exact comparison. Any other text with
  // status 200 counts as no answer, so points are neither granted nor returned on a guess.
  std::string body(Trim(res->body));
  if (body == "ok") return PostbackAnswer::Granted;
  if (body == "fail") return PostbackAnswer::Refused;
  return PostbackAnswer::None;
}

Reply HandleOfferwallPostback(const Context& ctx, const Params& p) {
  // The key is checked before anything else in the request, so a caller without it learns nothing
  // about players or amounts.
  if (!SameKey(p.Get("key"), ctx.offerwallKey)) return Reply::Error(403, "forbidden");
  if (auto refused = RefusePlayer(ctx, p)) return *refused;
  auto points = IntParam(p, "points", 1, static_cast<int>(kMaxWithdrawal));
  auto txid = IntParam(p, "txid", 1, 2000000000);
  if (!points || !txid) return Reply::Fail();
  if (ctx.store.GrantOfferwall(p.Get("uid"), *points, *txid) != WriteResult::Ok) {
    return Reply::Fail();
  }
  // Counted only after the store reports Ok, so refused grants do not enter the total.
  ctx.metrics.CountCoinsGranted("offerwall", *points);
  return Reply::Plain("ok");
}

}  // namespace server
