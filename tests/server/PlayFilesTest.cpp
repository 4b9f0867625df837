/*
 * Runs a server over a small temporary game folder and checks over HTTP how files under /play/ are
 * sent: the redirect to the folder, content types, the choice between a file and its gzip, and
 * revalidation by ETag. PlayServer writes the folder while the server's configuration is being
 * adjusted, so the files exist before the server starts, and removes it at the end. The second
 * test checks that paths leading out of the folder, missing files and writes are refused.
 */
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

namespace fs = std::filesystem;

// Replaces what the file held. The parent folder must exist, since ofstream does not create it.
void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The browser game's folder as scripts/web leaves it: each large file with its gzip beside it.
struct PlayServer {
  // Must stay declared before srv: the constructor of srv calls the lambda that assigns folder,
  // and members are initialised in order of declaration.
  fs::path folder;
  TestServer srv;
  httplib::Client client;

  PlayServer()
      : srv(Backend::Sqlite,
            [this](Config& c) {
              // The process id keeps test processes that run at the same time out of each other's
              // folder.
              folder = fs::temp_directory_path() / ("velmora-play-" + std::to_string(::getpid()));
              fs::create_directories(folder);
              Write(folder / "index.html", "<!doctype html>");
              Write(folder / "velmora.wasm", "plain module");
              // Not real gzip data, just a text unlike the plain one, so the body tells which of
              // the two files was sent.
              Write(folder / "velmora.wasm.gz", "gzipped module");
              c.playDir = folder.string();
            }),
        client(srv.Base()) {
    // Otherwise the client would try to unpack the body marked as gzip, which this text is not.
    client.set_decompress(false);  // the bytes as sent
  }
  ~PlayServer() { fs::remove_all(folder); }
};

TEST(PlayFiles, TheGameIsServedWithItsTypeCompressedAndRevalidated) {
  PlayServer play;
  httplib::Client& client = play.client;

  auto moved = client.Get("/play");
  ASSERT_TRUE(moved);
  // The client does not follow redirects by default, so the 301 itself is seen here.
  EXPECT_EQ(moved->status, 301);
  EXPECT_EQ(moved->get_header_value("Location"), "/play/");

  auto page = client.Get("/play/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<!doctype html>");
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");

  // A browser that takes gzip gets the compressed file, as the module's own type.
  auto gzip = client.Get("/play/velmora.wasm", {{"Accept-Encoding", "gzip, deflate, br"}});
  ASSERT_TRUE(gzip);
  EXPECT_EQ(gzip->status, 200);
  EXPECT_EQ(gzip->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(gzip->get_header_value("Content-Encoding"), "gzip");
  // Tells caches to keep the two forms apart, so a client without gzip is not handed the
  // compressed one.
  EXPECT_EQ(gzip->get_header_value("Vary"), "Accept-Encoding");
  EXPECT_EQ(gzip->get_header_value("Cache-Control"), "no-cache");
  EXPECT_EQ(gzip->body, "gzipped module");

  auto plain = client.Get("/play/velmora.wasm", {{"Accept-Encoding", "identity"}});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  EXPECT_EQ(plain->body, "plain module");

  // The copy a browser holds is confirmed, without the bytes, while the file stays the same.
  const std::string tag = gzip->get_header_value("ETag");
  ASSERT_FALSE(tag.empty());
  // The two forms need different tags, or a copy of one would be confirmed as the other.
  EXPECT_NE(tag, plain->get_header_value("ETag"));
  auto same =
      client.Get("/play/velmora.wasm", {{"Accept-Encoding", "gzip"}, {"If-None-Match", tag}});
  ASSERT_TRUE(same);
  EXPECT_EQ(same->status, 304);
  EXPECT_TRUE(same->body.empty());
}

TEST(PlayFiles, NothingOutsideTheFolderNorAnyWriteIsServed) {
  PlayServer play;
  // Put right beside the folder, so a server that resolved "..", plain or as %2e%2e, would find a
  // real file to send.
  Write(play.folder.parent_path() / "velmora-play-secret.txt", "secret");
  for (const char* target : {"/play/../velmora-play-secret.txt",
                             "/play/%2e%2e/velmora-play-secret.txt", "/play/..%2Fsecret"}) {
    auto reply = play.client.Get(target);
    ASSERT_TRUE(reply) << target;
    EXPECT_EQ(reply->status, 400) << target;
    EXPECT_EQ(reply->body.find("secret"), std::string::npos) << target;
  }
  fs::remove(play.folder.parent_path() / "velmora-play-secret.txt");
  auto missing = play.client.Get("/play/none.js");
  ASSERT_TRUE(missing);
  // A path that stays inside the folder but names no file is 404, unlike the 400 for one that
  // leads out.
  EXPECT_EQ(missing->status, 404);
  auto posted = play.client.Post("/play/index.html", "x", "text/plain");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 405);
}

}  // namespace
}  // namespace server::test
