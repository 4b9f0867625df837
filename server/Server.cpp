#include "server/Server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "server/AccessLog.h"
#include "server/Api.h"
#include "server/Content.h"
#include "server/FormParser.h"
#include "server/HttpServer.h"
#include "server/Metrics.h"
#include "server/Offerwall.h"
#include "server/Paths.h"
#include "server/PlayFiles.h"
#include "server/StaticFiles.h"
#include "server/Validate.h"
#include "server/WorkerPool.h"
#include "server/admin/AdminListener.h"
#include "server/admin/NoticeBoard.h"

namespace server {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxBody = 1 << 20;
// A worker serves one connection at a time, a slow one included; the pool grows to this.
constexpr size_t kMaxWorkers = 1024;
constexpr const char* kHealthPath = "/healthz";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The path part of an absolute URL ("http://h:1/a/b/" -> "/a/b/"), or "" when there is none.
std::string UrlPath(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  size_t slash = url.find('/', scheme + 3);
  return slash == std::string::npos ? std::string() : url.substr(slash);
}

// "http://" or "https://", then a host and an optional port of plain characters, no path.
bool IsPlainBase(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  std::string name = url.substr(0, scheme);
  std::string host = url.substr(scheme + 3);
  if ((name != "http" && name != "https") || host.empty() || host.size() > 255) return false;
  for (char c : host) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

// 32 hex digits from the system's random source.
std::string RandomKey() {
  std::random_device rd;
  std::string key;
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 8; ++i) {
    unsigned value = rd();
    for (int j = 0; j < 4; ++j, value >>= 4) key += kHex[value & 15];
  }
  return key;
}

using Handler = Reply (*)(const Context&, const Params&);

const std::map<std::string, Handler>& ApiHandlers() {
  static const std::map<std::string, Handler> handlers = {
      {"get_config.php", HandleGetConfig},
      {"init.php", HandleInit},
      {"getuser.php", HandleGetUser},
      {"signup.php", HandleSignup},
      {"get_script.php",
       [](const Context& c, const Params& p) { return HandleScript(c, p, false); }},
      {"get_script_test.php",
       [](const Context& c, const Params& p) { return HandleScript(c, p, true); }},
      {"a_get_story.php", HandleStoryList},
      {"get_preview.php", HandlePreview},
      {"set_proceed.php", HandleSetProceed},
      {"update_proceed.php", HandleUpdateProceed},
      {"update_coin.php", HandleUpdateCoin},
      {"get_myvell.php", HandleMyVell},
      {"offerwall_postback.php", HandleOfferwallPostback},
  };
  return handlers;
}

void TooLarge(httplib::Response& res) {
  HttpServer::CloseAfterReply();
  res.status = 413;
  res.set_content("request body too large: the limit is " + std::to_string(kMaxBody) + " bytes\n",
                  "text/plain; charset=utf-8");
}

// The label a request counts under in the metrics: an endpoint file of the game API or a part
// of the server, never the raw path, so that the series stay few.
std::string EndpointLabel(const std::string& target) {
  std::string path = target.substr(0, target.find('?'));
  std::string api = kApiBase;
  if (path == api || path + "/" == api) return "api probe";
  if (StartsWith(path, api)) {
    std::string name = path.substr(api.size());
    return ApiHandlers().count(name) != 0 ? name : "api other";
  }
  if (StartsWith(path, kAssetBase) || path + "/" == kAssetBase) return "assets";
  if (path == kSisterApi) return "sister";
  if (StartsWith(path, kSisterImages)) return "sister images";
  if (StartsWith(path, kOfferwallApi)) return "offerwall";
  if (path == kHealthPath) return "healthz";
  return "other";
}

HttpLimits LimitsFor(const Config& config) {
  HttpLimits limits;
  limits.requestRead = config.requestTimeLimit;
  limits.idleRead = std::min(limits.idleRead, config.requestTimeLimit);
  return limits;
}

}  // namespace

struct Server::Impl {
  explicit Impl(Config c)
      : config(std::move(c)), journal(config.journalCapacity), files(config.staticCacheBytes) {}

