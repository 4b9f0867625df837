#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/Server.h"

namespace server::test {

// A folder under the system temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  // Writes text to path() / relative, creating the folders on the way.
  void Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// A small built content root: data files, scripts, a few static files, and a file beside the
// asset tree that no request may reach ("secret.txt").
void WriteTestContent(const TempDir& dir);

struct HttpResult {
  int status = 0;  // 0: no reply at all
  std::string body;
};

using Form = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes a form in the given order (every byte outside the unreserved set as %XX).
std::string EncodeForm(const Form& form);

// A running server on a free port with the test content and a fresh database.
class TestServer {
 public:
  // adjust: changes to the test configuration before the server starts.
  explicit TestServer(const std::function<void(Config&)>& adjust = {});
  ~TestServer();

  Server& server() { return *server_; }
  const TempDir& dir() const { return dir_; }
  std::string Base() const { return server_->BaseUrl(); }

  // GET of a raw target exactly as written ("/_API/velmora/getuser.php?uid=a&service=b"); a
  // target without a leading '/' is taken relative to the game API base.
  HttpResult Get(const std::string& target);
  // POST of an already encoded body as a URL-encoded form.
  HttpResult PostRaw(const std::string& target, const std::string& body);
  HttpResult Post(const std::string& target, const Form& form) {
    return PostRaw(target, EncodeForm(form));
  }

  // Signs a player up through the API with 30 coins.
  void SignUp(const std::string& uid, const std::string& name = "아가씨");

 private:
  TempDir dir_;
  std::unique_ptr<Server> server_;
};

}  // namespace server::test
