#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "server/StaticFiles.h"
#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The asset tree is read from memory once a file has been served; what a player downloads
// must still be the file as it is on disk now, and the tree's walls must hold as before.
TEST(StaticFiles, AServedFileIsTheFileAsItIsNowAndStaysInsideTheTree) {
  TestServer srv;
  fs::path folder = srv.dir().path() / "asset" / "banner";
  fs::create_directories(folder);
  const std::string target = "/starwick/admin/velmora/banner/cached.txt";

  Write(folder / "cached.txt", "first");
  EXPECT_EQ(srv.Get(target).body, "first");
  EXPECT_EQ(srv.Get(target).body, "first");

  // Rewritten with the same size: only the modification time tells the versions apart.
  Write(folder / "cached.txt", "secnd");
  fs::last_write_time(folder / "cached.txt",
                      fs::last_write_time(folder / "cached.txt") + std::chrono::seconds(2));
  EXPECT_EQ(srv.Get(target).body, "secnd");

  Write(folder / "cached.txt", "a longer third version");
  EXPECT_EQ(srv.Get(target).body, "a longer third version");

  // A served file later replaced by a link out of the tree is refused, not served from memory.
  Write(srv.dir().path() / "secret.txt", "secret");
  fs::remove(folder / "cached.txt");
  fs::create_symlink(srv.dir().path() / "secret.txt", folder / "cached.txt");
  HttpResult refused = srv.Get(target);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, "bad path");

  fs::remove(folder / "cached.txt");
  EXPECT_EQ(srv.Get(target).status, 404);
}

// The in-process server of a single player keeps no copies: the bytes of a reply are gone
// once the reply is, while a server with room keeps them for the next player.
TEST(StaticFiles, ACacheWithoutRoomKeepsNoBytes) {
  TempDir dir;
  const fs::path file = dir.path() / "bundle";
  Write(file, std::string(1000, 'b'));
  for (size_t room : {size_t{0}, size_t{1} << 20}) {
    StaticFileCache cache(room);
    std::weak_ptr<const std::string> given = cache.Read(file.string());
    EXPECT_EQ(given.expired(), room == 0) << room;
    auto again = cache.Read(file.string());
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, std::string(1000, 'b'));
  }
}

}  // namespace
}  // namespace server::test
