/*
 * Drives HttpClient against a LoopbackServer in the same process and checks what each call ends
 * with, and often what reached the server. A test starts a call, turns the client over through
 * WaitFor until Done() holds, and only then reads Response(). The server answers on its own
 * threads; its journal shows which requests arrived, and its gate keeps a reply back for as long
 * as a test needs a call to stay in flight.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using test::LoopbackServer;

// Waits (bounded, so a broken client fails instead of hanging) until the condition holds.
bool WaitFor(HttpClient& client, const std::function<bool()>& condition) {
  // The condition is tested before each wait, so one that already holds costs no wait at all.
  for (int i = 0; i < 400 && !condition(); ++i) client.Wait(50);
  // Asked once more because the loop may run out on its count just after the last Wait made the
  // condition true.
  return condition();
}

// False means the call never finished within the bound. Callers assert on it before they touch
// Response().
bool WaitDone(HttpClient& client, const std::shared_ptr<HttpCall>& call) {
  return WaitFor(client, [&] { return call->Done(); });
}

// Encoding works on bytes, not characters: "한" is three bytes in UTF-8 and becomes three escapes.
// A space becomes %20, not '+'.
TEST(PercentEncodeTest, KeepsUnreservedAndEncodesEveryOtherByte) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"AZaz09-._~", "AZaz09-._~"}, {"a b", "a%20b"}, {"&=+?/%#", "%26%3D%2B%3F%2F%25%23"},
      {"한", "%ED%95%9C"},          {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
  // Fields keep the order given ("b" stays ahead of "a b"), names are encoded like values, and an
  // empty value keeps its '='.
  EXPECT_EQ(EncodeForm({{"b", "2"}, {"a b", "x&y"}, {"a", ""}}), "b=2&a%20b=x%26y&a=");
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Declared before the client so that it is destroyed after it: the client has given up its calls
  // by the time the server shuts down and joins its thread.
  LoopbackServer server;
  HttpClient client;
};

// An error status is not a transport error. For 404 and 500 the exchange itself worked, so
// transportError stays false while Failed() is true and errorText names the status. The /redirect
// row ends with the status and body of /bytes, the page it leads to.
TEST_F(HttpClientTest, ReportsStatusAndBody) {
  struct Case {
    std::string path;
    long status;
    bool failed;
    std::string body, errorText;
  } cases[] = {
      {"/status/200", 200, false, "ok", ""},
      {"/status/404", 404, true, "ok", "HTTP 404"},  // failed even though the body reads "ok"
      {"/status/500", 500, true, "ok", "HTTP 500"},
      {"/bytes", 200, false, std::string("\x89PNG\0\x01", 6), ""},
      {"/redirect", 200, false, std::string("\x89PNG\0\x01", 6), ""},
  };
  for (const auto& c : cases) {
    auto call = client.Get(server.Base() + c.path);
    ASSERT_TRUE(WaitDone(client, call)) << c.path;
    const HttpResponse& r = call->Response();
    EXPECT_FALSE(r.transportError) << c.path;
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.Failed(), c.failed) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
    EXPECT_EQ(r.errorText, c.errorText) << c.path;
  }
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWithinTheServerFirstAsked) {
  LoopbackServer other;  // another port: another server as far as the client knows
  struct Case {
    const char* name;
    bool post;
    int status;
    std::string to;
    bool followed;
    const char* method;  // of the leg that reaches /echo
  } cases[] = {
      {"307 within", true, 307, server.Base() + "/echo?leg=2", true, "POST"},
      {"303 within", true, 303, "/echo?leg=2", true, "GET"},
      {"302 within", false, 302, server.Base() + "/echo?leg=2", true, "GET"},
      {"307 to another port", true, 307, other.Base() + "/echo?leg=2", false, ""},
      {"302 to another port", false, 302, other.Base() + "/echo?leg=2", false, ""},
      {"301 to another scheme", false, 301, "https://127.0.0.1" + server.Base().substr(16), false,
       ""},
      {"308 to another host", true, 308, "http://localhost:1/echo", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FormFields query = {{"status", std::to_string(c.status)}, {"to", c.to}};
    // Stands for data that must not leave the first server. A 307 or 308 asks for the POST to be
    // repeated with its body, so following one elsewhere would hand these fields over.
    const FormFields secret = {{"uid", "player-uid-1"}, {"token", "push-token-1"}};
    // Status and target travel in the URL even for a POST, which leaves the secret fields alone in
    // the body. The GET rows never send them.
    auto call = c.post ? client.Post(server.Base() + "/redirect-to?" + EncodeForm(query), secret)
                       : client.Get(server.Base() + "/redirect-to", query);
    ASSERT_TRUE(WaitDone(client, call));
    const HttpResponse& r = call->Response();
    // The journal grows from case to case and /redirect-to writes nothing into it, so after a
    // followed redirect the last entry is that case's /echo leg.
    auto seen = server.Journal();
    if (c.followed) {
      EXPECT_FALSE(r.Failed()) << r.errorText;
      EXPECT_EQ(r.body, "ok");
      ASSERT_FALSE(seen.empty());
      EXPECT_EQ(seen.back().method, c.method);
      // A 307 repeats the POST with its body intact; a 303 turns it into a GET, which must arrive
      // without one.
      EXPECT_EQ(seen.back().body, std::string(c.method) == "POST" ? EncodeForm(secret) : "");
    } else {
      EXPECT_TRUE(r.transportError);
      EXPECT_EQ(r.errorText, "Redirect to another server refused");
      EXPECT_EQ(r.body, "");
    }
    // The rows for another port point at this server's /echo, which records whatever arrives, so
    // an empty journal proves that not even a bare request got through.
    EXPECT_TRUE(other.Journal().empty());
  }
}

TEST_F(HttpClientTest, RefusedConnectionIsTransportError) {
  auto call = client.Get("http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/");
  ASSERT_TRUE(WaitDone(client, call));
  EXPECT_TRUE(call->Response().transportError);
  EXPECT_TRUE(call->Response().Failed());
  // No reply came, so there is no status to report; 0 stands for that.
  EXPECT_EQ(call->Response().status, 0);
  EXPECT_FALSE(call->Response().errorText.empty());
}

TEST_F(HttpClientTest, QueryArrivesInOrderEncodedAndDecodes) {
  const std::string korean = "이름 & 값=1";
  auto plain =
      client.Get(server.Base() + "/echo", {{"uid", "u1"}, {"mode", "x"}, {"name", korean}});
  // The path already has a query, so the extra field must be joined with '&' instead of a second
  // '?'.
  auto joined = client.Get(server.Base() + "/echo?mode=countCheck", {{"uid", "u2"}});
  ASSERT_TRUE(WaitFor(client, [&] { return plain->Done() && joined->Done(); }));

  EXPECT_EQ(plain->Method(), "GET");
  EXPECT_TRUE(server.Received("/echo?uid=u1&mode=x&name=" + PercentEncode(korean)));
  EXPECT_TRUE(server.Received("/echo?mode=countCheck&uid=u2"));
  // Both requests were in flight together and may have arrived in either order, so the entry is
  // looked up by its uid and not by position.
  for (const auto& seen : server.Journal()) {
    if (seen.target.find("uid=u1") == std::string::npos) continue;
    using P = std::pair<std::string, std::string>;
    // The server keeps decoded parameters sorted by name, hence mode, name, uid. The order as sent
    // is checked above on the raw target.
    EXPECT_EQ(seen.params, (std::vector<P>{{"mode", "x"}, {"name", korean}, {"uid", "u1"}}));
  }
}

TEST_F(HttpClientTest, PostSendsFormFieldsInOrder) {
  const std::string text = "a&b=c d 한글";
  auto call =
      client.Post(server.Base() + "/echo",
                  {{"uid", "u 1"}, {"mode", "error"}, {"service", "velmora"}, {"error_log", text}});
  ASSERT_TRUE(WaitDone(client, call));
  EXPECT_FALSE(call->Response().Failed());
  EXPECT_EQ(call->Method(), "POST");

  const auto journal = server.Journal();
  ASSERT_EQ(journal.size(), 1u);
  const auto& seen = journal[0];
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.target, "/echo");
  EXPECT_EQ(seen.body,
            "uid=u%201&mode=error&service=velmora&error_log=a%26b%3Dc%20d%20%ED%95%9C%EA%B8%80");
  EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
  // With an Expect header the client would hold its body back until the server agreed to take it.
  EXPECT_FALSE(seen.hasExpect);
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(seen.params,
            (std::vector<P>{
                {"error_log", text}, {"mode", "error"}, {"service", "velmora"}, {"uid", "u 1"}}));
}

TEST_F(HttpClientTest, ManyInFlightCompleteInAnyOrder) {
  std::vector<std::string> completed;
  // The name is copied into the handler, which runs long after this parameter is gone; the list is
  // held by reference and outlives the waits below.
  auto track = [&](const std::shared_ptr<HttpCall>& call, std::string name) {
    call->OnDone([&completed, name] { completed.push_back(name); });
  };
  auto held = client.Get(server.Base() + "/gate/held");
  auto quick1 = client.Get(server.Base() + "/status/200");
  auto quick2 = client.Get(server.Base() + "/bytes");
  track(held, "held");
  track(quick1, "quick1");
  track(quick2, "quick2");
  // Calls count as in flight from the moment they are made, before the first Wait.
  EXPECT_EQ(client.InFlight(), 3u);

  ASSERT_TRUE(WaitFor(client, [&] { return quick1->Done() && quick2->Done(); }));
  EXPECT_FALSE(held->Done());
  EXPECT_EQ(client.InFlight(), 1u);

  server.OpenGate();
  ASSERT_TRUE(WaitDone(client, held));
  EXPECT_EQ(held->Response().body, "held");
  EXPECT_EQ(client.InFlight(), 0u);
  ASSERT_EQ(completed.size(), 3u);  // each handler exactly once
  // The two quick calls may finish in either order, so only the last place is certain.
  EXPECT_EQ(completed.back(), "held");
}

// The gate stays shut throughout this test, so no reply ever comes and only the limit under test
// can end the call.
TEST_F(HttpClientTest, LimitsFailAsTransportError) {
  struct Case {
    const char* name;
    std::optional<HttpOptions> perRequest;
    HttpOptions defaults;
  } cases[] = {
      {"time limit", HttpOptions{0.3, 0, 0}, {}},
      {"default low-speed limit", std::nullopt, HttpOptions{0, 1000, 1}},
  };
  for (const auto& c : cases) {
    // Set anew for each case, so the first row runs with plain defaults and the second, which
    // passes no options of its own, depends on these.
    client.SetDefaultOptions(c.defaults);
    auto call = client.Get(server.Base() + "/gate/slow", c.perRequest);
    ASSERT_TRUE(WaitDone(client, call)) << c.name;
    EXPECT_TRUE(call->Response().transportError) << c.name;
    EXPECT_EQ(call->Response().status, 0) << c.name;
    EXPECT_FALSE(call->Response().errorText.empty()) << c.name;
  }
}

// A peer that sends without end is cut off at the size limit while the body arrives, whether
// it declares its length or not; a body of exactly the limit still arrives whole.
TEST_F(HttpClientTest, ABodyPastItsSizeLimitFailsWhileItArrives) {
  // The rows sit on both sides of the edge: 65536 bytes arrive whole, 65537 fail.
  constexpr size_t kLimit = 64 * 1024;
  constexpr size_t kHuge = size_t{1} << 30;
  struct Case {
    std::string path;
    bool failed;
  } cases[] = {
      {"/flood/" + std::to_string(kHuge), true},      {"/declared/" + std::to_string(kHuge), true},
      {"/flood/" + std::to_string(kLimit + 1), true}, {"/flood/" + std::to_string(kLimit), false},
      {"/declared/" + std::to_string(kLimit), false},
  };
  for (const auto& c : cases) {
    HttpOptions options;
    options.maxBodyBytes = kLimit;
    auto call = client.Get(server.Base() + c.path, options);
    ASSERT_TRUE(WaitDone(client, call)) << c.path;
    const HttpResponse& r = call->Response();
    EXPECT_EQ(r.transportError, c.failed) << c.path;
    if (c.failed) {
      EXPECT_EQ(r.errorText, "reply larger than 65536 bytes") << c.path;
      // Up to 64 KiB had arrived by then, but a failed call hands out no partial body.
      EXPECT_TRUE(r.body.empty()) << c.path;
    } else {
      EXPECT_EQ(r.status, 200) << c.path;
      EXPECT_EQ(r.body, std::string(kLimit, 'x')) << c.path;
    }
  }
  // The gigabyte replies were given up long before their end.
  EXPECT_LT(server.FloodBytesSent(), size_t{64} << 20);
}

// A body saved to a file never sits in memory; the file holds exactly the body, and a request
// that fails leaves no file behind.
TEST_F(HttpClientTest, ABodySavedToAFileArrivesThereAndAFailureLeavesNoFile) {
  test_support::TempFolder folder("velmora-net");
  constexpr size_t kLimit = 1 << 20;
  struct Case {
    std::string path;
    bool saved;
    size_t bytes;
  } cases[] = {
      {"/flood/" + std::to_string(kLimit), true, kLimit},
      {"/declared/300000", true, 300000},
      {"/flood/" + std::to_string(kLimit + 1), false, 0},
      {"/status/404", false, 0},
  };
  // Numbers the target files, so that no case can find a file left by an earlier one.
  int n = 0;
  for (const auto& c : cases) {
    HttpOptions options;
    options.maxBodyBytes = kLimit;
    // The "downloads" folder does not exist yet; the client has to make it.
    options.saveTo = folder.path() / "downloads" / std::to_string(n++);
    auto call = client.Get(server.Base() + c.path, options);
    ASSERT_TRUE(WaitDone(client, call)) << c.path;
    const HttpResponse& r = call->Response();
    // Holds for the failures too: the "ok" that came with the 404 shows up neither here nor in a
    // file.
    EXPECT_TRUE(r.body.empty()) << c.path;
    EXPECT_EQ(!r.Failed(), c.saved) << c.path;
    EXPECT_EQ(std::filesystem::exists(options.saveTo), c.saved) << c.path;
    if (!c.saved) continue;
    EXPECT_EQ(r.savedFile, options.saveTo);
    EXPECT_EQ(ReadFile(r.savedFile).value_or(""), std::string(c.bytes, 'x')) << c.path;
    EXPECT_EQ(call->Received(), c.bytes);
    EXPECT_EQ(std::filesystem::status(r.savedFile).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
}

TEST_F(HttpClientTest, ReleasedCallIsDroppedAndClientGoesOn) {
  auto call = client.Get(server.Base() + "/gate/dropped");
  // The server records a gated request before holding it, so from here on the call is known to be
  // truly under way.
  ASSERT_TRUE(WaitFor(client, [&] { return server.Received("/gate/dropped"); }));
  // Drops the test's only reference; a single Poll must then be enough for the client to forget
  // the transfer.
  call.reset();
  client.Poll();
  EXPECT_EQ(client.InFlight(), 0u);

  server.OpenGate();
  auto next = client.Get(server.Base() + "/status/200");
  ASSERT_TRUE(WaitDone(client, next));
  EXPECT_EQ(next->Response().status, 200);
}

TEST_F(HttpClientTest, CancelCompletesAsAbortedWithoutRunningHandler) {
  auto call = client.Get(server.Base() + "/gate/cancelled");
  bool ran = false;
  call->OnDone([&] { ran = true; });
  ASSERT_TRUE(WaitFor(client, [&] { return server.Received("/gate/cancelled"); }));

  call->Cancel();
  // Cancel takes effect at once, with no Poll or Wait in between.
  EXPECT_TRUE(call->Done());
  EXPECT_TRUE(call->Response().transportError);
  EXPECT_EQ(client.InFlight(), 0u);
  server.OpenGate();
  // A further round trip gives a late completion of the cancelled call the chance to run its
  // handler, which the check on ran would then catch.
  auto next = client.Get(server.Base() + "/gate/after");
  ASSERT_TRUE(WaitDone(client, next));
  EXPECT_FALSE(ran);
  EXPECT_EQ(call->Response().body, "");
}

// The inner scope destroys the client while the test still holds the call. The call must end as
// aborted, or its holder would wait for a completion that nobody is left to deliver.
TEST(HttpClientLifetimeTest, CallOutlivingClientEndsAborted) {
  LoopbackServer server;
  std::shared_ptr<HttpCall> call;
  {
    HttpClient client;
    call = client.Get(server.Base() + "/gate/orphan");
    client.Poll();
  }
  EXPECT_TRUE(call->Done());
  EXPECT_TRUE(call->Response().transportError);
}

}  // namespace
}  // namespace engine
