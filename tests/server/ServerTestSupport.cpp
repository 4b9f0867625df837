/*
 * Gives the server tests a running server on fresh data: a temporary content folder, a database on
 * the chosen backend and an HTTP client for the API. TestServer makes the database, writes the
 * content, lets the test adjust the configuration and then starts the server; its destructor stops
 * it. A PostgreSQL test database is created and dropped through short connections to the cluster's
 * own "postgres" database, while an SQLite one is just a file in the temporary folder. The content
 * written here is fixed, and tests compare replies with its prices, points and titles.
 */
#include "tests/server/ServerTestSupport.h"

#include <httplib.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace server::test {

namespace fs = std::filesystem;

namespace {

// The test cluster's "postgres" database URL, from the file the cluster script wrote.
std::string ClusterUrl() {
  // The variable holds the path of a file, not the URL; only the file's first line is read.
  const char* file = std::getenv("VELMORA_TEST_POSTGRES");
  if (file == nullptr) {
    throw std::runtime_error(
        "VELMORA_TEST_POSTGRES is not set: run the PostgreSQL tests through ctest, which starts "
        "the test cluster");
  }
  std::ifstream in(file);
  std::string url;
  std::getline(in, url);
  if (url.empty()) throw std::runtime_error(std::string("no test cluster URL in ") + file);
  return url;
}

}  // namespace

// CREATE and DROP DATABASE cannot run in the database they act on.
void ExecOnTestCluster(const std::string& sql) {
  PGconn* conn = PQconnectdb(ClusterUrl().c_str());
  std::string error;
  if (PQstatus(conn) != CONNECTION_OK) {
    // Copied into a std::string because the text belongs to the connection and goes with PQfinish;
    // the result's message below is likewise copied before PQclear.
    error = PQerrorMessage(conn);
  } else {
    // Drops the server's notices, such as the one DROP DATABASE IF EXISTS gives when there is
    // nothing to drop, which libpq would print to stderr.
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    PGresult* result = PQexec(conn, sql.c_str());
    ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      error = PQresultErrorMessage(result);
    }
    PQclear(result);
  }
  PQfinish(conn);
  // Thrown only here, once the result and the connection are released, so no failure leaks them.
  if (!error.empty()) throw std::runtime_error("test cluster: " + sql + ": " + error);
}

TestDatabase::TestDatabase(Backend backend, const TempDir& dir) : backend_(backend) {
  if (backend == Backend::Sqlite) {
    // Only names the file; it is removed with the folder, so the destructor has nothing to do for
    // SQLite.
    location_ = (dir.path() / "test.db").string();
    return;
  }
  static std::atomic<int> counter{0};
  // The process id separates test processes and the counter separates databases within one. The
  // name has only lower-case letters, digits and underscores, so it can stand unquoted in the SQL.
  name_ = "velmora_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  std::string base = ClusterUrl();
  // An earlier process with the same id may have ended without dropping its database.
  ExecOnTestCluster("DROP DATABASE IF EXISTS " + name_);
  ExecOnTestCluster("CREATE DATABASE " + name_);
  // postgresql:///postgres?host=... -> postgresql:///NAME?host=...
  size_t slash = base.find('/', base.find("://") + 3);
  size_t query = base.find('?', slash);
  location_ = base.substr(0, slash + 1) + name_ +
              (query == std::string::npos ? std::string() : base.substr(query));
}

TestDatabase::~TestDatabase() {
  if (backend_ != Backend::Postgres) return;
  try {
    // FORCE ends sessions still connected to the database; without it one open connection would
    // make the drop fail.
    ExecOnTestCluster("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception& e) {
    // A destructor must not let an exception out, as that would end the whole test program, so the
    // error becomes a test failure.
    ADD_FAILURE() << e.what();
  }
}

// Used as part of test names, where GoogleTest takes only letters, digits and underscores.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "sqlite" : "postgresql";
}

