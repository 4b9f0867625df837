#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "server/Database.h"
#include "server/Server.h"
#include "tests/support/TempFolder.h"

namespace server {
// Test names and messages say "sqlite" or "postgresql".
inline void PrintTo(Backend backend, std::ostream* out) {
  *out << (backend == Backend::Sqlite ? "sqlite" : "postgresql");
}
}  // namespace server

namespace server::test {

// A folder under the system temp folder, removed with everything in it at the end.
class TempDir : public test_support::TempFolder {
 public:
  TempDir() : TempFolder("velmora-server-test") {}
};

// A fresh, empty database: a file in dir for SQLite; for PostgreSQL a new database in the
// test cluster (the URL file named by VELMORA_TEST_POSTGRES), dropped at the end. Throws
// when the cluster cannot be reached: a test that needs it fails, never skips.
class TestDatabase {
 public:
  TestDatabase(Backend backend, const TempDir& dir);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;
  const std::string& location() const { return location_; }
  // The PostgreSQL database's name.
  const std::string& name() const { return name_; }

 private:
  Backend backend_;
  std::string name_;
  std::string location_;
};

// Runs one statement on the PostgreSQL test cluster's own database; throws on a failure.
void ExecOnTestCluster(const std::string& sql);

// Runs a parameterised suite once per backend: INSTANTIATE_TEST_SUITE_P(Backends, Suite,
// kBothBackends, BackendName).
inline const auto kBothBackends = ::testing::Values(Backend::Sqlite, Backend::Postgres);
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

// A small built content root: data files, scripts, a few static files, and a file beside the
// asset tree that no request may reach ("secret.txt").
void WriteTestContent(const TempDir& dir);

struct HttpResult {
  int status = 0;  // 0: no reply at all
  std::string body;
};

using Form = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes a form in the given order (every byte outside the unreserved set as %XX).
std::string EncodeForm(const Form& form);

// A running server on a free port with the test content and a fresh database.
class TestServer {
 public:
  // adjust: changes to the test configuration before the server starts.
  explicit TestServer(Backend backend = Backend::Sqlite,
                      const std::function<void(Config&)>& adjust = {});
  ~TestServer();
  const TestDatabase& database() const { return db_; }

  Server& server() { return *server_; }
  const TempDir& dir() const { return dir_; }
  std::string Base() const { return server_->BaseUrl(); }

  // GET of a raw target exactly as written ("/_API/velmora/getuser.php?uid=a&service=b"); a
  // target without a leading '/' is taken relative to the game API base.
  HttpResult Get(const std::string& target);
  // POST of an already encoded body as a URL-encoded form.
  HttpResult PostRaw(const std::string& target, const std::string& body);
  HttpResult Post(const std::string& target, const Form& form) {
    return PostRaw(target, EncodeForm(form));
  }

  // Signs a player up through the API with 30 coins.
  void SignUp(const std::string& uid, const std::string& name = "아가씨");

 private:
  TempDir dir_;
  TestDatabase db_;
  std::unique_ptr<Server> server_;
};

}  // namespace server::test