  Config config;
  std::string error;
  Journal journal;
  OverrideTable overrides;
  std::unique_ptr<Store> store;
  std::unique_ptr<Offerwall> offerwall;
  Metrics metrics;
  std::unique_ptr<admin::NoticeBoard> notices;
  std::unique_ptr<admin::AdminListener> consoleListener;
  StaticFileCache files;
  std::string offerwallKey;
  std::optional<ContentData> content;
  std::string configuredAssetUrl;  // config, else settings.json; may be empty
  std::string extraAssetPath;      // the configured asset base's path when it is not ours
  std::string update;
  HttpServer http{LimitsFor(config)};
  std::thread thread;
  int port = 0;
  std::atomic<bool> running{false};
  std::atomic<bool> loopEnded{false};
  bool started = false;

  std::string OwnBase() const { return "http://" + config.host + ":" + std::to_string(port); }
  std::string PublicBase() const { return config.publicUrl.empty() ? OwnBase() : config.publicUrl; }

  void Handle(const httplib::Request& req, httplib::Response& res, const std::string& body);
  // What is answered before any handler runs (an oversized body, HEAD where it has effects,
  // the health probe); nothing for a request the handlers take.
  bool Refuse(const httplib::Request& req, httplib::Response& res);
  void InstallRoutes();
  Reply Route(const httplib::Request& req, const std::string& rawPath, const Params& params);
};