void WriteTestContent(const TempDir& dir) {
  dir.Write("data/settings.json", R"({ "update": "1.5", "asset_url": "" })");
  dir.Write("data/languages.json", R"([
    { "state": "ko", "image": "lang/ko.png" },
    { "state": "en", "image": "https://pictures.example.org/en.png" }
  ])");
  dir.Write("data/news.json", R"([
    { "note": "b1.png", "content": "https://example.org/event" },
    { "note": "b2.png", "content": "https://example.org/sale" }
  ])");
  dir.Write("data/notice.txt", "공지 내용");
  // Titles come both as one text and as a text for each language. Episode 2 of main 1 has no
  // "free", and the paid purchase tests buy it for 4 coins.
  dir.Write("data/episodes.json", R"([
    { "story": "prologue", "character": 0, "episode": 0,
      "title": { "ko": "프롤로그", "en": "Prologue" } },
    { "story": "main", "character": 1, "episode": 1, "title": "첫 만남",
      "preview": "처음", "free": true },
    { "story": "main", "character": 1, "episode": 2,
      "title": { "ko": "두 번째", "en": "Second" },
      "preview": { "ko": "다음 이야기", "en": "Next story" } },
    { "story": "main", "character": 1, "episode": 3, "title": "세 번째", "preview": "끝" },
    { "story": "main", "character": 2, "episode": 1, "title": "하늘 1", "free": "true" },
    { "story": "side", "character": 1, "episode": 3, "title": "사이드" }
  ])");
  dir.Write("data/gallery.json", R"({
    "1": [ { "illust": "ill_1_1", "title": "사이드 스토리에서" }, { "illust": "ill_1_2" } ]
  })");
  // Prices come as numbers and as text. The 10 of A_2_p must match the wardrobe row of the paid
  // purchase tests.
  dir.Write("data/myvell.json", R"({
    "0": { "background": [ { "item": "b_0", "price": 0 }, { "item": "b_1", "price": "8" } ] },
    "1": {
      "clothes": [ { "item": "A_1_p", "price": 0 },
                   { "item": "A_2_p", "price": 10, "name": { "ko": "후드", "en": "Hoodie" } },
                   { "item": "A_3_p", "price": 15, "isStory": true } ],
      "accessory": [ { "item": "A_1_h", "price": 5 } ]
    }
  })");
  dir.Write("data/myvell_test.json",
            R"({ "1": { "clothes": [ { "item": "A_9_p", "price": 1 } ] } })");
  dir.Write("data/free_apps.json", R"([
    { "pkg": "org.example.garden", "link": "https://example.org/garden", "img": "garden.png",
      "reward": 10, "platform": ["android"] },
    { "pkg": "twitter", "link": "https://example.org/social", "img": "tw.png", "reward": 5 }
  ])");
  // The offerwall tests compare the whole list, so the order, titles and points here are part of
  // what they expect.
  dir.Write("data/offers.json", R"([
    { "id": "survey", "title": "설문 참여", "points": 7 },
    { "id": "quiz", "title": "퀴즈 풀기", "points": 3 }
  ])");
  dir.Write("data/admin.json", R"({ "blocked": ["blocked-1"], "testers": ["tester-1"] })");

  dir.Write("scripts/prologue/0/0.txt", "장소@정문\n[나]안녕\n");
  dir.Write("scripts/prologue/0/0.en.txt", "장소@Gate\n[나]Hello\n");
  // Starts with a UTF-8 byte order mark and ends its line with CR LF, unlike the other scripts.
  dir.Write("scripts/main/1/1.txt", "\xEF\xBB\xBF[지석]어서 오세요, 허허 아가씨.\r\n");
  dir.Write("scripts/main/1/1.test.txt", "테스트 대본\n");
  dir.Write("scripts/main/1/2.txt", "둘째 날\n");
  dir.Write("scripts/side/1/3.txt", "일러스트@ill_1_1\n");

  dir.Write("asset/assets/puppet_new/a", "MODEL-A");
  dir.Write("asset/assets_test/puppet_new/a", "TEST-MODEL-A");
  dir.Write("asset/illust/ill_1_1.png", "\x89PNG-ill");
  dir.Write("asset/banner/b1.png", "\x89PNG-banner");
  dir.Write("free_img/garden.png", "\x89PNG-garden");
  dir.Write("secret.txt", "secret");
}

