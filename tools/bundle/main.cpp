// velmora-bundle: packs a content folder into an asset bundle and lists a bundle's assets.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/core/Files.h"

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
  if (auto opened = engine::Bundle::FromBytes(bytes); !opened)
    return Fail("packed bundle does not open: " + opened.error());

  // Written beside the target and renamed, so a failed run leaves no half bundle behind.
  if (auto written = engine::WriteFileAtomically(out, bytes); !written)
    return Fail("cannot write " + out.string());
  std::cout << "packed " << writer.AssetCount() << " assets into " << out.string() << " ("
            << bytes.size() << " bytes)\n";
  return 0;
}

int List(const fs::path& path) {
  auto bytes = engine::ReadFile(path);
  if (!bytes) return Fail("cannot read " + path.string());
  auto opened = engine::Bundle::FromBytes(std::move(*bytes));
  if (!opened) return Fail(path.string() + ": " + opened.error());
  auto& bundle = *opened;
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
