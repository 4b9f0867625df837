#pragma once
// How every request to the game API, the asset server and the sister service is built, sent
// and classified. A request is a task of the behaviour that wants the answer:
//
//   Reply reply = co_await ApiGet(app(), "getuser.php", {{"uid", uid}, {"service", svc}});
//   if (reply.Failed()) ...          // transport error or HTTP 4xx/5xx (already logged)
//   else if (reply.Refused()) ...    // the body, trimmed, is "fail"
//   else if (auto record = FirstRecord(reply)) ...   // JSON member "data", first record
//
// Query and form values are percent-encoded, in the order given. The diagnostic log never
// shows a query string (it carries the uid and tokens).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Json.h"

namespace engine {
class App;
class Behaviour;
class Bundle;
class Image;
struct Sprite;
}  // namespace engine

namespace game {

enum class ReplyKind { Failed, Refused, Success };

struct Reply {
  ReplyKind kind = ReplyKind::Failed;
  std::string url;    // as sent, query included (error logs to the server carry it)
  std::string error;  // the client's error text when failed
  std::string body;   // raw
  std::string text;   // trimmed body (empty for raw replies: pictures and bundles)

  bool Failed() const { return kind == ReplyKind::Failed; }
  bool Refused() const { return kind == ReplyKind::Refused; }
  bool Succeeded() const { return kind == ReplyKind::Success; }
  // The body as JSON; nullopt when it is not JSON.
  std::optional<nlohmann::json> Json() const;
};

// How "fail" is recognised in a body: after trimming white space (text replies), or only as the
// whole body (raw bytes: images and bundles).
enum class FailWord { Trimmed, Exact };

// Failed / refused (the body says "fail") / success. The body is moved, never copied; `text` is
// left empty for raw bytes (FailWord::Exact).
Reply ClassifyReply(engine::HttpResponse response, std::string url,
                    FailWord failWord = FailWord::Trimmed);

// The reply readers live in engine/net/Json.h (FirstRecord, MemberText); these take a Reply
// or keep the game's shorter name.
using engine::FirstRecord;
// The first record of the reply's JSON array member; nullopt for any other shape.
std::optional<nlohmann::json> FirstRecord(const Reply& reply, std::string_view member = "data");
// A record member as its text (strings as they are, numbers as decimal text).
std::optional<std::string> Member(const nlohmann::json& record, std::string_view name);
// Content split at every line feed (a carriage return stays part of its line).
std::vector<std::string> SplitLines(std::string_view text);

// Game API base + path.
std::string ApiUrl(std::string_view path);
// The language variant of a request's fields: unchanged for "ko"; otherwise the mode gets
// "_global" (or mode=global is added when there is none) and lang comes last.
engine::FormFields GlobalVariant(engine::FormFields fields);

// The limits of each kind of request (the settings'): the time limit and reply size of game
// API requests; the same time limit and the picture size of image GETs; the low-speed limit,
// overall time limit and bundle size of bundle downloads.
engine::HttpOptions RequestOptions();
engine::HttpOptions ImageOptions();
engine::HttpOptions BundleOptions();

// GET game API base + path [+ "?" + query]; POST game API base + path with the form.
engine::Task<Reply> ApiGet(engine::App& app, std::string path, engine::FormFields query = {});
engine::Task<Reply> ApiPost(engine::App& app, std::string path, engine::FormFields form);
// GET a full URL (the probes, the sister service).
engine::Task<Reply> UrlGet(engine::App& app, std::string url, engine::FormFields query = {});

// The image fetch: the picture as a sprite of the whole texture, 100 pixels per unit.
struct ImageReply {
  Reply reply;                             // kind as classified ("fail" compared untrimmed)
  std::shared_ptr<engine::Sprite> sprite;  // null unless it decoded
};
engine::Task<ImageReply> FetchImage(engine::App& app, std::string url);
// Fetches and sets the sprite on the image widget if it is still there.
engine::Task<> LoadImageInto(engine::App& app, std::string url, engine::Ref<engine::Image> target);

// An asset bundle GET; bundle is null when the request failed or the bytes are no bundle.
struct BundleReply {
  Reply reply;
  std::shared_ptr<engine::Bundle> bundle;
};
// The bundle is streamed to a file of its own in the data folder's "bundles" folder as it
// arrives and read from there (never whole in memory); the file goes with the bundle. When
// progress is given, it refers to the request while it is in flight (Received / Expected).
engine::Task<BundleReply> FetchBundle(engine::App& app, std::string url,
                                      std::weak_ptr<engine::HttpCall>* progress = nullptr);
// How far a download is: "42%" of a declared length, else the bytes so far ("1.5 MB").
std::string ProgressText(const engine::HttpCall& call);
// The part of a download done, 0..1; 0 when no length was declared.
double ProgressFraction(const engine::HttpCall& call);

// Posts an error log ("get_config.php": uid, mode "error", service, error_log) as a task of
// owner; the caller does not wait for it.
void PostErrorLog(engine::Behaviour& owner, std::string errorLog);

// base + path of a URL, without its query: what the log may show.
std::string LogSafeUrl(std::string_view url);

}  // namespace game