void Server::Impl::Handle(const httplib::Request& req, httplib::Response& res,
                          const std::string& body) {
  JournalEntry entry;
  entry.method = req.method;
  entry.target = req.target;
  size_t question = req.target.find('?');
  entry.path = req.target.substr(0, question);
  if (question != std::string::npos) entry.query = req.target.substr(question + 1);
  entry.body = body;

  // Query and form are decoded here rather than by the HTTP library, which splits a field
  // at its last '=' instead of its first.
  Params params;
  ParseForm(entry.query, params);
  if (req.method == "POST") ParseForm(body, params);
  entry.mode = params.Get("mode");
  std::string rawPath = entry.path;
  std::string mode = entry.mode;
  // The override is taken before the request shows in the journal: a test that sees its
  // request arrive may send the next one, which must not take this request's override.
  auto o = overrides.Take(rawPath, mode);
  journal.Record(std::move(entry));

  if (o) {
    if (o->delay.count() > 0) std::this_thread::sleep_for(o->delay);
    res.status = o->status;
    if (o->dripBytesPerSecond == 0) {
      res.set_content(o->body, o->contentType.c_str());
      return;
    }
    size_t piece = std::max<size_t>(1, o->dripBytesPerSecond / 10);
    res.set_chunked_content_provider(
        o->contentType, [body = o->body, piece](size_t offset, httplib::DataSink& sink) {
          if (offset >= body.size()) {
            sink.done();
            return true;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          size_t n = std::min(piece, body.size() - offset);
          return sink.write(body.data() + offset, n);
        });
    return;
  }
  if (ServePlay(config.playDir, req, res, files)) return;
  Reply reply;
  try {
    reply = Route(req, rawPath, params);
  } catch (const StorageError& e) {
    // A database fault is the server's failure, never a refusal: the client sees a failed
    // request, and the operator sees why.
    metrics.CountDatabaseError();
    std::fprintf(stderr, "velmora-server: storage error on %s: %s\n", rawPath.c_str(), e.what());
    reply = Reply::Error(500, "storage error");
  }
  res.status = reply.status;
  if (!reply.file) {
    res.set_content(reply.body, reply.contentType.c_str());
    return;
  }
  // Written straight from the cached bytes: a bundle is not copied for every request.
  auto bytes = std::move(reply.file);
  res.set_content_provider(bytes->size(), reply.contentType,
                           [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                             return sink.write(bytes->data() + offset, length);
                           });
}

Reply Server::Impl::Route(const httplib::Request& req, const std::string& rawPath,
                          const Params& params) {
  // The Host header is the client's to write: a URL built on it would send the next client
  // wherever the last request said.
  std::string baseUrl = PublicBase();
  Context ctx{
      *content,          *store,
      config.contentDir, configuredAssetUrl.empty() ? baseUrl + kAssetBase : configuredAssetUrl,
      baseUrl,           offerwallKey,
      *notices,          metrics};

  const std::string& path = req.path;
  std::string api = kApiBase;
  if (path == api || path + "/" == api) return Reply::Plain("ok");
  if (StartsWith(path, api)) {
    auto it = ApiHandlers().find(path.substr(api.size()));
    if (it == ApiHandlers().end()) return Reply::Error(404, "not found");
    return it->second(ctx, params);
  }
  if (path == kSisterApi) return HandleFreeCoin(ctx, params);
  if (StartsWith(path, kOfferwallApi))
    return offerwall->Handle(*content, path.substr(std::string(kOfferwallApi).size()), req.method,
                             params);

  struct Folder {
    std::string prefix;
    std::string dir;
    bool probe;
  };
  std::vector<Folder> folders = {
      {kAssetBase, (fs::path(config.contentDir) / "asset").string(), true},
      {kSisterImages, (fs::path(config.contentDir) / "free_img").string(), false}};
  if (!extraAssetPath.empty()) folders.push_back({extraAssetPath, folders[0].dir, true});
  for (const auto& folder : folders) {
    std::string bare = folder.prefix.substr(0, folder.prefix.size() - 1);
    if (rawPath != bare && !StartsWith(rawPath, folder.prefix)) continue;
    std::string rest = rawPath.size() > folder.prefix.size() ? rawPath.substr(folder.prefix.size())
                                                             : std::string();
    if (rest.empty()) {
      return folder.probe ? Reply::Plain("ok") : Reply::Error(404, "not found");
    }
    // HEAD reads a file's headers; the library leaves the body out.
    if (req.method != "GET" && req.method != "HEAD") return Reply::Error(405, "method not allowed");
    if (folder.probe && StartsWith(rest, "banner/") &&
        admin::NoticeBoard::IsUploadName(rest.substr(7))) {
      // A banner picture an operator uploaded lives in the database.
      auto picture = notices->UploadedPicture(rest.substr(7));
      if (!picture) return Reply::Error(404, "not found");
      return Reply{200, std::move(picture->bytes), picture->type};
    }
    StaticFile file = ServeStatic(folder.dir, rest, files);
    Reply reply{file.status, {}, file.contentType};
    reply.file = std::move(file.body);
    return reply;
  }
  return Reply::Error(404, "not found");
}

bool Server::Impl::Refuse(const httplib::Request& req, httplib::Response& res) {
  if (req.path == kHealthPath) {
    res.set_content("ok\n", "text/plain; charset=utf-8");
    return true;
  }
  // A body over the limit is never read, so the connection cannot carry another request.
  if (req.get_header_value<uint64_t>("Content-Length") > kMaxBody) {
    TooLarge(res);
    return true;
  }
  // HEAD runs the GET handler, and the game API's handlers act on what they are sent.
  bool hasEffects = StartsWith(req.path, kApiBase) || req.path == kSisterApi;
  if (req.method == "HEAD" && hasEffects) {
    res.status = 405;
    res.set_header("Allow", "GET, POST");
    res.set_content("method not allowed: HEAD on an endpoint with effects\n",
                    "text/plain; charset=utf-8");
    return true;
  }
  return false;
}

void Server::Impl::InstallRoutes() {
  // The library's default also sets SO_REUSEPORT, which lets a second server bind a port in
  // use and share its connections instead of failing.
  http.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  http.set_tcp_nodelay(true);
  http.set_payload_max_length(kMaxBody);
  http.UseWorkers(kMaxWorkers);
  http.set_keep_alive_max_count(http.limits().keepAliveMax);
  http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    return Refuse(req, res) ? httplib::Server::HandlerResponse::Handled
                            : httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_expect_100_continue_handler([](const httplib::Request& req, httplib::Response& res) {
    if (req.get_header_value<uint64_t>("Content-Length") <= kMaxBody) return 100;
    TooLarge(res);
    return 413;
  });
  http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    Handle(req, res, req.body);
  });
  http.Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                         const httplib::ContentReader& reader) {
    std::string body;
    bool tooLarge = false;
    bool complete = reader([&](const char* data, size_t length) {
      if (body.size() + length > kMaxBody) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    if (tooLarge) return TooLarge(res);
    if (!complete) {
      // Cut short or too slow (the 408 is already out): nothing of it is acted on.
      HttpServer::CloseAfterReply();
      res.status = 400;
      res.set_content("incomplete request body\n", "text/plain; charset=utf-8");
      return;
    }
    Handle(req, res, body);
  });
  http.SetAccessLog([this](const HttpServer::AccessRecord& r) {
    metrics.CountRequest(EndpointLabel(r.target), r.status, r.milliseconds / 1000);
    if (config.accessLog) {
      config.accessLog(AccessLine(r.remote, r.method, r.target, r.status, r.bytes, r.milliseconds));
    }
  });
}

