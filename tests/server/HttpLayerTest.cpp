// The server's HTTP layer as careless and hostile clients meet it: bodies over the limit,
// HEAD on endpoints with effects, requests that arrive too slowly, the health probe, the
// access log, a port already in use and a stop with requests under way.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/server/ServerTestSupport.h"

// POSIX leaves this declaration to the program. It has to stand outside the namespaces to refer to
// the global variable, which is later handed to posix_spawn so that the child inherits the
// environment.
extern char** environ;

namespace server::test {
namespace {

using namespace std::chrono_literals;

// A connection that writes exactly what it is given.
class RawConnection {
 public:
  explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawConnection() { ::close(fd_); }
  bool connected() const { return connected_; }
  // The server ended the connection during the last Receive.
  bool closed() const { return closed_; }

  // False once the server has stopped reading.
  bool Send(const std::string& bytes) {
    size_t sent = 0;
    // send may take only part of a large buffer, so the loop carries on from the first unsent
    // byte.
    while (sent < bytes.size()) {
      // Writing to a connection the peer has closed would raise SIGPIPE and end the whole test
      // program; with MSG_NOSIGNAL it is just an error, reported as false.
      ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  // Everything the server writes until it closes or stays silent for `quiet`.
  std::string Receive(std::chrono::milliseconds quiet = 2000ms) {
    std::string text;
    char buffer[4096];
    pollfd p{fd_, POLLIN, 0};
    while (::poll(&p, 1, static_cast<int>(quiet.count())) > 0) {
      ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      closed_ = n <= 0;
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
    return text;
  }

 private:
  int fd_;
  bool connected_ = false;
  bool closed_ = false;
};

// "HTTP/1.1 " is 9 characters long, so the code sits at positions 9 to 11 and a usable reply has
// at least 12 characters. "HTTP/1.1 413 ..." gives 413. An empty or foreign reply gives 0, which
// matches no expected status.
int StatusOf(const std::string& reply) {
  if (reply.rfind("HTTP/1.1 ", 0) != 0 || reply.size() < 12) return 0;
  return std::stoi(reply.substr(9, 3));
}

// `framing` is made of whole header lines, each with its own CRLF. The CRLF added last forms the
// blank line that ends the headers, so callers append the body directly.
std::string PostHead(const std::string& target, const std::string& framing) {
  return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
         "Content-Type: application/x-www-form-urlencoded\r\n" + framing + "\r\n";
}

// Counts entries whose path matches exactly; each comparison adds 0 or 1. The tests take a count
// of 0 as the sign that a request never reached its handler.
int JournalEntriesFor(Server& server, const std::string& path) {
  int n = 0;
  for (const auto& e : server.journal().Entries()) n += e.path == path;
  return n;
}

// The query alone is a complete slot purchase. If the server dropped a bad body but still ran the
// handler, p1's slot count would give it away.
const std::string kSetSlot = "/_API/velmora/update_coin.php?mode=set_slot&uid=p1&service=velmora";

TEST(HttpLayer, BodiesOverTheLimitAreRefusedBeforeAnyHandlerWhateverTheirFraming) {
  // 4 + 1048576 + 16 = 1048596 bytes, 20 more than 1 MiB. The test holds only while the server's
  // limit is below this size.
  const std::string form = "pad=" + std::string((1 << 20) + 16, 'x');
  std::string chunked;
  // Cuts the form into 16 chunks of 65536 bytes, each headed "10000" in hex, and a last one of 20
  // bytes headed "14". Each chunk is small by itself, so only a running total can reveal that the
  // body is too large.
  for (size_t at = 0; at < form.size(); at += 65536) {
    std::string piece = form.substr(at, 65536);
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    chunked += size + piece + "\r\n";
  }
  // A chunk of size zero ends the body, and the empty line after it ends the message.
  chunked += "0\r\n\r\n";
  struct Case {
    const char* name;
    std::string request;
  };
  // The second case sends headers only, so the refusal must come from the declared length without
  // waiting for a body.
  const Case cases[] = {
      {"declared length",
       PostHead(kSetSlot, "Content-Length: " + std::to_string(form.size()) + "\r\n") + form},
      {"declared length, waiting for 100-continue",
       PostHead(kSetSlot,
                "Content-Length: " + std::to_string(form.size()) + "\r\nExpect: 100-continue\r\n")},
      {"chunked", PostHead(kSetSlot, "Transfer-Encoding: chunked\r\n") + chunked},
      {"declared on a GET", "GET " + kSetSlot + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n" +
                                form},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server for each case keeps the slot count and the journal free of traces from the case
    // before.
    TestServer ts;
    ts.SignUp("p1");
    int slotsBefore = ts.server().store().GetPlayer("p1")->slots;
    RawConnection conn(ts.server().Port());
    ASSERT_TRUE(conn.connected());
    // The result is ignored on purpose: the server may refuse and close while the body is still
    // being sent, and what counts is the reply.
    conn.Send(c.request);
    std::string reply = conn.Receive();
    EXPECT_EQ(StatusOf(reply), 413) << reply.substr(0, 200);
    EXPECT_NE(reply.find("request body too large"), std::string::npos);
    EXPECT_EQ(ts.server().store().GetPlayer("p1")->slots, slotsBefore);
    EXPECT_EQ(JournalEntriesFor(ts.server(), "/_API/velmora/update_coin.php"), 0);
  }
}

TEST(HttpLayer, ABodyFramedTwoWaysIsRefusedAndTheConnectionEnded) {
  // What follows each head is a whole second request, a spend: a reader that frames the body
  // differently from the first runs it.
  const std::string spend =
      "GET /_API/velmora/update_coin.php?mode=consume_coin&uid=p1&service=velmora&coin=7 "
      "HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const std::string length = std::to_string(spend.size());
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%zx", spend.size());
  const std::string target = "/_API/velmora/init.php";
  struct Case {
    const char* name;
    std::string framing;
  };
  const Case cases[] = {
      {"two lengths", "Content-Length: 0\r\nContent-Length: " + length + "\r\n"},
      {"two lengths in one header", "Content-Length: 0, " + length + "\r\n"},
      {"a hexadecimal length", "Content-Length: " + std::string(hex) + "\r\n"},
      {"a signed length", "Content-Length: +0\r\n"},
      {"length and chunked", "Content-Length: " + length + "\r\nTransfer-Encoding: chunked\r\n"},
      {"an unknown coding", "Transfer-Encoding: gzip, chunked\r\n"},
      {"identity", "Transfer-Encoding: identity\r\n"},
      {"chunked twice", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n"},
      {"a space before the colon", "Content-Length : " + length + "\r\n"},
      {"a folded length", "X-Pad: 1\r\n Content-Length: " + length + "\r\n"},
  };
  std::mutex mutex;
  std::vector<std::string> lines;
  TestServer ts(Backend::Sqlite, [&](Config& c) {
    c.accessLog = [&](const std::string& line) {
      std::lock_guard lock(mutex);
      lines.push_back(line);
    };
  });
  ts.SignUp("p1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection conn(ts.server().Port());
    ASSERT_TRUE(conn.connected());
    conn.Send(PostHead(target, c.framing) + spend);
    std::string reply = conn.Receive();
    EXPECT_EQ(StatusOf(reply), 400) << reply;
    EXPECT_NE(reply.find("length is ambiguous"), std::string::npos) << reply;
    EXPECT_EQ(reply.find("HTTP/1.1", 1), std::string::npos) << "one reply only: " << reply;
    EXPECT_TRUE(conn.closed());
  }
  EXPECT_EQ(ts.server().store().GetPlayer("p1")->coins, 30);
  EXPECT_EQ(JournalEntriesFor(ts.server(), "/_API/velmora/update_coin.php"), 0);
  EXPECT_EQ(JournalEntriesFor(ts.server(), target), 0);
  std::lock_guard lock(mutex);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) {
                            return l.starts_with("127.0.0.1 POST " + target + " 400 ");
                          }),
            std::size(cases));
}

TEST(HttpLayer, HeadIsRefusedWhereAGetHasEffectsAndServedForFiles) {
  TestServer ts;
  ts.SignUp("p1");
  httplib::Client client("127.0.0.1", ts.server().Port());
  // The targets are already written in their final form, so the client must send them unchanged.
  client.set_url_encode(false);
  struct Case {
    std::string target;
    int status;
  };
  const Case cases[] = {
      {"/_API/velmora/update_coin.php?mode=consume_coin&uid=p1&service=velmora&coin=7", 405},
      {kSetSlot, 405},
      {"/_API/velmora/getuser.php?uid=p1&service=velmora", 405},
      {"/quenwick/api/get_freecoin.php", 405},
      {"/starwick/admin/velmora/", 200},
      {"/starwick/admin/velmora/assets/puppet_new/a", 200},
      {"/healthz", 200},
  };
  for (const auto& c : cases) {
    auto res = client.Head(c.target.c_str());
    // Has to be an ASSERT, since the next line dereferences the result.
    ASSERT_TRUE(res) << c.target;
    EXPECT_EQ(res->status, c.status) << c.target;
  }
  auto player = ts.server().store().GetPlayer("p1");
  // Had the HEAD with coin=7 been run as a GET, 23 would be left of the 30.
  EXPECT_EQ(player->coins, 30);
  EXPECT_EQ(JournalEntriesFor(ts.server(), "/_API/velmora/update_coin.php"), 0);
}

TEST(HttpLayer, ARequestThatArrivesTooSlowlyIsAnswered408AndOthersAreServedMeanwhile) {
  // Shortens the limit on a whole request so that the test does not have to wait out the default.
  TestServer ts(Backend::Sqlite, [](Config& c) { c.requestTimeLimit = 400ms; });
  ts.SignUp("p1");
  int slotsBefore = ts.server().store().GetPlayer("p1")->slots;
  struct Case {
    const char* name;
    std::string start;
    std::string drip;  // sent every 100 ms until the server gives up
  };
  // The first case keeps sending bytes, so a timeout that restarted with each read would never
  // fire; only a limit on the whole request catches it. The second sends 8 of the 40 promised
  // bytes and then nothing.
  const Case cases[] = {
      {"headers one line at a time", "GET /_API/velmora/init.php HTTP/1.1\r\n", "X-Slow: 1\r\n"},
      {"a body that stalls", PostHead(kSetSlot, "Content-Length: 40\r\n") + "pad=1234", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection slow(ts.server().Port());
    ASSERT_TRUE(slow.connected());
    slow.Send(c.start);
    auto begun = std::chrono::steady_clock::now();
    std::string reply;
    // Each round checks that another client is still served, then listens for 100 ms, which also
    // paces the drip. Thirty rounds cap the listening at about 3 s if no answer comes, while a 400
    // ms limit should end it within the first few.
    for (int i = 0; i < 30 && reply.empty(); ++i) {
      EXPECT_EQ(ts.Get("init.php").status, 200);
      if (!c.drip.empty()) slow.Send(c.drip);
      reply = slow.Receive(100ms);
    }
    EXPECT_EQ(StatusOf(reply), 408) << reply;
    EXPECT_NE(reply.find("request timeout"), std::string::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 5s);  // long before the default 10 s
  }
  // The stalled body belonged to a slot purchase, which must not go through on the strength of its
  // query alone.
  EXPECT_EQ(ts.server().store().GetPlayer("p1")->slots, slotsBefore);
}

TEST(HttpLayer, HealthProbeAndAnAccessLogLineWithoutQueryValues) {
  std::mutex mutex;
  std::vector<std::string> lines;
  // The callback refers to mutex and lines, which are declared before the server and therefore
  // outlive it. The lock is needed because lines are added while the test thread reads the vector.
  TestServer ts(Backend::Sqlite, [&](Config& c) {
    c.accessLog = [&](const std::string& line) {
      std::lock_guard lock(mutex);
      lines.push_back(line);
    };
  });
  HttpResult health = ts.Get("/healthz");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body, "ok\n");
  // %0d%0a is an encoded line break. If it were decoded into the log, "forged" would begin a line
  // of its own and break the count of three.
  ts.Get("getuser.php?uid=player123456&service=velmora&lang=ko%0d%0aforged");
  ts.Post("update_coin.php?mode=consume_coin", {{"uid", "player123456"}, {"coin", "3"}});
  // A request's line is written once its reply has gone out, so it may trail the reply.
  for (int i = 0; i < 200; ++i) {
    {
      // The inner block releases the lock before the sleep; holding it would keep the callback
      // from adding the lines being waited for.
      std::lock_guard lock(mutex);
      if (lines.size() >= 3) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::lock_guard lock(mutex);
  ASSERT_EQ(lines.size(), 3u);
  // Each line is written as its own reply goes out, so two quick requests may log in either
  // order: one line each, in any order.
  for (const char* start : {"127.0.0.1 GET /healthz 200 3 ",
                            "127.0.0.1 GET /_API/velmora/getuser.php?uid=player…&service&lang 200 ",
                            "127.0.0.1 POST /_API/velmora/update_coin.php?mode 200 4 "})
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.starts_with(start); }),
              1)
        << start;
  // "velmora&" would appear if the service value were logged with the parameter after it, and
  // "123456" if the uid were kept beyond its first six characters.
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("velmora&"), std::string::npos) << line;
    EXPECT_EQ(line.find("123456"), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("ms")) << line;
  }
}

