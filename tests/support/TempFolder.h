#pragma once
// A folder of its own under the system temp folder for one test, removed with everything in it
// at the end. Names never repeat, within a process or across the parallel test processes.
#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// Makes a new empty folder named "<prefix>-<pid>-<counter>-<random>" and returns its path.
std::filesystem::path MakeUniqueTempFolder(std::string_view prefix);

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "velmora-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes bytes to path() / relative, creating the folders on the way.
  void Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
