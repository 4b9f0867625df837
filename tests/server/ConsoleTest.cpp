// The operators' console and the metrics, over real HTTP, on both backends.
#include <httplib.h>

#include <chrono>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/Cli.h"
#include "server/admin/Operators.h"
#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

// The fixture registers the operator with this password and SignedIn() signs in with it, so both
// must use the same value.
constexpr const char* kPassword = "a long enough password";
// Holds no NUL byte, so a std::string built from the pointer keeps the whole picture and the later
// body comparison covers every byte. The \x89 escape ends at P because P is no hex digit.
constexpr const char* kPng = "\x89PNG\r\n\x1a\n-a-tiny-picture";

// A browser as far as the console cares: it keeps the cookies it is given and reads the form
// token from the page it was shown last.
class Operator {
 public:
  // Expects the port of the admin listener; what the game itself would request goes through srv_
  // instead.
  explicit Operator(int port) : client_("127.0.0.1", port) {}

  // httplib does not follow redirects unless told to, so a test sees the 303 and its Location
  // header rather than the page behind them.
  httplib::Result Get(const std::string& path) {
    auto res = client_.Get(path.c_str(), Headers());
    Keep(res);
    return res;
  }
  // form as written; "csrf" is added from the last page unless the form names it.
  httplib::Result Post(const std::string& path, Form form) {
    // A form that names csrf is sent untouched, even with an empty value. With {"csrf", ""} named
    // becomes true, nothing is appended, and the server really gets an empty token.
    bool named = false;
    for (const auto& [name, value] : form) named = named || name == "csrf";
    if (!named) form.emplace_back("csrf", csrf_);
    auto res = client_.Post(path.c_str(), Headers(), EncodeForm(form),
                            "application/x-www-form-urlencoded");
    // Replies to posts count too: the cookie that a successful sign-in sets is picked up here and
    // sent with the next request.
    Keep(res);
    return res;
  }
  // Unlike Post(), adds no token. The caller puts a csrf item among the parts, usually from
  // Token(), and without it the upload is refused.
  httplib::Result Upload(const std::string& path, const httplib::MultipartFormDataItems& items) {
    auto res = client_.Post(path.c_str(), Headers(), items);
    Keep(res);
    return res;
  }
  int SignIn(const std::string& name, const std::string& password) {
    // The sign-in form has a token and a cookie of its own that must match, so the page is fetched
    // before each attempt. Posting without this step would give 403 instead of a verdict on the
    // password.
    Get("/admin/login");
    return Post("/admin/login", {{"name", name}, {"password", password}})->status;
  }
  // Opens a page so that its form token is the one sent next.
  std::string Page(const std::string& path) {
    auto res = Get(path);
    return res ? res->body : std::string();
  }
  // Keeps csrf_, so the next post carries a token that has no cookie to go with it.
  void ForgetCookies() { cookies_.clear(); }
  const std::string& Token() const { return csrf_; }