TEST(HttpLayer, RequestsRefusedBeforeTheyAreReadAreLoggedWithTheirSource) {
  std::mutex mutex;
  std::vector<std::string> lines;
  TestServer ts(Backend::Sqlite, [&](Config& c) {
    c.requestTimeLimit = 300ms;
    c.accessLog = [&](const std::string& line) {
      std::lock_guard lock(mutex);
      lines.push_back(line);
    };
  });
  struct Case {
    std::string request;
    std::string line;  // how the log line starts
  };
  const Case cases[] = {
      {"GET /_API/velmora/init.php?uid=player123456 HTTP/1.1\r\nX-Slow: 1\r\n",
       "127.0.0.1 GET /_API/velmora/init.php?uid=player… 408 "},
      {"GET /" + std::string(10000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "127.0.0.1 GET /aaaa"},
      {"GET /_API/velmora/init.php?player123456&lang=ko HTTP/1.1\r\nHost: x\r\n\r\n",
       "127.0.0.1 GET /_API/velmora/init.php?…&lang 200 "},
  };
  for (const auto& c : cases) {
    RawConnection conn(ts.server().Port());
    ASSERT_TRUE(conn.connected());
    conn.Send(c.request);
    conn.Receive(1000ms);
  }
  for (int i = 0; i < 200; ++i) {
    {
      std::lock_guard lock(mutex);
      if (lines.size() >= std::size(cases)) break;
    }
    std::this_thread::sleep_for(10ms);
  }
  std::lock_guard lock(mutex);
  ASSERT_EQ(lines.size(), std::size(cases));
  for (const auto& c : cases)
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.starts_with(c.line); }),
              1)
        << c.line;
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(" 414 ") != l.npos; }),
            1);
  for (const auto& line : lines) EXPECT_EQ(line.find("123456"), std::string::npos) << line;
}

