#pragma once
// The game for the browser (what scripts/web builds), served under /play/ from one folder:
// the page, its script, the WebAssembly module and the page's files. Each answer carries its
// content type (application/wasm, so the browser compiles the module while it arrives), is
// gzip-compressed when the client takes it (the build leaves a .gz beside each large file),
// and is cached by the browser only while the server confirms it unchanged (ETag).
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace server {

class StaticFileCache;

inline constexpr const char* kPlayPath = "/play/";

// Answers a GET or HEAD under /play/ (and /play itself, sent on to /play/); false for any
// other path, which is left to the other routes.
bool ServePlay(const std::string& folder, const httplib::Request& req, httplib::Response& res,
               StaticFileCache& cache);

}  // namespace server
