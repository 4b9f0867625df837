// velmora-bundle: packs a content folder into an asset bundle and lists a bundle's assets.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUsageError = 2;

int Usage() {
  std::cerr << "usage: velmora-bundle pack DIR OUT   pack the files of DIR into the bundle OUT\n"
               "       velmora-bundle list FILE      list the assets of a bundle\n";
  return kUsageError;
}

int Fail(const std::string& text) {
  std::cerr << "velmora-bundle: " << text << "\n";
  return 1;
}

int Pack(const fs::path& folder, const fs::path& out) {
  engine::BundleWriter writer;
  if (!writer.AddFolder(folder)) return Fail(writer.Error());
  const std::string bytes = writer.Finish();
  if (bytes.empty()) return Fail(writer.Error());
  // Read back what was written, so a packed bundle is known to open.
  std::string error;
  if (!engine::Bundle::FromBytes(bytes, &error))
    return Fail("packed bundle does not open: " + error);

  // Written beside the target and renamed, so a failed run leaves no half bundle behind.
  fs::path temp = out;
  temp += ".part";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      return Fail("cannot write " + out.string());
    }
  }
  std::error_code ec;
  fs::rename(temp, out, ec);
  if (ec) {
    fs::remove(temp, ec);
    return Fail("cannot write " + out.string());
  }
  std::cout << "packed " << writer.AssetCount() << " assets into " << out.string() << " ("
            << bytes.size() << " bytes)\n";
  return 0;
}

int List(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail("cannot read " + path.string());
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string error;
  auto bundle = engine::Bundle::FromBytes(std::move(bytes), &error);
  if (!bundle) return Fail(path.string() + ": " + error);
  // One asset a line, tab-separated: name, kind, file in the archive, unpacked size.
  for (const std::string& name : bundle->AssetNames()) {
    const auto info = bundle->Info(name);
    std::cout << info->name << '\t' << info->kind << '\t' << info->file << '\t' << info->size
              << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "pack" && argc == 4) return Pack(argv[2], argv[3]);
  if (command == "list" && argc == 3) return List(argv[2]);
  return Usage();
}