TEST(HttpLayer, RepliesNameTheConfiguredAddressWhateverTheHostHeaderSays) {
  const std::string request =
      "GET /_API/velmora/get_config.php HTTP/1.1\r\nHost: evil.example:9\r\n"
      "Connection: close\r\n\r\n";
  for (std::string publicUrl : {"", "http://game.example.org:8080"}) {
    SCOPED_TRACE(publicUrl);
    TestServer ts(Backend::Sqlite, [&](Config& c) { c.publicUrl = publicUrl; });
    std::string base = publicUrl.empty() ? ts.server().BaseUrl() : publicUrl;
    RawConnection conn(ts.server().Port());
    ASSERT_TRUE(conn.connected());
    conn.Send(request);
    std::string reply = conn.Receive();
    EXPECT_EQ(StatusOf(reply), 200) << reply;
    EXPECT_NE(reply.find(R"("asset_url":")" + base + "/starwick/admin/velmora/"), std::string::npos)
        << reply;
    EXPECT_EQ(reply.find("evil"), std::string::npos) << reply;
  }
}

// More connections than there are workers, each idle or in the middle of its request: they wait
// without holding a worker, so a normal request is served meanwhile, and each of them still
// gets its answer when its request is complete.
TEST(HttpLayer, ACrowdOfIdleAndDrippingConnectionsLeavesNormalRequestsServed) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_cur < 8000 && limit.rlim_max >= 8000) {
    limit.rlim_cur = 8000;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  ASSERT_GE(limit.rlim_cur, 8000u) << "the machine's open-file limit is too small for this test";
  TestServer ts;
  // In turn: in the middle of a head, idle, in the middle of a body (1,100 of each kind).
  std::vector<std::unique_ptr<RawConnection>> crowd;
  for (int i = 0; i < 3300; ++i) {
    crowd.push_back(std::make_unique<RawConnection>(ts.server().Port()));
    ASSERT_TRUE(crowd.back()->connected());
    if (i % 3 == 0) crowd.back()->Send("GET /_API/velmora/init.php HTTP/1.1\r\nX-Slow: 1\r\n");
    if (i % 3 == 2)
      crowd.back()->Send(PostHead("/_API/velmora/init.php", "Content-Length: 8\r\n") + "pad=");
  }
  httplib::Client client("127.0.0.1", ts.server().Port());
  client.set_connection_timeout(3);
  client.set_read_timeout(3);
  for (int i = 0; i < 5; ++i) {
    auto reply = client.Get("/_API/velmora/init.php");
    ASSERT_TRUE(reply) << i;
    EXPECT_EQ(reply->status, 200);
  }
  // One of the dripping ones ends its head, one of the idle ones sends a whole request.
  crowd[0]->Send("Host: x\r\n\r\n");
  crowd[1]->Send("GET /_API/velmora/init.php HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(StatusOf(crowd[0]->Receive(500ms)), 200);
  EXPECT_EQ(StatusOf(crowd[1]->Receive(500ms)), 200);
}

TEST(HttpLayer, APortInUseIsAStartFailureWithItsReason) {
  TestServer first;
  // The second server gets its own content and database, so the port is the only thing the two can
  // clash over.
  TempDir dir;
  WriteTestContent(dir);
  Config config;
  config.contentDir = dir.path().string();
  config.dbPath = (dir.path() / "second.db").string();
  config.port = first.server().Port();
  Server second(config);
  EXPECT_FALSE(second.Start());
  EXPECT_FALSE(second.Running());
  EXPECT_NE(second.Error().find("Address already in use"), std::string::npos) << second.Error();
  // The failed start must not disturb the server that already holds the port.
  EXPECT_EQ(first.Get("init.php").status, 200);
}

TEST(HttpLayer, StopLetsTheRequestUnderWayFinish) {
  TestServer ts;
  // Holds the reply back for 400 ms, which leaves a window in which a request is known to be under
  // way.
  Override slow;
  slow.path = "init.php";
  slow.body = "late but whole";
  slow.delay = 400ms;
  ts.server().SetOverride(slow);
  // Get blocks until its reply arrives, so it runs on another thread while this one stops the
  // server.
  auto reply = std::async(std::launch::async, [&] { return ts.Get("init.php"); });
  // Long enough for the request to arrive, yet well short of the 400 ms delay, so Stop meets it
  // unfinished.
  std::this_thread::sleep_for(100ms);
  ts.server().Stop();
  HttpResult r = reply.get();
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "late but whole");
  EXPECT_FALSE(ts.server().Running());
}

