// Writes of many request threads committed together on SQLite: each write is still all or
// nothing, its caller learns its own outcome, and a group whose transaction is lost keeps none
// of its writes.
#include "server/GroupCommit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

namespace server {
namespace {

const std::vector<std::string>& Rows(Backend) {
  static const std::vector<std::string> schema = {"CREATE TABLE rows (id INTEGER PRIMARY KEY)"};
  return schema;
}

void Insert(Connection& conn, int id) {
  conn.Prepare("INSERT INTO rows (id) VALUES (?1)").Bind(1, id).Run();
}

std::set<int> Kept(Database& db) {
  auto conn = db.Acquire();
  auto s = conn->Prepare("SELECT id FROM rows");
  std::set<int> ids;
  while (s.Step()) ids.insert(static_cast<int>(s.Int(0)));
  return ids;
}

enum class Outcome { Committed, Refused, Threw };

// Write 0 holds the first group open until every other write waits behind it, so the others
// are one group; each of them writes its row and then commits, refuses or throws.
TEST(GroupCommit, EachWriteOfAGroupIsAllOrNothingAndItsCallerSeesItsOwnOutcome) {
  test_support::TempFolder dir;
  auto db = Database::Open((dir.path() / "group.db").string(), Rows);
  GroupCommit group(*db);
  constexpr int kWrites = 24;
  auto planned = [](int id) {
    return id % 3 == 0 ? Outcome::Committed : id % 3 == 1 ? Outcome::Refused : Outcome::Threw;
  };
  std::vector<Outcome> seen(kWrites);
  std::vector<std::thread> threads;
  for (int id = 0; id < kWrites; ++id) {
    threads.emplace_back([&, id] {
      try {
        WriteResult r = group.Run([&](Connection& conn) {
          Insert(conn, id);
          if (id == 0)
            while (group.Queued() < kWrites - 1) std::this_thread::yield();
          if (planned(id) == Outcome::Threw) throw std::runtime_error("the write's own fault");
          return planned(id) == Outcome::Refused ? WriteResult::Refused : WriteResult::Ok;
        });
        seen[id] = r == WriteResult::Ok ? Outcome::Committed : Outcome::Refused;
      } catch (const std::runtime_error&) {
        seen[id] = Outcome::Threw;
      }
    });
    if (id == 0)  // write 0 is the first group's only write
      while (group.LargestGroup() == 0) std::this_thread::yield();
  }
  for (auto& t : threads) t.join();

  EXPECT_EQ(group.LargestGroup(), static_cast<size_t>(kWrites - 1)) << "one commit for the rest";
  std::set<int> committed;
  for (int id = 0; id < kWrites; ++id) {
    EXPECT_EQ(seen[id], planned(id)) << "write " << id;
    if (planned(id) == Outcome::Committed) committed.insert(id);
  }
  EXPECT_EQ(Kept(*db), committed);
}

// A write that ends the transaction under the group (here by hand; in life a full disk or a
// lost file does) takes the group's other writes with it: none is kept, and every caller is
// told it failed, none that it succeeded.
TEST(GroupCommit, AGroupWhoseTransactionIsLostFailsEveryWriteInIt) {
  test_support::TempFolder dir;
  auto db = Database::Open((dir.path() / "group.db").string(), Rows);
  GroupCommit group(*db);
  constexpr int kWrites = 8;
  std::atomic<int> failed{0}, succeeded{0};
  std::vector<std::thread> threads;
  for (int id = 0; id < kWrites; ++id) {
    threads.emplace_back([&, id] {
      try {
        group.Run([&](Connection& conn) {
          if (id == 0)
            while (group.Queued() < kWrites - 1) std::this_thread::yield();
          Insert(conn, id);
          if (id == 5) conn.Exec("ROLLBACK");
          return WriteResult::Ok;
        });
        ++succeeded;
      } catch (const StorageError&) {
        ++failed;
      }
    });
    if (id == 0)
      while (group.LargestGroup() == 0) std::this_thread::yield();
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(succeeded, 1) << "write 0, alone in the first group";
  EXPECT_EQ(failed, kWrites - 1);
  EXPECT_EQ(Kept(*db), std::set<int>{0});
  // The store goes on: the next write is committed.
  EXPECT_EQ(group.Run([](Connection& conn) {
    Insert(conn, 100);
    return WriteResult::Ok;
  }),
            WriteResult::Ok);
  EXPECT_EQ(Kept(*db), (std::set<int>{0, 100}));
}

}  // namespace
}  // namespace server