Server::Server(Config config) : impl_(std::make_unique<Impl>(std::move(config))) {}

Server::~Server() {
  Stop();
}

bool Server::Start() {
  Impl& s = *impl_;
  if (s.running) return true;
  if (s.started) {
    s.error = "a server starts once; make a new one to serve again";
    return false;
  }
  s.started = true;
  auto content = LoadContent(s.config.contentDir);
  if (!content) {
    s.error = content.error();
    return false;
  }
  s.content = std::move(*content);
  if (!s.store) {
    auto store = Store::Open(s.config.dbPath);
    if (!store) {
      s.error = store.error();
      return false;
    }
    s.store = std::move(*store);
  }
  s.store->SetRefundAfter(s.config.unclaimedSpendRefund);
  try {
    s.store->SeedList(UidList::Blocked, s.content->seedBlocked);
    s.store->SeedList(UidList::Testers, s.content->seedTesters);
  } catch (const StorageError& e) {
    s.error = std::string("cannot seed the admin lists: ") + e.what();
    return false;
  }
  s.configuredAssetUrl = !s.config.assetUrl.empty() ? s.config.assetUrl : s.content->assetUrl;
  if (!s.configuredAssetUrl.empty() && s.configuredAssetUrl.back() != '/') {
    s.error = "the asset url must end in '/'";
    return false;
  }
  std::string extra = UrlPath(s.configuredAssetUrl);
  s.extraAssetPath = extra.size() > 1 && extra != kAssetBase && !StartsWith(extra, kApiBase)
                         ? extra
                         : std::string();
  if (!s.config.publicUrl.empty() && s.config.publicUrl.back() == '/')
    s.config.publicUrl.pop_back();
  if (!s.config.publicUrl.empty() && !IsPlainBase(s.config.publicUrl)) {
    s.error = "the public url must be http:// or https:// followed by a host and port only";
    return false;
  }
  s.update = !s.config.update.empty() ? s.config.update : s.content->update;
  if (!IsDecimalNumber(s.update)) {
    s.error = "the update version must be a decimal number such as 1.0";
    return false;
  }

  s.InstallRoutes();
  bool bound = s.config.port == 0 ? (s.port = s.http.bind_to_any_port(s.config.host)) > 0
                                  : s.http.bind_to_port(s.config.host, s.config.port);
  if (!bound) {
    int why = errno;
    s.error = "cannot listen on " + s.config.host +
              (s.config.port == 0 ? std::string() : ":" + std::to_string(s.config.port)) +
              (why != 0 ? std::string(": ") + std::strerror(why) : std::string());
    return false;
  }
  if (s.config.port != 0) s.port = s.config.port;
  s.http.WidenBacklog();
  Offerwall::Options wall;
  // The offerwall keeps a SQLite file: beside the game's, or in the working folder when the
  // game's database is not a file.
  wall.dbPath = !s.config.offerwallDbPath.empty()     ? s.config.offerwallDbPath
                : IsPostgresLocation(s.config.dbPath) ? "velmora-offerwall.db"
                                                      : s.config.dbPath + ".offerwall";
  wall.postbackUrl = s.OwnBase() + kApiBase + "offerwall_postback.php";
  s.offerwallKey = !s.config.offerwallKey.empty() ? s.config.offerwallKey : RandomKey();
  wall.key = s.offerwallKey;
  wall.postbackTimeout = s.config.offerwallPostbackTimeout;
  auto offerwall = Offerwall::Open(std::move(wall));
  if (!offerwall) {
    s.error = offerwall.error();
    return false;
  }
  s.offerwall = std::move(*offerwall);
  s.notices = std::make_unique<admin::NoticeBoard>(*s.store, *s.content, s.update);
  if (s.config.adminPort >= 0) {
    admin::ConsoleParts parts{*s.store,  *s.offerwall, *s.notices,
                              s.metrics, *s.content,   s.config.contentDir};
    s.consoleListener = std::make_unique<admin::AdminListener>(
        parts,
        [&s] {
          return s.metrics.Render(
              {{"game", s.http.OpenConnections()},
               {"admin", s.consoleListener ? s.consoleListener->OpenConnections() : 0}});
        },
        LimitsFor(s.config));
    std::string why;
    if (!s.consoleListener->Start(s.config.adminHost, s.config.adminPort, why)) {
      s.error = why;
      return false;
    }
  }
  s.thread = std::thread([&s] {
    s.http.listen_after_bind();
    s.loopEnded = true;
  });
  // Stop() only reaches a loop that has started; wait for it, or for its failure. The loop is
  // up within a few tens of microseconds: a millisecond's sleep would make every start wait it.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!s.http.is_running() && !s.loopEnded && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  if (!s.http.is_running()) {
    s.http.stop();
    if (s.thread.joinable()) s.thread.join();
    s.error = "the server on " + s.config.host + ":" + std::to_string(s.port) +
              " did not start accepting connections";
    return false;
  }
  s.running = true;
  return true;
}

