#include "server/PlayFiles.h"

#include <httplib.h>

#include <filesystem>
#include <string_view>

#include "server/StaticFiles.h"

namespace server {

namespace fs = std::filesystem;

namespace {

std::string PlayContentType(std::string_view name) {
  if (name.ends_with(".html")) return "text/html; charset=utf-8";
  if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
  if (name.ends_with(".wasm")) return "application/wasm";
  if (name.ends_with(".png")) return "image/png";
  return "application/octet-stream";
}

bool AcceptsGzip(const httplib::Request& req) {
  const std::string accepted = req.get_header_value("Accept-Encoding");
  // "gzip;q=0" refuses it; anything else naming gzip takes it.
  size_t at = accepted.find("gzip");
  return at != std::string::npos && accepted.compare(at, 8, "gzip;q=0") != 0;
}

// Size and modification time: enough to tell a rebuilt file from the one a browser holds.
std::string EntityTag(const fs::path& file) {
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec) return {};
  auto modified = fs::last_write_time(file, ec).time_since_epoch().count();
  if (ec) return {};
  char tag[64];
  std::snprintf(tag, sizeof tag, "\"%llx-%llx\"", static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(modified));
  return tag;
}

void Plain(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text, "text/plain; charset=utf-8");
}

}  // namespace

bool ServePlay(const std::string& folder, const httplib::Request& req, httplib::Response& res,
               StaticFileCache& cache) {
  const std::string prefix = kPlayPath;
  const std::string_view path = req.path;
  if (path == "/play") {
    res.status = 301;
    res.set_header("Location", prefix);
    return true;
  }
  if (!path.starts_with(prefix)) return false;
  if (req.method != "GET" && req.method != "HEAD") {
    res.set_header("Allow", "GET, HEAD");
    Plain(res, 405, "method not allowed\n");
    return true;
  }
  if (folder.empty()) {
    Plain(res, 404, "the browser game is not served here (velmora-server serve --play DIR)\n");
    return true;
  }
  // The raw target, still percent-encoded, so that the file checks see what was sent.
  std::string rest = req.target.substr(prefix.size());
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.empty()) rest = "index.html";

  const bool gzip = AcceptsGzip(req) && !rest.ends_with(".gz");
  StaticFile file;
  file.status = 404;
  if (gzip) file = ServeStatic(folder, rest + ".gz", cache);
  const bool compressed = file.status == 200;
  if (!compressed) file = ServeStatic(folder, rest, cache);
  if (file.status != 200) {
    res.status = file.status;
    res.set_content(*file.body, file.contentType.c_str());
    return true;
  }
  // The checked path names a file inside the folder (ServeStatic refused anything else).
  auto decoded = PercentDecode(rest + (compressed ? ".gz" : ""));
  std::string tag = decoded ? EntityTag(fs::path(folder) / *decoded) : std::string();
  if (compressed && !tag.empty()) tag.insert(tag.size() - 1, "-gz");

  res.set_header("Vary", "Accept-Encoding");
  // The names stay the same from one build to the next: the browser keeps a copy but asks
  // each time whether it is still current.
  res.set_header("Cache-Control", "no-cache");
  res.set_header("X-Content-Type-Options", "nosniff");
  if (!tag.empty()) {
    res.set_header("ETag", tag);
    if (req.get_header_value("If-None-Match") == tag) {
      res.status = 304;
      return true;
    }
  }
  if (compressed) res.set_header("Content-Encoding", "gzip");
  res.status = 200;
  auto bytes = file.body;
  res.set_content_provider(bytes->size(), PlayContentType(rest),
                           [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                             return sink.write(bytes->data() + offset, length);
                           });
  return true;
}

}  // namespace server
