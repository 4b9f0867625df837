// The admin commands of velmora-server and the database they share with a running server.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <sstream>

#include <gtest/gtest.h>

#include "server/Cli.h"
#include "server/Schema.h"
#include "server/Store.h"
#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

// Across these tests code 0 means done, 1 means the database refused the command (an unknown
// player, a balance that would go negative) and 2 means the command line or config file was
// rejected.
struct CliRun {
  int code;
  std::string out;
  std::string err;
};

// Calls the command-line entry in this process with string streams for stdout and stderr. Each
// call gets its database from the arguments, so the tests share state with it through the database
// alone.
CliRun Cli(std::vector<std::string> args) {
  std::ostringstream out, err;
  int code = RunCli(args, out, err);
  return {code, out.str(), err.str()};
}

// The admin commands on a database of either backend, with one player of 30 coins.
class AdminTest : public ::testing::TestWithParam<Backend> {
 protected:
  // The store opened here closes when SetUp returns, so a test starts with the player written and
  // no connection held by the fixture. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    database_ = std::make_unique<TestDatabase>(GetParam(), dir_);
    db_ = database_->location();
    auto opened = Store::Open(db_);
    ASSERT_TRUE(opened) << opened.error();
    auto& store = *opened;
    NewPlayer p;
    p.uid = "p1";
    p.lastName = "아가씨";
    p.coins = 30;
    ASSERT_EQ(store->CreatePlayer(p), WriteResult::Ok);
  }
  // Opens a new store on each call, so an assertion reads what the command left in the database
  // and not the state of an older handle.
  std::unique_ptr<Store> Open() { return Store::Open(db_).value_or(nullptr); }

  // Declared before database_ because members are destroyed in reverse order: the database goes
  // first, then the folder it was made with.
  TempDir dir_;
  std::unique_ptr<TestDatabase> database_;
  std::string db_;
};

