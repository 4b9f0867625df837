// velmora-contentgen: draws every picture and synthesizes every sound of the sample content.
//
//   velmora-contentgen --art DIR --stage DIR --out DIR [--jobs N]
//
// --art   the art list (pictures.json, sounds.json, bundles.json)
// --stage where the bundle sources go: <folder>-<kind>/ with bundle.json and the files, ready
//         for `velmora-bundle pack`
// --out   the built content root; loose pictures (illustrations, thumbnails, ...) go here
//
// A file is only rewritten when its bytes change, so the build packs again only what changed.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Files.h"
#include "engine/media/Wav.h"
#include "tools/contentgen/ArtList.h"
#include "tools/contentgen/PngWriter.h"

namespace fs = std::filesystem;
using contentgen::ArtList;

namespace {

struct Options {
  std::string art, stage, out;
  unsigned jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--art")
      o.art = value;
    else if (key == "--stage")
      o.stage = value;
    else if (key == "--out")
      o.out = value;
    else if (key == "--jobs")
      o.jobs = static_cast<unsigned>(std::max(1, std::atoi(value.c_str())));
    else
      return false;
  }
  return argc % 2 == 1 && !o.art.empty() && !o.stage.empty() && !o.out.empty();
}

// Writes bytes unless the file already holds exactly them. False on an I/O error.
bool WriteIfChanged(const fs::path& path, const std::string& bytes, int& written) {
  std::error_code ec;
  if (fs::exists(path, ec) && fs::file_size(path, ec) == bytes.size()) {
    if (auto old = engine::ReadFile(path); old && *old == bytes) return true;
  }
  if (!engine::WriteFileAtomically(path, bytes)) return false;
  ++written;
  return true;
}

// Renders the named pictures and sounds on a few threads.
struct Rendered {
  std::map<std::string, std::string> png, wav;
};

Rendered RenderAll(const ArtList& list, const std::set<std::string>& pictures,
                   const std::set<std::string>& sounds, unsigned jobs) {
  const contentgen::TextPainter text;
  std::vector<std::pair<bool, std::string>> work;
  for (const std::string& p : pictures) work.emplace_back(true, p);
  for (const std::string& s : sounds) work.emplace_back(false, s);
  Rendered out;
  std::mutex lock;
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i; (i = next++) < work.size();) {
      const auto& [isPicture, name] = work[i];
      std::string bytes;
      if (isPicture) {
        bytes = contentgen::EncodePng(contentgen::RenderPicture(list.pictures.at(name), text));
      } else {
        const std::vector<std::int16_t> samples = contentgen::RenderSound(list.sounds.at(name));
        bytes = engine::EncodeWav16(contentgen::kSampleRate, 1, samples);
      }
      const std::lock_guard<std::mutex> guard(lock);
      (isPicture ? out.png : out.wav)[name] = std::move(bytes);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    std::cerr << "usage: velmora-contentgen --art DIR --stage DIR --out DIR [--jobs N]\n";
    return 2;
  }
  contentgen::ArtListResult loaded = contentgen::LoadArtList(options.art);
  for (const std::string& e : loaded.errors) std::cerr << e << "\n";
  if (!loaded.list) return 1;
  const ArtList& list = *loaded.list;

  // Only what a bundle or a loose file uses is drawn.
  std::set<std::string> pictures, sounds;
  for (const auto& episode : list.episodes) {
    for (const auto& [kind, names] : episode.assets) {
      const bool isPicture = kind == "background" || kind == "subimg";
      for (const std::string& n : names) (isPicture ? pictures : sounds).insert(n);
    }
  }
  for (const auto& file : list.files)
    (file.sound.empty() ? pictures.insert(file.picture) : sounds.insert(file.sound));
  const Rendered rendered = RenderAll(list, pictures, sounds, options.jobs);

  for (const auto& [name, bytes] : rendered.png) {
    if (bytes.empty()) {
      std::cerr << "contentgen: picture " << name << " could not be encoded\n";
      return 1;
    }
  }
  int written = 0;
  bool ok = true;
  for (const auto& episode : list.episodes) {
    for (const char* kind : contentgen::kEpisodeKinds) {
      const fs::path dir = fs::path(options.stage) / (episode.folder + "-" + kind);
      const bool isPicture =
          std::string_view(kind) == "background" || std::string_view(kind) == "subimg";
      nlohmann::json assets = nlohmann::json::object();
      for (const std::string& name : episode.assets.at(kind)) {
        const std::string file = name + (isPicture ? ".png" : ".wav");
        assets[name] = {{"kind", isPicture ? "sprite" : "audio"}, {"file", file}};
        ok &=
            WriteIfChanged(dir / file, (isPicture ? rendered.png : rendered.wav).at(name), written);
      }
      const nlohmann::json manifest = {{"format", 1}, {"assets", assets}};
      ok &= WriteIfChanged(dir / "bundle.json", manifest.dump(1) + "\n", written);
    }
  }
  for (const auto& file : list.files) {
    const std::string& bytes =
        file.sound.empty() ? rendered.png.at(file.picture) : rendered.wav.at(file.sound);
    ok &= WriteIfChanged(fs::path(options.out) / file.to, bytes, written);
  }
  if (!ok) {
    std::cerr << "contentgen: could not write every file\n";
    return 1;
  }
  std::cout << "contentgen: " << rendered.png.size() << " pictures, " << rendered.wav.size()
            << " sounds, " << written << " files written\n";
  return 0;
}
