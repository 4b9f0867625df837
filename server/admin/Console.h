#pragma once

#include <httplib.h>

#include <string>
#include <utility>
#include <vector>

#include "server/Api.h"
#include "server/Content.h"
#include "server/Metrics.h"
#include "server/Offerwall.h"
#include "server/Store.h"
#include "server/admin/NoticeBoard.h"
#include "server/admin/Operators.h"

namespace server::admin {

// What the console works on.
struct ConsoleParts {
  Store& store;
  Offerwall& offerwall;
  NoticeBoard& notices;
  Metrics& metrics;
  const ContentData& content;
  std::string contentDir;  // the built content root, whose asset tree holds the first banners
};

// One request to the console, decoded.
struct ConsoleRequest {
  std::string method;
  std::string path;
  std::string remote;
  Params params;  // query, then the URL-encoded or multipart form's text fields
  const httplib::Request& raw;
  std::string Cookie(const std::string& name) const;
};

struct ConsoleReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/html; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;

  static ConsoleReply SeeOther(std::string location);
};

// The signed-in operator a page or action is done for.
struct ConsoleSession {
  std::string token;
  std::string operatorName;
  std::string csrf;
};

// The operators' console under "/admin/": server-rendered pages, every one behind a
// session, every form carrying the session's token.
class Console {
 public:
  explicit Console(ConsoleParts parts) : parts_(parts), operators_(parts.store.database()) {}

  ConsoleReply Handle(const httplib::Request& req);

  static constexpr const char* kSessionCookie = "__Host-velmora-console";
  static constexpr const char* kSignInCookie = "__Host-velmora-signin";

 private:
  ConsoleReply Route(const ConsoleRequest& r);
  ConsoleReply SignInPage(const ConsoleRequest& r, const std::string& error, int status);
  ConsoleReply SignIn(const ConsoleRequest& r);

  ConsoleParts parts_;
  Operators operators_;
};

// A page that says what went wrong, with a way back.
ConsoleReply ErrorPage(int status, const std::string& message, const ConsoleSession& session,
                       const std::string& back);

// The pages, one file each.
ConsoleReply PlayersPage(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s);
ConsoleReply PlayerPage(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s);
ConsoleReply PlayerCoins(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s);
ConsoleReply PlayerList(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s);
ConsoleReply ListsPage(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s);
ConsoleReply NoticesPage(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s);
ConsoleReply NoticesAction(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s);
ConsoleReply BannerPicture(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s);
ConsoleReply AuditPage(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s);

}  // namespace server::admin
