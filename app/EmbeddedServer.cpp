#include "app/EmbeddedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <system_error>

#include "server/Server.h"

#ifndef VELMORA_CONTENT_DIR
#define VELMORA_CONTENT_DIR ""
#endif

namespace velmora {

namespace fs = std::filesystem;

namespace {

bool LooksLikeContent(const fs::path& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(dir / "data", ec);
}

fs::path ExecutableDir() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

}  // namespace

std::optional<fs::path> FindContent(const fs::path& configured) {
  if (!configured.empty()) {
    if (LooksLikeContent(configured)) return configured;
    return std::nullopt;
  }
  // Beside the program first (an installed game: <prefix>/bin and <prefix>/share/velmora),
  // then the build tree this program was built in.
  std::vector<fs::path> candidates;
  if (fs::path exe = ExecutableDir(); !exe.empty()) {
    candidates.push_back(exe / "content");
    candidates.push_back(exe.parent_path() / "content");
    candidates.push_back(exe.parent_path() / "share/velmora/content");
  }
  candidates.push_back(VELMORA_CONTENT_DIR);
  for (const auto& dir : candidates)
    if (LooksLikeContent(dir)) return dir;
  return std::nullopt;
}

engine::Result<std::unique_ptr<EmbeddedServer>> EmbeddedServer::Start(const fs::path& contentDir,
                                                                      const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  server::Config config;
  config.contentDir = contentDir.string();
  config.dbPath = (dataDir / "server.sqlite").string();
  config.host = "127.0.0.1";
  config.port = 0;
  config.journalCapacity = 1000;  // a long play session must not grow it without end
  // One player asks for each bundle about once; keeping them would double what the game holds.
  config.staticCacheBytes = 0;
  auto srv = std::make_unique<server::Server>(config);
  if (!srv->Start()) return engine::Error(srv->Error());
  return std::unique_ptr<EmbeddedServer>(new EmbeddedServer(std::move(srv)));
}

EmbeddedServer::EmbeddedServer(std::unique_ptr<server::Server> server)
    : server_(std::move(server)) {}

EmbeddedServer::~EmbeddedServer() {
  if (server_) server_->Stop();
}

EmbeddedServer::Bases EmbeddedServer::bases() const {
  return {server_->ApiUrl(), server_->AssetUrl(), server_->SisterUrl()};
}

int EmbeddedServer::port() const {
  return server_->Port();
}

RefusingAddress::RefusingAddress() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port_ = ntohs(addr.sin_port);
}

RefusingAddress::~RefusingAddress() {
  if (fd_ >= 0) ::close(fd_);
}

std::string RefusingAddress::root() const {
  // Port 1 (tcpmux) is a last resort when no port could be held: nothing serves it either.
  return "http://127.0.0.1:" + std::to_string(port_ > 0 ? port_ : 1) + "/";
}

}  // namespace velmora
