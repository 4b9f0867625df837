// The schema as each backend holds it: the database itself keeps the save slots to the game's
// rules, and a database made by an older server gains the index on unclaimed spends and keeps
// its coins.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "rules/GameRules.h"
#include "server/Database.h"
#include "server/Schema.h"
#include "server/Store.h"
#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

class SchemaTest : public ::testing::TestWithParam<Backend> {
 protected:
  std::unique_ptr<Store> OpenStore() {
    auto store = Store::Open(db.location());
    if (!store) ADD_FAILURE() << store.error();
    return store ? std::move(*store) : nullptr;
  }
  TempDir dir;
  TestDatabase db{GetParam(), dir};
};

// True when the statement is accepted, false when the database refuses it.
bool Accepted(Store& store, const std::string& sql) {
  try {
    store.database().Acquire()->Exec(sql);
    return true;
  } catch (const StorageError&) {
    return false;
  }
}

TEST_P(SchemaTest, TheDatabaseHoldsSaveSlotsToTheRules) {
  auto store = OpenStore();
  ASSERT_TRUE(store);
  NewPlayer player;
  player.uid = "p1";
  player.lastName = "a";
  ASSERT_EQ(store->CreatePlayer(player), WriteResult::Ok);
  auto save = [&](int slot) {
    return Accepted(*store,
                    "INSERT INTO saves VALUES ('p1', " + std::to_string(slot) +
                        ", 'main', 1, 1, 't', 0, '', '', '', '', '', '', '', '', 'ko', 'now')");
  };
  EXPECT_TRUE(save(rules::kAutoSlot));
  EXPECT_TRUE(save(rules::kManualSlots - 1));
  EXPECT_FALSE(save(rules::kManualSlots));
  EXPECT_FALSE(save(rules::kAutoSlot - 1));
  auto own = [&](int slots) {
    return Accepted(*store, "UPDATE players SET slots = " + std::to_string(slots));
  };
  EXPECT_TRUE(own(rules::kManualSlots));
  EXPECT_FALSE(own(rules::kManualSlots + 1));
}

// The steps a server released before the index on unclaimed spends.
const std::vector<std::string>& BeforeTheIndex(Backend backend) {
  static const auto first = [](Backend b) {
    const auto& all = SchemaMigrations(b);
    return std::vector<std::string>(all.begin(), all.begin() + 3);
  };
  static const std::vector<std::string> sqlite = first(Backend::Sqlite);
  static const std::vector<std::string> postgres = first(Backend::Postgres);
  return backend == Backend::Sqlite ? sqlite : postgres;
}

TEST_P(SchemaTest, AnOlderDatabaseGainsTheIndexAndStillGivesBackUnclaimedSpends) {
  {
    auto old = Database::Open(db.location(), BeforeTheIndex);
    auto conn = old->Acquire();
    conn->Exec(
        "INSERT INTO players (uid, last_name, coins, created_at, updated_at) "
        "VALUES ('p1', 'a', 8, 'then', 'then')");
    conn->Exec(
        "INSERT INTO coin_log (uid, delta, balance, reason, at) "
        "VALUES ('p1', -4, 8, 'spend', '2020-01-01 00:00:00')");
  }
  auto store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->SchemaVersion(), static_cast<int>(SchemaMigrations(GetParam()).size()));
  const char* index = GetParam() == Backend::Sqlite
                          ? "SELECT 1 FROM sqlite_master WHERE name = 'coin_log_unclaimed'"
                          : "SELECT 1 FROM pg_indexes WHERE indexname = 'coin_log_unclaimed'";
  EXPECT_TRUE(store->database().Acquire()->Prepare(index).Step());
  store->SetRefundAfter(std::chrono::seconds(60));
  EXPECT_EQ(store->Coins("p1"), 12);  // the spend of 4 from long ago, given back
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaTest, kBothBackends, BackendName);

}  // namespace
}  // namespace server::test
