#pragma once
// The one way coins are spent on something: check the balance, spend, then record what the
// coins bought, as two requests (the spend, then the record). A spend is noted in the data
// folder before it is sent and the note is removed once the record is accepted; while the note
// is there, the next attempt at the same purchase (this run or a later one) sends the record
// again and never spends a second time.
//
//   PurchaseOrder order = SlotOrder(app());
//   PurchaseRunner::Start(std::move(order), this, [this](const PurchaseResult& r) { ... });
//
// Purchases run on PurchaseRunner, which lives for the whole process, so leaving a screen
// never cuts one between its spend and its record.
#include <functional>
#include <string>

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "game/common/ServerRequest.h"

namespace engine {
class App;
}

namespace game {

// How the record's reply says it was accepted.
enum class RecordAcceptance {
  Ok,          // the trimmed reply is "ok"
  AnyButFail,  // any reply but "fail" (the slot count, the new name)
};

struct PurchaseRecord {
  std::string path;  // under the game API base
  bool post = true;  // a form POST, else a GET with the fields as its query
  engine::FormFields fields;
  RecordAcceptance accept = RecordAcceptance::Ok;
};

enum class PurchaseOutcome {
  Busy,           // another purchase is under way: nothing was sent
  BalanceFailed,  // the balance did not come: nothing spent
  ShortOfCoins,   // too few coins: nothing spent
  Stopped,        // beforeSpend stopped it (PurchaseResult::stop says why): nothing spent
  NotSaved,       // the note could not be written: nothing spent
  SpendRefused,   // the server refused the spend: nothing spent
  SpendUnknown,   // the spend got no answer: noted; the next attempt finds out
  RecordFailed,   // coins spent, the record failed or was refused: noted, retry the record
  RecordRefused,  // a retry of the record alone was refused: the note is dropped (the server
                  // gives an unclaimed spend back by itself)
  Recorded,       // paid once and recorded
};

struct PurchaseResult {
  PurchaseOutcome outcome = PurchaseOutcome::BalanceFailed;
  Reply record;          // the record's reply when one was sent
  int stop = 0;          // Stopped: the code beforeSpend gave
  bool retried = false;  // the record was sent for a spend made earlier
};

struct PurchaseOrder {
  std::string key;  // names the purchase: one note per key and player
  int price = 0;
  bool cachedBalance = false;  // decide on CoinPurchase::CurCoin() instead of reading it
  PurchaseRecord record;
  // After the coin check, before the spend: 0 goes on, any other code stops (Stopped). It may
  // set `before`, which the note keeps.
  std::function<engine::Task<int>(PurchaseOrder&)> beforeSpend;
  // Before a record is sent again for an earlier spend: whether it was recorded already (its
  // reply lost), given the note's `before`.
  std::function<engine::Task<bool>(int before)> recordedAlready;
  std::function<void()> afterSpend;  // the spend was accepted (refresh what shows the balance)
  int before = -1;
  bool retryOnly = false;  // the failure message's retry: the record alone, never a spend
};

engine::Task<PurchaseResult> Purchase(engine::App& app, PurchaseOrder order);

// Whether a note for this purchase of the current player is waiting for its record.
bool HasPendingPurchase(engine::App& app, const std::string& key);

}  // namespace game