 private:
  httplib::Headers Headers() const {
    std::string cookie;
    // Joins the cookies into one header in name order, each followed by a separator: a=1 and b=2
    // become "a=1; b=2; ".
    for (const auto& [name, value] : cookies_) cookie += name + "=" + value + "; ";
    return cookie.empty() ? httplib::Headers{} : httplib::Headers{{"Cookie", cookie}};
  }
  // Takes over cookies and the form token from a reply. A request that got no reply leaves both as
  // they were.
  void Keep(const httplib::Result& res) {
    if (!res) return;
    // The headers are a multimap, so several Set-Cookie entries sit next to each other and the
    // loop runs until the key changes.
    for (auto it = res->headers.find("Set-Cookie");
         it != res->headers.end() && it->first == "Set-Cookie"; ++it) {
      // Cuts the attributes off: "sid=ab; Path=/" leaves "sid=ab". Without a semicolon find()
      // gives npos and substr() keeps the whole text.
      std::string pair = it->second.substr(0, it->second.find(';'));
      size_t eq = pair.find('=');
      // A later cookie of the same name replaces the earlier one. Expiry attributes are ignored,
      // so an entry stays until ForgetCookies(), with the last value the server sent.
      cookies_[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    std::smatch m;
    // The raw string needs its own delimiter because the pattern contains )" and a plain R"( would
    // end there. Static, so the expression is compiled once.
    static const std::regex token(R"re(name="csrf" value="([0-9a-f]+)")re");
    // Takes the first token on the page; a reply without one, such as a bare redirect, leaves the
    // previous token in use.
    if (std::regex_search(res->body, m, token)) csrf_ = m[1];
  }

  httplib::Client client_;
  std::map<std::string, std::string> cookies_;
  // Empty until a page with a token has been seen, so a post before that sends an empty csrf
  // field.
  std::string csrf_;
};

// googletest builds a new fixture for each test and backend, so each test starts with its own
// server, one operator named support and one player p1.
class ConsoleTest : public ::testing::TestWithParam<Backend> {
 protected:
  // Port 0 asks the system for any free port, which is why the tests read the real one from
  // AdminPort().
  ConsoleTest() : srv_(GetParam(), [](Config& c) { c.adminPort = 0; }) {
    // Works on the running server's own database, so the account can sign in without a restart.
    admin::Operators operators(srv_.server().store().database());
    EXPECT_EQ(operators.Add("support", kPassword, "(test)"), admin::Operators::Added::Ok);
    // p1 starts with 30 coins; the balances expected in the tests below are counted from there.
    srv_.SignUp("p1");
  }

  // Uses EXPECT because the ASSERT macros return without a value and so do not compile in a
  // function that returns one. Tests open a page before their first post, so that the token comes
  // from a page of the signed-in session.
  Operator SignedIn() {
    Operator op(srv_.server().AdminPort());
    EXPECT_EQ(op.SignIn("support", kPassword), 303);
    return op;
  }
  // Asks the game's endpoint rather than the store, so it shows what a client would read,
  // including "fail" for a blocked player.
  std::string Balance(const std::string& uid) {
    return srv_.Get("getuser.php?mode=getCoinInfo&uid=" + uid + "&service=velmora").body;
  }
  std::string Audit(Operator& op) { return op.Page("/admin/audit"); }

  TestServer srv_;
};

TEST_P(ConsoleTest, RefusesWithoutSessionPasswordOrFormToken) {
  Operator stranger(srv_.server().AdminPort());
  // Without a session, reading a page leads to the sign-in form, while a post is refused outright
  // with 403.
  auto page = stranger.Get("/admin/player?uid=p1");
  EXPECT_EQ(page->status, 303);
  EXPECT_EQ(page->get_header_value("Location"), "/admin/login");
  EXPECT_EQ(stranger.Get("/admin/banner-picture?name=a.png")->status, 303);
  Form grant = {{"uid", "p1"}, {"direction", "grant"}, {"amount", "100"}, {"reason", "x"}};
  EXPECT_EQ(stranger.Post("/admin/player/coins", grant)->status, 403);
  // A wrong password and an unknown name get the same status, so the status does not tell which
  // names exist.
  EXPECT_EQ(stranger.SignIn("support", "not the password"), 401);
  EXPECT_EQ(stranger.SignIn("nobody", kPassword), 401);
  // The sign-in form's token must match its cookie.
  stranger.ForgetCookies();
  // Name and password are right here and the token is the one from the last sign-in page. Only the
  // cookie is gone, so the 403 comes from the missing match.
  EXPECT_EQ(stranger.Post("/admin/login", {{"name", "support"}, {"password", kPassword}})->status,
            403);

  Operator op = SignedIn();
  op.Page("/admin/player?uid=p1");
  // Shows that this exact form is accepted with a session and its token, so the refusals in the
  // loop below can be put down to the token.
  EXPECT_EQ(op.Post("/admin/player/coins", grant)->status, 303);  // the form's own token
  struct Case {
    const char* what;
    Form form;
  };
  for (const Case& c :
       {Case{"no token", {{"csrf", ""}}}, Case{"a wrong token", {{"csrf", "00ff"}}}}) {
    // Starts from a fresh copy each time, so the csrf entry of one case does not pile up with that
    // of the next.
    Form form = grant;
    form.insert(form.end(), c.form.begin(), c.form.end());
    EXPECT_EQ(op.Post("/admin/player/coins", form)->status, 403) << c.what;
    EXPECT_EQ(
        op.Post("/admin/player/list", {{"uid", "p1"}, {"list", "blocked"}, {"on", "1"}, c.form[0]})
            ->status,
        403)
        << c.what;
  }
  // Each further grant let through would add 100, so a single accepted bad token would show as
  // 230.
  EXPECT_EQ(Balance("p1"), "130");  // 30 + the one grant with its token
  EXPECT_FALSE(srv_.server().store().InList(UidList::Blocked, "p1"));
  // After signing out the session is gone.
  op.Page("/admin/players");
  // The token for this post comes from the players page opened just before.
  EXPECT_EQ(op.Post("/admin/logout", {})->status, 303);
  EXPECT_EQ(op.Get("/admin/players")->status, 303);
}

TEST_P(ConsoleTest, RepeatedFailedSignInsAreSlowedDown) {
  Operator op(srv_.server().AdminPort());
  // Counting with the server's own constant keeps the test in step when the number of free
  // failures changes. Each of these attempts is still answered 401; the next one is not.
  for (int i = 0; i < admin::Operators::kFreeFailures; ++i) {
    EXPECT_EQ(op.SignIn("support", "wrong password " + std::to_string(i)), 401);
  }
  // The right password is not even looked at until the wait is over.
  op.Get("/admin/login");
  // Posts by hand instead of through SignIn(), which returns just the status, because the header
  // and the body are checked as well.
  auto res = op.Post("/admin/login", {{"name", "support"}, {"password", kPassword}});
  EXPECT_EQ(res->status, 429);
  EXPECT_EQ(res->get_header_value("Retry-After"), "1");
  EXPECT_NE(res->body.find("Too many failed sign-ins"), std::string::npos);
  // Must outlast the announced wait of one second; the same password is then accepted.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(op.SignIn("support", kPassword), 303);
  // Both the failed attempts and the imposed wait leave audit entries, and support can read them
  // after signing in.
  std::string audit = Audit(op);
  EXPECT_NE(audit.find("wrong name or password"), std::string::npos);
  EXPECT_NE(audit.find("too many failures: wait 1 s"), std::string::npos);
}

TEST_P(ConsoleTest, PlayerActionsChangeWhatTheGameReadsAndAreAudited) {
  Operator op = SignedIn();
  std::string page = op.Page("/admin/players?q=p1");
  EXPECT_NE(page.find("href=\"/admin/player?uid=p1\""), std::string::npos);
  op.Page("/admin/player?uid=p1");
  // Every call sends the same reason, which is looked for later in the coin log and in the audit
  // rows. The token is that of the player page opened above.
  auto coins = [&](const char* direction, const char* amount) {
    return op
        .Post("/admin/player/coins", {{"uid", "p1"},
                                      {"direction", direction},
                                      {"amount", amount},
                                      {"reason", "support ticket 42"}})
        ->status;
  };
  // The balance runs 30 + 20 = 50, then 50 - 5 = 45. Taking 46 exceeds it by one and conflicts,
  // and an amount of 0 is a bad request, so 45 remains.
  EXPECT_EQ(coins("grant", "20"), 303);
  EXPECT_EQ(coins("take", "5"), 303);
  EXPECT_EQ(coins("take", "46"), 409);  // more than the balance
  EXPECT_EQ(coins("grant", "0"), 400);
  EXPECT_EQ(Balance("p1"), "45");

  EXPECT_EQ(
      op.Post("/admin/player/list", {{"uid", "p1"}, {"list", "blocked"}, {"on", "1"}})->status,
      303);
  // A uid that has not signed up can be listed as well, and back=lists chooses where the redirect
  // leads.
  EXPECT_EQ(op.Post("/admin/player/list",
                    {{"uid", "later-player"}, {"list", "testers"}, {"on", "1"}, {"back", "lists"}})
                ->get_header_value("Location"),
            "/admin/lists");
  EXPECT_NE(srv_.Get("get_script_test.php?mode=blackuser").body.find("p1"), std::string::npos);
  EXPECT_NE(srv_.Get("get_script_test.php?mode=testuid").body.find("later-player"),
            std::string::npos);
  // While blocked, p1 gets "fail" instead of a balance. The coins are kept, as the read after
  // unblocking shows.
  EXPECT_EQ(srv_.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora").body, "fail");
  EXPECT_EQ(
      op.Post("/admin/player/list", {{"uid", "p1"}, {"list", "blocked"}, {"on", "0"}})->status,
      303);
  EXPECT_EQ(Balance("p1"), "45");

  page = op.Page("/admin/player?uid=p1");
  EXPECT_NE(page.find("<td id=\"balance\">45</td>"), std::string::npos);
  EXPECT_NE(page.find("operator support: support ticket 42"), std::string::npos);  // coin log
  std::string audit = Audit(op);
  // The two value cells hold the state before and after the action: 30 to 50 for the grant, 50 to
  // 45 for the take.
  for (const char* row :
       {"<td>support</td><td>grant coins</td><td>p1</td><td><pre class=\"value\">30</pre></td>"
        "<td><pre class=\"value\">50</pre></td><td>support ticket 42</td>",
        "<td>take coins</td><td>p1</td><td><pre class=\"value\">50</pre></td>"
        "<td><pre class=\"value\">45</pre></td>",
        "<td>block</td><td>p1</td><td><pre class=\"value\">not blocked</pre></td>"
        "<td><pre class=\"value\">blocked</pre></td>",
        "<td>unblock</td><td>p1</td>", "<td>add tester</td><td>later-player</td>"}) {
    EXPECT_NE(audit.find(row), std::string::npos) << row;
  }
  // The accepted take started from 50, so a take row starting at 45 could only stem from the
  // refused one.
  EXPECT_EQ(audit.find("<td>take coins</td><td>p1</td><td><pre class=\"value\">45"),
            std::string::npos);  // the refused take left no entry
}

TEST_P(ConsoleTest, NoticesAreWhatTheGameIsAnsweredNext) {
  Operator op = SignedIn();
  op.Page("/admin/notices");
  // The text has the CRLF line break that a browser form sends; the game must get a plain line
  // feed. The \n in the raw string below is the JSON escape, not a line break.
  EXPECT_EQ(op.Post("/admin/notices/notice", {{"text", "점검 안내\r\n22시"}})->status, 303);
  EXPECT_EQ(srv_.Get("get_script_test.php?mode=getNotice").body,
            R"({"data":[{"content":"점검 안내\n22시"}]})");
  EXPECT_EQ(op.Post("/admin/notices/update", {{"version", "1.6"}})->status, 303);
  EXPECT_EQ(op.Post("/admin/notices/update", {{"version", "soon"}})->status, 400);
  // Read after both posts, so it also shows that the refused "soon" did not replace 1.6.
  EXPECT_NE(srv_.Get("init.php").body.find(R"("update":"1.6")"), std::string::npos);

  // A new banner: its picture is served where the game fetches banner pictures.
  auto added = op.Upload("/admin/banners/add", {{"csrf", "", "", ""},
                                                {"picture", kPng, "new.png", "image/png"},
                                                {"link", "https://example.org/event", "", ""}});
  EXPECT_EQ(added->status, 403);  // the multipart form needs its token too
  op.Page("/admin/notices");
  // One token serves both uploads that follow. The second is answered 400 and not 403, so it is
  // turned down for its picture rather than its token.
  std::string token = op.Token();
  added = op.Upload("/admin/banners/add", {{"csrf", token, "", ""},
                                           {"picture", kPng, "new.png", "image/png"},
                                           {"link", "https://example.org/event", "", ""}});
  EXPECT_EQ(added->status, 303);
  EXPECT_EQ(op.Upload("/admin/banners/add", {{"csrf", token, "", ""},
                                             {"picture", "<svg onload=x>", "x.svg", "image/svg"},
                                             {"link", "https://example.org/", "", ""}})
                ->status,
            400);
  auto news = nlohmann::json::parse(srv_.Get("get_script_test.php?mode=getNews").body);
  // ASSERT, because the next lines index the third entry.
  ASSERT_EQ(news["data"].size(), 3u);  // the content's two, then the new one
  // The stored picture name is read from the reply, not assumed to be the uploaded new.png; the
  // move and remove requests need it.
  std::string note = news["data"][2]["note"];
  EXPECT_EQ(news["data"][2]["content"], "https://example.org/event");
  EXPECT_EQ(srv_.Get("/starwick/admin/velmora/banner/" + note).body, kPng);

  op.Page("/admin/notices");
  // A banner is addressed by index and note together. After the move from 2 to 1 the old pair no
  // longer matches, so a request from an outdated page cannot remove the banner that took its
  // place.
  EXPECT_EQ(op.Post("/admin/banners/move", {{"index", "2"}, {"note", note}, {"dir", "up"}})->status,
            303);
  EXPECT_EQ(op.Post("/admin/banners/remove", {{"index", "2"}, {"note", note}})->status,
            400);  // not there any more: it moved
  news = nlohmann::json::parse(srv_.Get("get_script_test.php?mode=getNews").body);
  EXPECT_EQ(news["data"][1]["note"], note);

  // Hiding the news swaps the JSON for a fixed word but keeps the banners: all three are back once
  // they are shown again.
  EXPECT_EQ(op.Post("/admin/notices/news", {{"shown", "0"}})->status, 303);
  EXPECT_EQ(srv_.Get("get_script_test.php?mode=getNews").body, "없다");
  EXPECT_EQ(op.Post("/admin/notices/news", {{"shown", "1"}})->status, 303);
  EXPECT_EQ(nlohmann::json::parse(srv_.Get("get_script_test.php?mode=getNews").body)["data"].size(),
            3u);
  std::string audit = Audit(op);
  for (const char* action :
       {"set notice", "set update version", "add banner", "move banner up", "set news"}) {
    EXPECT_NE(audit.find(std::string("<td>") + action + "</td>"), std::string::npos) << action;
  }
}

TEST_P(ConsoleTest, HostileTextsAreShownEscaped) {
  // Contains each of the five characters that HTML needs escaped; the next constant is the same
  // text as the pages must show it.
  const std::string hostile = "<script>alert(1)</script>\"'&";
  const std::string shown = "&lt;script&gt;alert(1)&lt;/script&gt;&quot;&#39;&amp;";
  srv_.SignUp("p2", hostile);
  Operator op = SignedIn();
  op.Page("/admin/notices");
  // The leading closing tag would end the notice's text box early if the page printed it as is.
  EXPECT_EQ(op.Post("/admin/notices/notice", {{"text", "</textarea>" + hostile}})->status, 303);
  EXPECT_EQ(
      op.Post("/admin/player/list", {{"uid", "p2"}, {"list", "blocked"}, {"on", "1"}})->status,
      303);
  for (const char* path :
       {"/admin/players?q=%3Cscript", "/admin/player?uid=p2", "/admin/notices", "/admin/audit"}) {
    std::string page = op.Page(path);
    EXPECT_NE(page.find(shown), std::string::npos) << path;
    // Holds for the whole page, so a script element of the console's own would fail this check
    // too.
    EXPECT_EQ(page.find("<script"), std::string::npos) << path;
    // The first closing textarea tag followed by another tag must be the form's own, with its
    // button behind it. An unescaped notice would put one followed by <script earlier and the
    // positions would differ. Pages without a text box give npos on both sides.
    EXPECT_EQ(page.find("</textarea><"), page.find("</textarea><button")) << path;
  }
  EXPECT_EQ(op.Page("/admin/player?uid=%3Cx%3E").find("<x>"), std::string::npos);
}

TEST_P(ConsoleTest, TheAuditLogCannotBeChanged) {
  // Signing in writes an audit entry, so the statements below have a row to act on.
  Operator op = SignedIn();
  auto conn = srv_.server().store().database().Acquire();
  // Goes straight to the database, past the console, so the refusal has to come from the storage
  // layer on either backend.
  EXPECT_THROW(conn->Exec("UPDATE audit_log SET operator = 'someone else'"), StorageError);
  EXPECT_THROW(conn->Exec("DELETE FROM audit_log"), StorageError);
  EXPECT_NE(Audit(op).find("<td>sign in</td>"), std::string::npos);
}

// The counts are exact, so every extra game request in this test changes them. The single sign-up
// is the fixture's p1, and the two getuser.php requests are the balance reads below.
TEST_P(ConsoleTest, MetricsCountRequestsCoinsAndSignUps) {
  srv_.Post("update_coin.php",
            {{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "4"}});
  srv_.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora");
  srv_.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora");
  Operator op = SignedIn();
  op.Page("/admin/player?uid=p1");
  op.Post("/admin/player/coins",
          {{"uid", "p1"}, {"direction", "grant"}, {"amount", "7"}, {"reason", "gift"}});
  // A plain client without cookies: the metrics are on the admin port but need no session.
  httplib::Client scraper("127.0.0.1", srv_.server().AdminPort());
  auto res = scraper.Get("/metrics");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
  // The closing line feed pins the whole number, so 2 does not match 20. The open connections are
  // looked up by name alone because their number varies. The +Inf bucket of a histogram counts
  // every observation, hence the same 2 as the request counter.
  for (const char* line : {
           "velmora_http_requests_total{endpoint=\"getuser.php\",status=\"200\"} 2\n",
           "velmora_http_requests_total{endpoint=\"signup.php\",status=\"200\"} 1\n",
           "velmora_http_request_duration_seconds_count{endpoint=\"update_coin.php\"} 1\n",
           "velmora_http_request_duration_seconds_bucket{endpoint=\"getuser.php\",le=\"+Inf\"} 2\n",
           "velmora_coins_spent_total 4\n",
           "velmora_coins_granted_total{source=\"operator\"} 7\n",
           "velmora_signups_total 1\n",
           "velmora_open_connections{listener=\"game\"} ",
           "velmora_open_connections{listener=\"admin\"} ",
           "velmora_database_errors_total 0\n",
       }) {
    EXPECT_NE(res->body.find(line), std::string::npos) << line << res->body;
  }
}

TEST_P(ConsoleTest, AddOperatorReadsThePasswordAndRefusesPoorOnes) {
  // Runs the command with fresh streams against the live server's database. The exit code is 0
  // when the operator was added, 2 for an unacceptable password or name, and 1 when there is no
  // input or the name is taken.
  auto run = [&](const std::string& input, const std::string& name) {
    std::istringstream in(input);
    std::ostringstream out, err;
    return RunCli({"add-operator", "--db", srv_.database().location(), name}, in, out, err);
  };
  EXPECT_EQ(run("short\n", "content"), 2);
  EXPECT_EQ(run("", "content"), 1);
  EXPECT_EQ(run("a password for content\n", "content"), 0);
  EXPECT_EQ(run("a password for content\n", "content"), 1);  // exists
  EXPECT_EQ(run("a password for content\n", "bad name!"), 2);
  Operator op(srv_.server().AdminPort());
  // The server was already running when the command added the account, and accepts it at once.
  EXPECT_EQ(op.SignIn("content", "a password for content"), 303);
}

// A TEST_P runs only for the values given here, so each test above runs once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, ConsoleTest, kBothBackends, BackendName);

}  // namespace
}  // namespace server::test
