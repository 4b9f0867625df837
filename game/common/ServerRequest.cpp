/*
 * Sends the game's requests through the app's HTTP client and turns each answer into a Reply. A
 * fetch coroutine passes a URL and the limits from ServerTool's settings to the client, awaits the
 * call, then hands the response to ClassifyReply, which logs failures and looks for the refusal
 * word. Image and bundle fetches go one step further and decode the bytes into a sprite or an
 * opened bundle. The API base and the limits come from ServerTool, so its Configure must run
 * before the first request.
 */
#include "game/common/ServerRequest.h"

#include <unistd.h>

#include <filesystem>

#include "engine/bundle/Bundle.h"
#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Split.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/net/Json.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameManager.h"
#include "game/common/ServerTool.h"

namespace game {

using engine::Cat;
using engine::Log;

std::optional<nlohmann::json> Reply::Json() const {
  return engine::ParseJson(body);
}

std::string LogSafeUrl(std::string_view url) {
  // Without a '?' find returns npos and substr keeps the whole URL; "a/b.php?uid=7" becomes
  // "a/b.php".
  return std::string(url.substr(0, url.find('?')));
}

Reply ClassifyReply(engine::HttpResponse response, std::string url, FailWord failWord) {
  Reply reply;
  reply.url = std::move(url);
  // A failed response returns before the body is looked at, so body and text stay empty and only
  // error says what happened.
  if (response.Failed()) {
    reply.kind = ReplyKind::Failed;
    reply.error = response.errorText;
    Log::Warning(Cat(LogSafeUrl(reply.url), " : ", reply.error));
    return reply;
  }
  reply.body = std::move(response.body);
  if (failWord == FailWord::Trimmed) reply.text = engine::TrimWhitespace(reply.body);
  // Bound by reference, so a large body is not copied for the comparison. For the body "fail\n",
  // Trimmed compares "fail" and gives Refused, while Exact compares all five characters and gives
  // Success.
  const std::string& said = failWord == FailWord::Trimmed ? reply.text : reply.body;
  reply.kind = said == "fail" ? ReplyKind::Refused : ReplyKind::Success;
  return reply;
}

std::optional<nlohmann::json> FirstRecord(const Reply& reply, std::string_view member) {
  // Each call parses the body afresh; a caller that needs several members does better to keep the
  // result of Json().
  auto json = reply.Json();
  if (!json) return std::nullopt;
  return FirstRecord(*json, member);
}

std::optional<std::string> Member(const nlohmann::json& record, std::string_view name) {
  return engine::MemberText(record, name);
}

std::vector<std::string> SplitLines(std::string_view text) {
  return engine::SplitAt(text, '\n');
}

std::string ApiUrl(std::string_view path) {
  // Plain joining: no slash is added between the base and the path, so one of them has to bring
  // it.
  return ServerTool::dataURL + std::string(path);
}

engine::FormFields GlobalVariant(engine::FormFields fields) {
  if (!GameManager::IsGlobal()) return fields;
  const std::string lang = GameManager::CurrentLang();
  bool hasMode = false;
  // A mode of "login" is sent as "login_global". The flag records that a mode was found, so the
  // plain "global" mode is added only when the caller gave none.
  for (auto& [name, value] : fields)
    if (name == "mode") {
      value += "_global";
      hasMode = true;
    }
  if (!hasMode) fields.emplace_back("mode", "global");
  fields.emplace_back("lang", lang);
  return fields;
}

engine::HttpOptions RequestOptions() {
  engine::HttpOptions options;
  options.timeoutSeconds = ServerTool::settings().requestTimeoutSeconds;
  options.maxBodyBytes = ServerTool::settings().maxApiReplyBytes;
  return options;
}

engine::HttpOptions ImageOptions() {
  engine::HttpOptions options;
  options.timeoutSeconds = ServerTool::settings().requestTimeoutSeconds;
  options.maxBodyBytes = ServerTool::settings().maxImageBytes;
  return options;
}

engine::HttpOptions BundleOptions() {
  const Settings& settings = ServerTool::settings();
  engine::HttpOptions options;
  // A bundle may take long as long as it keeps moving: the low-speed pair is set only here, beside
  // an overall limit of its own.
  options.timeoutSeconds = settings.bundleTimeoutSeconds;
  options.lowSpeedLimitBytes = settings.bundleLowSpeedBytes;
  options.lowSpeedSeconds = settings.bundleLowSpeedSeconds;
  options.maxBodyBytes = settings.maxBundleBytes;
  return options;
}

engine::Task<Reply> UrlGet(engine::App& app, std::string url, engine::FormFields query) {
  auto call = app.http().Get(std::move(url), query, RequestOptions());
  engine::HttpResponse response = co_await call;
  // The URL was moved into the request, so it is read back from the call, which must therefore
  // stay alive past the await.
  co_return ClassifyReply(std::move(response), call->Url());
}

engine::Task<Reply> ApiGet(engine::App& app, std::string path, engine::FormFields query) {
  co_return co_await UrlGet(app, ApiUrl(path), std::move(query));
}

engine::Task<Reply> ApiPost(engine::App& app, std::string path, engine::FormFields form) {
  auto call = app.http().Post(ApiUrl(path), form, RequestOptions());
  engine::HttpResponse response = co_await call;
  co_return ClassifyReply(std::move(response), call->Url());
}

engine::Task<ImageReply> FetchImage(engine::App& app, std::string url) {
  auto call = app.http().Get(std::move(url), ImageOptions());
  engine::HttpResponse response = co_await call;
  ImageReply image;
  image.reply = ClassifyReply(std::move(response), call->Url(), FailWord::Exact);
  // ClassifyReply logs only failures, so a refusal is logged here, with the query cut off.
  if (image.reply.Refused()) Log::Warning(Cat(LogSafeUrl(image.reply.url), " : fail"));
  if (!image.reply.Succeeded()) co_return image;
  // The kind stays Success even when the bytes do not decode, so callers have to test sprite
  // rather than the reply to know whether there is a picture.
  image.sprite = engine::SpriteFromPicture(engine::DecodeImage(image.reply.body));
  if (!image.sprite) Log::Warning(Cat(LogSafeUrl(image.reply.url), " : not a picture"));
  co_return image;
}

engine::Task<> LoadImageInto(engine::App& app, std::string url, engine::Ref<engine::Image> target) {
  ImageReply image = co_await FetchImage(app, std::move(url));
  // The target is tested after the await because the widget may have been destroyed while the
  // picture was on its way. Without a sprite the widget keeps what it was showing.
  if (image.sprite && target) target->sprite = image.sprite;
}

namespace {

// A file name no other download of this run, or of a run before, has: what a crashed run left
// behind is cleared the first time.
std::filesystem::path BundleFile(engine::App& app) {
  // Counts the downloads of this process, and its zero also marks the first call, the only one
  // that sweeps the folder. Process 4711 gets "4711-0.bundle", then "4711-1.bundle".
  static unsigned counter = 0;
  const std::filesystem::path folder = app.dataDir() / "bundles";
  const std::string prefix = std::to_string(::getpid()) + "-";
  std::error_code ec;
  if (counter == 0) {
    // The error code makes a folder that does not exist yet an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (!entry.path().filename().string().starts_with(prefix))
        std::filesystem::remove(entry.path(), ec);
  }
  return folder / (prefix + std::to_string(counter++) + ".bundle");
}

}  // namespace

engine::Task<BundleReply> FetchBundle(engine::App& app, std::string url,
                                      std::weak_ptr<engine::HttpCall>* progress) {
  engine::HttpOptions options = BundleOptions();
  options.saveTo = BundleFile(app);
  auto call = app.http().Get(std::move(url), options);
  // Handed out before the await so that a screen can poll the download while it runs. The pointer
  // is weak, so watching does not keep the call alive; the watcher must lock it and expect null
  // once the call is gone.
  if (progress) *progress = call;
  engine::HttpResponse response = co_await call;
  // Copied first, because the response is moved into ClassifyReply, and the Reply that comes back
  // has no place for the file path.
  const std::filesystem::path saved = response.savedFile;
  BundleReply bundle;
  bundle.reply = ClassifyReply(std::move(response), call->Url(), FailWord::Exact);
  // A bundle is raw bytes: only the transport and the status decide; then the bytes must open.
  if (bundle.reply.Failed()) co_return bundle;
  auto opened = engine::Bundle::FromFile(saved);
  bundle.reply.body.clear();
  bundle.reply.text.clear();
  if (opened) bundle.bundle = *opened;
  if (!opened) {
    // Bytes that arrive but do not open are turned into a failure with its own error text, so the
    // caller handles them on the same path as a transport error.
    bundle.reply.kind = ReplyKind::Failed;
    bundle.reply.error = "not a bundle: " + opened.error();
    Log::Warning(Cat(LogSafeUrl(bundle.reply.url), " : ", bundle.reply.error));
  }
  co_return bundle;
}

std::string ProgressText(const engine::HttpCall& call) {
  if (call.Expected() > 0)
    return Cat(static_cast<int>(100.0 * static_cast<double>(call.Received()) /
                                static_cast<double>(call.Expected())),
               "%");
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(call.Received()) / 1048576.0);
  return text;
}

double ProgressFraction(const engine::HttpCall& call) {
  if (call.Expected() == 0) return 0;
  // The zero test above keeps this from dividing by zero, and the cap holds the result at 1 if
  // more arrives than was declared.
  return std::min(1.0, static_cast<double>(call.Received()) / static_cast<double>(call.Expected()));
}

namespace {
engine::Task<> ErrorLogTask(engine::App& app, std::string errorLog) {
  // GetUID may read or write the uid file here if the uid has not been resolved yet.
  engine::FormFields form = {{"uid", ServerTool::GetUID()},
                             {"mode", "error"},
                             {"service", ServerTool::service},
                             {"error_log", std::move(errorLog)}};
  Reply reply = co_await ApiPost(app, "get_config.php", std::move(form));
  // A failed post has already been logged by ClassifyReply and is not itself posted as an error,
  // so a dead connection cannot set off a chain of reports.
  if (!reply.Failed()) Log::Info("에러로그 전송");
}
}  // namespace

void PostErrorLog(engine::Behaviour& owner, std::string errorLog) {
  // The text is moved into the coroutine, which owns it after the caller has returned.
  owner.StartTask(ErrorLogTask(owner.app(), std::move(errorLog)));
}

}  // namespace game