void Server::Stop() {
  Impl& s = *impl_;
  if (!s.running) return;
  if (s.consoleListener) s.consoleListener->Stop();
  s.http.stop();
  if (s.thread.joinable()) s.thread.join();
  s.running = false;
}

bool Server::Running() const {
  return impl_->running;
}
const std::string& Server::Error() const {
  return impl_->error;
}
int Server::Port() const {
  return impl_->port;
}
std::string Server::BaseUrl() const {
  return impl_->OwnBase();
}
std::string Server::ApiUrl() const {
  return BaseUrl() + kApiBase;
}
std::string Server::AssetUrl() const {
  return BaseUrl() + kAssetBase;
}
std::string Server::SisterUrl() const {
  return BaseUrl() + "/";
}
Journal& Server::journal() {
  return impl_->journal;
}
Store& Server::store() {
  return *impl_->store;
}
Offerwall& Server::offerwall() {
  return *impl_->offerwall;
}
Metrics& Server::metrics() {
  return impl_->metrics;
}
int Server::AdminPort() const {
  return impl_->consoleListener ? impl_->consoleListener->Port() : -1;
}
std::string Server::AdminUrl() const {
  const Impl& s = *impl_;
  if (!s.consoleListener) return {};
  return "http://" + s.config.adminHost + ":" + std::to_string(s.consoleListener->Port()) +
         "/admin/";
}
std::string Server::OfferwallUrl() const {
  return BaseUrl() + kOfferwallApi;
}

void Server::SetOverride(const std::string& path, std::optional<std::string> mode, int status,
                         std::string body) {
  Override o;
  o.path = path;
  o.mode = std::move(mode);
  o.status = status;
  o.body = std::move(body);
  impl_->overrides.Set(std::move(o));
}

void Server::SetOverride(Override o) {
  impl_->overrides.Set(std::move(o));
}
void Server::ClearOverrides() {
  impl_->overrides.Clear();
}

}  // namespace server