// Percent-encodes everything but letters, digits and "-_.~", so a space becomes %20 and not "+".
std::string EncodeForm(const Form& form) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < form.size(); ++i) {
    if (i > 0) out += '&';
    for (const std::string* part : {&form[i].first, &form[i].second}) {
      // Unsigned, because the bytes of Korean text are above 127: as a negative char, c >> 4 would
      // index before the start of hex. Byte 0xEC gives "%EC".
      for (unsigned char c : *part) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
          out += static_cast<char>(c);
        } else {
          out += '%';
          out += hex[c >> 4];
          out += hex[c & 15];
        }
      }
      // Compares addresses, not texts, so a key equal to its value still gets one "=". An empty
      // value leaves "key=".
      if (part == &form[i].first) out += '=';
    }
  }
  return out;
}

// db_ is built from dir_, so dir_ has to be declared before it in the class.
TestServer::TestServer(Backend backend, const std::function<void(Config&)>& adjust)
    : db_(backend, dir_) {
  WriteTestContent(dir_);
  Config config;
  config.contentDir = dir_.path().string();
  config.dbPath = db_.location();
  config.offerwallDbPath = (dir_.path() / "offerwall.db").string();
  // After the defaults and before the server is made, so a test can replace any setting or prepare
  // files the server will need.
  if (adjust) adjust(config);
  server_ = std::make_unique<Server>(config);
  if (!server_->Start()) throw std::runtime_error("server did not start: " + server_->Error());
}

TestServer::~TestServer() {
  // Runs before the members are destroyed, so the server has stopped by the time its database is
  // dropped and its folder removed.
  server_->Stop();
}

namespace {

// A bare name is taken as part of the game API: "signup.php" becomes "/_API/velmora/signup.php",
// while "/offerwall/api/points" stays as it is.
std::string Target(const std::string& target) {
  return !target.empty() && target.front() == '/' ? target : "/_API/velmora/" + target;
}

HttpResult ToResult(const httplib::Result& result) {
  // No reply at all gives an empty result rather than an exception, so the caller's check of
  // status or body fails.
  if (!result) return {};
  return {result->status, result->body};
}

}  // namespace

HttpResult TestServer::Get(const std::string& target) {
  // A new client for each call shares no connection, so several threads can send requests through
  // one TestServer.
  httplib::Client client("127.0.0.1", server_->Port());
  client.set_url_encode(false);  // the target goes on the wire exactly as written
  return ToResult(client.Get(Target(target).c_str()));
}

// The body must already be form-encoded; nothing here escapes it.
HttpResult TestServer::PostRaw(const std::string& target, const std::string& body) {
  httplib::Client client("127.0.0.1", server_->Port());
  client.set_url_encode(false);
  return ToResult(client.Post(Target(target).c_str(), body, "application/x-www-form-urlencoded"));
}

// Every balance the tests expect starts from these 30 coins. A failed ASSERT returns only from
// SignUp: the test is marked as failed, but its body goes on.
void TestServer::SignUp(const std::string& uid, const std::string& name) {
  HttpResult r = Post("signup.php", {{"uid", uid},
                                     {"fuid", "f-" + uid},
                                     {"gid", uid + "@example.org"},
                                     {"service", "velmora"},
                                     {"coin", "30"},
                                     {"last_name", name},
                                     {"version", "1.0"}});
  ASSERT_EQ(r.status, 200);
  // Checked besides the status, because the API also answers refusals with 200 and the body
  // "fail".
  ASSERT_NE(r.body, "fail");
}

}  // namespace server::test
