/*
 * Turns an HTTP request into a console reply. Handle gathers query and form fields into one
 * Params, then Route lets the stylesheet and sign-in through, requires a session for the rest,
 * checks the form token on a POST, and looks the path up in a table of page functions. Those
 * functions therefore start with a known operator and a checked token, and a new page should be
 * added to the table, behind these checks. The session travels in one cookie, the sign-in form's
 * token in another.
 */
#include "server/admin/Console.h"

#include "server/FormParser.h"
#include "server/admin/Html.h"
#include "server/admin/Secrets.h"

namespace server::admin {

namespace {

// Clearing sends an empty value with Max-Age=0. The other attributes stay, because browsers refuse
// a __Host- cookie without Secure and Path=/.
std::string SessionCookie(const std::string& value, bool clear) {
  // __Host-: only this host sets it, for every path, over a secure channel (browsers count
  // http on loopback as one, so the console works on 127.0.0.1 without TLS).
  return std::string(Console::kSessionCookie) + "=" + value +
         "; Path=/; Secure; HttpOnly; SameSite=Strict" + (clear ? "; Max-Age=0" : "");
}

bool IsPost(const ConsoleRequest& r) {
  return r.method == "POST";
}

ConsoleReply MethodNotAllowed() {
  return ErrorPage(405, "This address does not take that method.", {}, "/admin/");
}

}  // namespace

// Splits the header at ';' and returns the first cookie whose whole name matches: asked for "a" in
// "ab=1; a=2" it skips the first part and returns "2". An absent cookie and an empty one both give
// an empty string.
std::string ConsoleRequest::Cookie(const std::string& name) const {
  std::string header = raw.get_header_value("Cookie");
  size_t pos = 0;
  while (pos < header.size()) {
    size_t end = header.find(';', pos);
    if (end == std::string::npos) end = header.size();
    std::string_view part(header.data() + pos, end - pos);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    // The size test comes first so that part[name.size()] stays in range.
    if (part.size() > name.size() && part.substr(0, name.size()) == name &&
        part[name.size()] == '=') {
      return std::string(part.substr(name.size() + 1));
    }
    pos = end + 1;
  }
  return {};
}

// After 303 the browser fetches the location with GET, so reloading the page does not send the
// form again.
ConsoleReply ConsoleReply::SeeOther(std::string location) {
  ConsoleReply reply;
  reply.status = 303;
  reply.headers.emplace_back("Location", std::move(location));
  return reply;
}

// An empty session, passed as {}, gives a page without the menu. The message and the link are
// escaped as values.
ConsoleReply ErrorPage(int status, const std::string& message, const ConsoleSession& session,
                       const std::string& back) {
  Html body;
  body << "<p class=\"error\">" << message << "</p><p><a href=\"" << back << "\">Back</a></p>";
  ConsoleReply reply;
  reply.status = status;
  reply.body = Document("Not done", session.operatorName, session.csrf, body);
  return reply;
}

ConsoleReply Console::Handle(const httplib::Request& req) {
  // r.raw is a reference to req, so r must not outlive this call.
  ConsoleRequest r{req.method, req.path, req.remote_addr, {}, req};
  size_t question = req.target.find('?');
  if (question != std::string::npos) ParseForm(req.target.substr(question + 1), r.params);
  if (req.method == "POST") {
    if (req.is_multipart_form_data()) {
      for (const auto& [name, field] : req.files) {
        // Parts with a file name stay out of params; they can still be reached through r.raw.
        if (field.filename.empty()) r.params.Add(name, field.content);
      }
    } else {
      ParseForm(req.body, r.params);
    }
  }
  return Route(r);
}

// The order of the checks is what protects the pages: whatever is answered above the session
// lookup is open to anyone.
ConsoleReply Console::Route(const ConsoleRequest& r) {
  const std::string& path = r.path;
  if (path == "/admin") return ConsoleReply::SeeOther("/admin/");
  // Served without a session, because the sign-in page links to it as well.
  if (path == "/admin/style.css") {
    ConsoleReply reply;
    reply.body = StyleSheet();
    reply.contentType = "text/css; charset=utf-8";
    return reply;
  }
  if (path == "/admin/login") return IsPost(r) ? SignIn(r) : SignInPage(r, "", 200);

  // A visit without a session is sent to the sign-in page; a POST gets 403 instead, so the
  // operator learns that the form was not carried out.
  auto found = operators_.Find(r.Cookie(kSessionCookie));
  if (!found) {
    if (!IsPost(r)) return ConsoleReply::SeeOther("/admin/login");
    return ErrorPage(403, "Sign in first.", {}, "/admin/login");
  }
  ConsoleSession session{r.Cookie(kSessionCookie), found->operatorName, found->csrf};
  // Covers sign-out and every POST in the table below, so it has to stay ahead of both.
  if (IsPost(r) && !SameSecret(r.params.Get("csrf"), session.csrf)) {
    return ErrorPage(403, "This form's token is missing or wrong: reload the page and try again.",
                     session, "/admin/");
  }

  if (path == "/admin/logout") {
    // A GET has not passed the token check, so a mere link must not be able to sign the operator
    // out.
    if (!IsPost(r)) return MethodNotAllowed();
    operators_.End(session.token);
    ConsoleReply reply = ConsoleReply::SeeOther("/admin/login");
    reply.headers.emplace_back("Set-Cookie", SessionCookie("", true));
    return reply;
  }
  struct PageRoute {
    const char* path;
    bool post;
    ConsoleReply (*page)(ConsoleParts&, const ConsoleRequest&, const ConsoleSession&);
  };
  // Paths match exactly, and each takes one kind of method: post says whether it must be a POST. A
  // GET to "/admin/player/coins" gets 405, an unknown path 404.
  static const PageRoute routes[] = {
      {"/admin/", false, PlayersPage},
      {"/admin/players", false, PlayersPage},
      {"/admin/player", false, PlayerPage},
      {"/admin/player/coins", true, PlayerCoins},
      {"/admin/player/list", true, PlayerList},
      {"/admin/lists", false, ListsPage},
      {"/admin/notices", false, NoticesPage},
      {"/admin/notices/notice", true, NoticesAction},
      {"/admin/notices/update", true, NoticesAction},
      {"/admin/notices/news", true, NoticesAction},
      {"/admin/banners/add", true, NoticesAction},
      {"/admin/banners/move", true, NoticesAction},
      {"/admin/banners/link", true, NoticesAction},
      {"/admin/banners/remove", true, NoticesAction},
      {"/admin/banner-picture", false, BannerPicture},
      {"/admin/audit", false, AuditPage},
  };
  for (const auto& route : routes) {
    if (path != route.path) continue;
    if (IsPost(r) != route.post) return MethodNotAllowed();
    return route.page(parts_, r, session);
  }
  return ErrorPage(404, "There is no such page.", session, "/admin/");
}

ConsoleReply Console::SignInPage(const ConsoleRequest&, const std::string& error, int status) {
  // The sign-in form carries a token of its own, matched against a cookie, so that no other
  // site can sign a browser in under an account of its choosing.
  std::string token = RandomToken();
  // The same token goes into the hidden field and the cookie. Each rendering makes a new one, so a
  // sign-in form left open in another tab stops matching.
  Html body;
  if (!error.empty()) body << "<p class=\"error\">" << error << "</p>";
  body << "<form method=\"post\" action=\"/admin/login\" class=\"box\">";
  body.Csrf(token);
  body << "<p><label>Name <input type=\"text\" name=\"name\" autocomplete=\"username\" "
          "required autofocus></label></p>"
       << "<p><label>Password <input type=\"password\" name=\"password\" "
          "autocomplete=\"current-password\" required></label></p>"
       << "<p><button type=\"submit\">Sign in</button></p></form>";
  ConsoleReply reply;
  reply.status = status;
  reply.body = Document("Sign in", "", "", body);
  // After an hour the browser drops this cookie, and SignIn then answers with a fresh form.
  reply.headers.emplace_back("Set-Cookie", std::string(kSignInCookie) + "=" + token +
                                               "; Path=/; Secure; HttpOnly; SameSite=Strict; "
                                               "Max-Age=3600");
  return reply;
}

ConsoleReply Console::SignIn(const ConsoleRequest& r) {
  // Checked before the password, so a form that does not match its cookie never reaches
  // SignInWith.
  if (!SameSecret(r.params.Get("csrf"), r.Cookie(kSignInCookie))) {
    return SignInPage(r, "The sign-in form had expired: try again.", 403);
  }
  auto result = operators_.SignInWith(r.params.Get("name"), r.params.Get("password"), r.remote);
  switch (result.outcome) {
    case Operators::SignIn::Outcome::Ok: {
      ConsoleReply reply = ConsoleReply::SeeOther("/admin/players");
      reply.headers.emplace_back("Set-Cookie", SessionCookie(result.token, false));
      return reply;
    }
    // The wait is given twice, for people and for programs: 30 seconds gives "try again in 30 s."
    // and Retry-After: 30.
    case Operators::SignIn::Outcome::Slowed: {
      ConsoleReply reply = SignInPage(
          r, "Too many failed sign-ins: try again in " + std::to_string(result.waitSeconds) + " s.",
          429);
      reply.headers.emplace_back("Retry-After", std::to_string(result.waitSeconds));
      return reply;
    }
    case Operators::SignIn::Outcome::Refused:
      break;
  }
  // One message for the refusal, which does not say whether the name or the password was wrong.
  return SignInPage(r, "Wrong name or password.", 401);
}

}  // namespace server::admin