// 30 + 12 gives 42; taking 50 from that would leave -8 and is refused. The last check shows that
// none of the three failed commands changed the balance.
TEST_P(AdminTest, GrantCoins) {
  CliRun r = Cli({"grant-coins", "--db", db_, "p1", "12"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "p1: 42 coins\n");
  EXPECT_EQ(Cli({"grant-coins", "--db", db_, "p1", "-50"}).code, 1);  // would go below zero
  EXPECT_EQ(Cli({"grant-coins", "--db", db_, "nobody", "5"}).code, 1);
  EXPECT_EQ(Cli({"grant-coins", "--db", db_, "p1", "lots"}).code, 2);
  EXPECT_EQ(Open()->Coins("p1"), 42);
}

// t1 has no player row, so a list accepts a uid that never signed up. The uid with a space and a
// quote is malformed and gives 2, not 1.
TEST_P(AdminTest, BlockAndTesterLists) {
  EXPECT_EQ(Cli({"block", "--db", db_, "p1"}).code, 0);
  EXPECT_EQ(Cli({"add-tester", "--db", db_, "t1"}).code, 0);
  EXPECT_TRUE(Open()->InList(UidList::Blocked, "p1"));
  EXPECT_TRUE(Open()->InList(UidList::Testers, "t1"));
  EXPECT_EQ(Cli({"unblock", "--db", db_, "p1"}).code, 0);
  EXPECT_EQ(Cli({"remove-tester", "--db", db_, "t1"}).code, 0);
  EXPECT_FALSE(Open()->InList(UidList::Blocked, "p1"));
  EXPECT_FALSE(Open()->InList(UidList::Testers, "t1"));
  EXPECT_EQ(Cli({"block", "--db", db_, "bad uid'"}).code, 2);
}

TEST_P(AdminTest, ShowPlayer) {
  CliRun r = Cli({"show-player", "--db", db_, "p1"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("name:      아가씨\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("coins:     30\n"), std::string::npos) << r.out;
  EXPECT_EQ(Cli({"show-player", "--db", db_, "nobody"}).code, 1);
}

// A player's texts come from the client: printed raw, they could clear the operator's
// screen or forge lines of the listing.
TEST(AdminOutput, ClientTextIsPrintedWithItsControlCharactersEscaped) {
  TestServer ts;
  ts.SignUp("p1");
  // The chapter name carries an escape sequence, a line break followed by a forged tester line,
  // and U+009B, a control character that UTF-8 writes as two bytes. The server accepts it, so the
  // escaping is left to the printing.
  HttpResult saved =
      ts.Post("set_proceed.php", {{"mode", "insert"},
                                  {"uid", "p1"},
                                  {"story", "main"},
                                  {"ch", "1"},
                                  {"ep", "1"},
                                  {"location", "3"},
                                  {"slotIndex", "-1"},
                                  {"chName", "지석\x1b[2J\r\ntester:    yes\xc2\x9b"}});
  ASSERT_EQ(saved.body, "ok");
  CliRun r = Cli({"show-player", "--db", ts.database().location(), "p1"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("(지석\\x1b[2J\\x0d\\x0atester:    yes\\xc2\\x9b, "), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("\ntester:    yes"), std::string::npos) << r.out;  // only the real line
  // The cast matters where char is signed: the bytes of the Korean text would be negative and fail
  // the comparison. Bytes from 0x80 up pass here, so U+009B is covered only by the escaped text
  // expected above.
  for (char c : r.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << r.out;
  EXPECT_EQ(Cli({"block", "--db", ts.database().location(), "a\x1b[2Jb"}).err,
            "velmora-server: not a valid uid: a\\x1b[2Jb\n");
}

// Both serve calls must fail while the arguments are read; a server that started would keep the
// call from returning.
TEST_P(AdminTest, UsageErrors) {
  EXPECT_EQ(Cli({"dance"}).code, 2);
  EXPECT_EQ(Cli({"block", "--db", db_}).code, 2);
  EXPECT_EQ(Cli({"serve", "--port", "x", "--content", "."}).code, 2);
  EXPECT_EQ(Cli({"serve"}).code, 2);  // no content folder
}

// The second seeding brings back neither b1, which was seeded once and then removed, nor a second
// b2. Only b3 is new, so an operator's removal survives seeding the same list again.
TEST_P(AdminTest, SeedListsAddOnlyNewUids) {
  auto store = Open();
  ASSERT_TRUE(store->SeedList(UidList::Blocked, {"b1", "b2"}));
  ASSERT_TRUE(store->RemoveFromList(UidList::Blocked, "b1"));
  ASSERT_TRUE(store->SeedList(UidList::Blocked, {"b1", "b2", "b3"}));
  EXPECT_EQ(store->ListUids(UidList::Blocked), (std::vector<std::string>{"b2", "b3"}));
}

// The file mixes comments, a blank line and settings that grant-coins has no use for, and the
// command still finds its database: 30 + 5 gives 35.
TEST_P(AdminTest, ConfigFileNamesTheDatabase) {
  dir_.Write("server.conf",
             "# the operator's file\n"
             "content = /nowhere\n"
             "db = " +
                 db_ +
                 "  # the shared database\n"
                 "\n"
                 "port = 8123\n");
  std::string config = (dir_.path() / "server.conf").string();
  CliRun r = Cli({"grant-coins", "--config", config, "p1", "5"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "p1: 35 coins\n");

  dir_.Write("bad.conf", "db = x\nport 8080\n");
  r = Cli({"grant-coins", "--config", (dir_.path() / "bad.conf").string(), "p1", "5"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("bad.conf:2: expected name = value"), std::string::npos) << r.err;
  dir_.Write("unknown.conf", "colour = blue\n");
  r = Cli({"serve", "--config", (dir_.path() / "unknown.conf").string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("unknown.conf:1: unknown setting colour"), std::string::npos) << r.err;
  EXPECT_EQ(Open()->Coins("p1"), 35);
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminTest, kBothBackends, BackendName);

TEST(AdminDatabase, AMistypedDatabaseIsRefusedUnlessACreationIsAskedFor) {
  TempDir dir;
  const std::string missing = (dir.path() / "velmora-typo.db").string();
  // The first element spells out its type because the compiler can't deduce one from nested braces
  // alone.
  for (std::vector<std::string> args : {std::vector<std::string>{"block", "--db", missing, "u1"},
                                        {"grant-coins", "--db", missing, "u1", "5"},
                                        {"show-player", "--db", missing, "u1"}}) {
    CliRun r = Cli(args);
    EXPECT_EQ(r.code, 1) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_NE(r.err.find("no database at " + missing), std::string::npos) << r.err;
    // SQLite by default creates a missing file on opening, so a refusal must also leave no file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(missing)) << args[0];
  }
  CliRun created = Cli({"block", "--db", missing, "--create", "u1"});
  EXPECT_EQ(created.code, 0) << created.err;
  EXPECT_EQ(created.out, "u1 added to the blocked list\n");
  EXPECT_EQ(Store::Open(missing).value()->ListUids(UidList::Blocked),
            std::vector<std::string>{"u1"});
}

TEST(AdminSchema, SchemaIsVersionedAndNewerDatabasesAreRefused) {
  TempDir dir;
  std::string db = (dir.path() / "admin.db").string();
  // Store::Open creates the missing file here, so the refusal of an unknown path belongs to the
  // commands and not to the store. The version equals the number of migrations, and the temporary
  // store closes at the end of this statement, before the raw connection opens.
  EXPECT_EQ((*Store::Open(db))->SchemaVersion(),
            static_cast<int>(SchemaMigrations(Backend::Sqlite).size()));
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
  sqlite3_exec(raw, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  auto refused = Store::Open(db);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("newer than this server knows"), std::string::npos)
      << refused.error();
}

TEST(AdminSchema, PostgresSchemaIsVersionedAndNewerDatabasesAreRefused) {
  TempDir dir;
  TestDatabase db(Backend::Postgres, dir);
  EXPECT_EQ((*Store::Open(db.location()))->SchemaVersion(),
            static_cast<int>(SchemaMigrations(Backend::Postgres).size()));
  {
    auto store = Store::Open(db.location());
    ASSERT_TRUE(store) << store.error();  // opening again migrates nothing
  }
  PGconn* conn = PQconnectdb(db.location().c_str());
  PQclear(PQexec(conn, "UPDATE schema_version SET version = 99"));
  PQfinish(conn);
  auto refused = Store::Open(db.location());
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("newer than this server knows"), std::string::npos)
      << refused.error();
}

}  // namespace
}  // namespace server::test