// The program as an operator runs it: SIGTERM stops it taking connections, the request being
// received is still read to its end and answered, and the program exits 0.
TEST(HttpLayer, SigtermFinishesTheRequestUnderWayThenExits) {
  TempDir dir;
  WriteTestContent(dir);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string content = dir.path().string(), db = (dir.path() / "served.db").string();
  std::vector<std::string> args = {
      VELMORA_SERVER_PROGRAM, "serve", "--content", content, "--db", db, "--port", "0", "--quiet"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  auto readAll = [&] {
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<size_t>(n));
      if (text.find("sister API") != std::string::npos) break;
    }
    return text;
  };
  std::string banner = readAll();
  const std::string kListening = "listening on http://127.0.0.1:";
  size_t at = banner.find(kListening);
  ASSERT_NE(at, std::string::npos) << banner;
  int port = std::stoi(banner.substr(at + kListening.size()));

  httplib::Client client("127.0.0.1", port);
  auto signup = client.Post("/_API/velmora/signup.php",
                            EncodeForm({{"uid", "p1"},
                                        {"service", "velmora"},
                                        {"coin", "30"},
                                        {"last_name", "아가씨"},
                                        {"version", "1.0"}}),
                            "application/x-www-form-urlencoded");
  ASSERT_TRUE(signup);
  ASSERT_EQ(signup->status, 200);
  auto spend = client.Post(
      "/_API/velmora/update_coin.php",
      EncodeForm({{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "12"}}),
      "application/x-www-form-urlencoded");
  ASSERT_TRUE(spend && spend->body == "ok");  // the slot below is paid for

  const std::string form = "mode=set_slot&uid=p1&service=velmora";
  RawConnection conn(port);
  ASSERT_TRUE(conn.connected());
  conn.Send(PostHead("/_API/velmora/update_coin.php",
                     "Content-Length: " + std::to_string(form.size()) + "\r\n") +
            form.substr(0, 10));
  std::this_thread::sleep_for(150ms);
  ::kill(pid, SIGTERM);
  std::this_thread::sleep_for(250ms);
  conn.Send(form.substr(10));
  std::string reply = conn.Receive();
  EXPECT_EQ(StatusOf(reply), 200) << reply;
  EXPECT_TRUE(reply.ends_with("\r\n\r\n3")) << reply;  // two slots to start with, one bought

  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::string rest;
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) rest.append(buffer, n);
  ::close(out[0]);
  EXPECT_NE(rest.find("velmora-server stopped"), std::string::npos) << rest;
  EXPECT_EQ((*Store::Open(db))->GetPlayer("p1")->slots, 3);
}

}  // namespace
}  // namespace server::test
