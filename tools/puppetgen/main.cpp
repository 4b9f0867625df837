// velmora-puppetgen OUT_DIR [--preview DIR [--preview-scale S]]
//
// Draws the sample puppets and writes one bundle source folder each, ready for
// `velmora-bundle pack`: "a".."e" (model "a".."e" and its textures), "a_motion".."e_motion"
// (clips "1".."6") and "w" (the built-in puppet "w" with its clips "W/1".."W/4"). Every model
// and clip is read back through the puppet runtime before it is written. With --preview, a
// strip of poses per puppet is written to DIR as PNG.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/media/Picture.h"
#include "engine/puppet/ModelParser.h"
#include "engine/puppet/MotionParser.h"
#include "engine/puppet/Puppet.h"
#include "tools/puppetgen/Artist.h"
#include "tools/puppetgen/CharacterModel.h"
#include "tools/puppetgen/Motions.h"
#include "tools/puppetgen/Preview.h"

namespace {

namespace fs = std::filesystem;
using namespace puppetgen;
namespace puppet = engine::puppet;

// Leaves a file alone when it already holds these bytes, so builds see no change.
bool WriteIfChanged(const fs::path& path, const std::string& bytes) {
  // A file that is missing or cannot be read counts as changed and goes on to the write. True
  // therefore means the path now holds these bytes, whether or not anything was written.
  if (auto old = engine::ReadFile(path); old && *old == bytes) return true;
  if (auto written = engine::WriteFileAtomically(path, bytes); !written) {
    std::cerr << "velmora-puppetgen: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

// Gathers the manifest entries of one bundle folder while its files are written. Add returns
// nothing, so a failed write is only remembered in `ok`; the caller learns of it from Finish,
// which must come after the last Add because it writes the list collected so far.
struct Folder {
  fs::path dir;
  nlohmann::json assets = nlohmann::json::object();
  bool ok = true;

  void Add(const std::string& name, const std::string& kind, const std::string& file,
           const std::string& bytes) {
    // The entry is keyed by name, so adding the same name again replaces the earlier entry in the
    // manifest.
    assets[name] = {{"kind", kind}, {"file", file}};
    // The write stands left of `&&` so it still runs after an earlier failure; with the operands
    // swapped, one bad file would stop the rest from being written.
    ok = WriteIfChanged(dir / file, bytes) && ok;
  }
  bool Finish() {
    nlohmann::json list = {{"format", 1}, {"assets", assets}};
    // As in Add, the manifest is written first and `ok` joined afterwards, so the result is false
    // if any file of the folder failed.
    return WriteIfChanged(dir / "bundle.json", list.dump(1) + "\n") && ok;
  }
};

// Keeps a clip name from becoming a subfolder: "W/1" is stored as W_1.json while its asset name
// stays "W/1". Names in one folder must not differ only in '/' against '_', or they would share a
// file.
std::string FileSafe(std::string name) {
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

// Serializes each clip, parses that same text and only then adds it, so the bytes that were
// checked are the bytes written. False means a clip did not parse, and the loop stops there; write
// errors stay in the folder until Finish.
bool AddMotions(Folder& folder, const std::map<std::string, nlohmann::json>& motions,
                std::map<std::string, std::shared_ptr<puppet::MotionClip>>& parsed) {
  for (const auto& [name, json] : motions) {
    std::string text = json.dump(1) + "\n";
    auto clip = puppet::ParseMotion(text);
    if (!clip) {
      std::cerr << "velmora-puppetgen: motion " << name << " does not read back: " << clip.error()
                << "\n";
      return false;
    }
    parsed[name] = *clip;
    folder.Add(name, "motion", "motions/" + FileSafe(name) + ".json", text);
  }
  return true;
}

// One panel per pose, side by side at half size.
bool WritePreview(const fs::path& file, const std::shared_ptr<puppet::ModelData>& data,
                  const Look& look,
                  const std::map<std::string, std::shared_ptr<puppet::MotionClip>>& clips,
                  const std::string& clipPrefix, float scale) {
  // The defaults describe the plain pose: outfit 1 and zero for hair or face set no parameter
  // below. `at` is how many seconds to run before the picture is taken.
  struct Pose {
    int outfit = 1, hair = 0, face = 0;
    std::string clip;
    float at = 0;
    float lookX = 0, lookY = 0;
    bool shut = false;
  };
  std::vector<Pose> poses = {{1, 0, 0, "", 0, 0, 0, false},     {2, 1, 1, "", 0, 0, 0, false},
                             {3, 2, 2, "", 0, 0, 0, false},     {4, 3, 3, "", 0, 0, 0, false},
                             {1, 0, 0, "4", 0.9f, 0, 0, false}, {1, 0, 0, "3", 0.8f, 0, 0, false},
                             {1, 0, 0, "6", 1.0f, 0, 0, false}, {1, 0, 0, "", 0, 1, 0.6f, false},
                             {1, 0, 0, "", 0, 0, 0, true}};
  int panelW = static_cast<int>(kCanvasW * scale), panelH = static_cast<int>(kCanvasH * scale);
  Canvas strip(panelW * static_cast<int>(poses.size()), panelH);
  strip.Clear(Hex(0xf3eee8));
  const std::string& L = look.letter;
  for (std::size_t i = 0; i < poses.size(); ++i) {
    const Pose& pose = poses[i];
    // A fresh puppet for each pose, so parameters and motion state from one panel cannot carry
    // over into the next.
    puppet::Puppet p(data);
    // With blinking off, a timed blink cannot close the eyes in the poses that run for a while.
    p.blink.enabled = false;
    if (!pose.clip.empty()) {
      // The prefix turns "4" into "W/4" for the built-in puppet. A clip the map does not hold is
      // skipped, and the pose is drawn without motion.
      auto clip = clips.find(clipPrefix + pose.clip);
      if (clip != clips.end())
        p.motions.Play(clip->second, 0, puppet::Priority::Normal, puppet::Loop::No);
    }
    p.lookAt.SetTarget(pose.lookX, pose.lookY);
    // A clip pose runs to its own time; a looking pose has no clip time and gets two seconds for
    // the gaze to move. The test reads lookX only, so a pose that looks straight up or down would
    // get no time.
    float t = pose.at > 0 ? pose.at : (pose.lookX != 0 ? 2.0f : 0.0f);
    // Time advances in steps of 1/30 s, so 0.9 s takes about 27 updates rather than one large
    // jump.
    for (float done = 0; done < t; done += 1.0f / 30) p.Update(1.0f / 30);
    // The loop above does nothing when t is 0, so still poses get one update in which no time
    // passes.
    if (t == 0) p.Update(0);
    // Pose parameters are set after the last Update and before Evaluate, so no later update can
    // overwrite them. Outfit 3 of letter W sets both W_1_p and W_3_p to 1.
    if (pose.outfit > 1) {
      p.model.SetParameter(L + "_1_p", 1);
      p.model.SetParameter(L + "_" + std::to_string(pose.outfit) + "_p", 1);
    }
    if (pose.hair) p.model.SetParameter(L + "_" + std::to_string(pose.hair) + "_h", 1);
    if (pose.face) p.model.SetParameter(L + "_" + std::to_string(pose.face) + "_f", 1);
    if (pose.shut) {
      p.model.SetParameter("ParamEyeLOpen", 0);
      p.model.SetParameter("ParamEyeROpen", 0);
    }
    // Each pose is drawn twice: into the strip, shifted right by i panel widths, and then onto a
    // canvas of its own.
    Composite(p.model.Evaluate(), strip, scale, static_cast<float>(panelW * i), 0);
    Canvas panel(panelW, panelH);
    panel.Clear(Hex(0xf3eee8));
    Composite(p.model.Evaluate(), panel, scale);
    auto single = panel.ToPicture();
    fs::path panelFile = file;
    // For a.png the single panels become a_1.png, a_2.png and so on, counted from 1.
    panelFile.replace_filename(file.stem().string() + "_" + std::to_string(i + 1) + ".png");
    if (!single || !WriteIfChanged(panelFile, engine::EncodePng(*single))) return false;
  }
  auto picture = strip.ToPicture();
  return picture && WriteIfChanged(file, engine::EncodePng(*picture));
}

// Draws, checks and writes one puppet (and its preview). Puppets are independent of each
// other, so several of these run at once; what they have to say is collected in `log`.
int Generate(const Look& look, const fs::path& out, const fs::path& preview, float previewScale,
             std::ostringstream& log) {
  std::string name = ModelName(look);
  PuppetWriter writer(look.letter, name + "_", kCanvasW, kCanvasH);
  if (!BuildCharacter(look, writer)) {
    log << "velmora-puppetgen: a layer of " << name << " came out empty\n";
    return 1;
  }
  std::string modelText = writer.ModelJson().dump(1) + "\n";
  // Parses the text that will be written, not the writer's own data, and resolves textures from
  // memory because no file exists yet. An unknown texture name yields null.
  auto parsed = puppet::ParseModel(
      modelText, [&](std::string_view texture) -> std::shared_ptr<engine::Picture> {
        auto found = writer.Textures().find(std::string(texture));
        return found == writer.Textures().end() ? nullptr : found->second;
      });
  if (!parsed) {
    log << "velmora-puppetgen: model " << name << " does not read back: " << parsed.error() << "\n";
    return 1;
  }
  const std::shared_ptr<puppet::ModelData> data = *parsed;

  Folder model{out / name};
  model.Add(name, "puppet", "model.json", modelText);
  for (const auto& [texture, picture] : writer.Textures())
    model.Add(texture, "sprite", "textures/" + texture + ".png", engine::EncodePng(*picture));

  std::map<std::string, std::shared_ptr<puppet::MotionClip>> clips;
  // The built-in puppet keeps its clips in the model's own folder, so model.Finish has to wait
  // until they are added. The others get a separate motion folder with its own manifest.
  bool builtIn = look.letter == "W";
  if (builtIn) {
    if (!AddMotions(model, BuiltInMotions(look), clips)) return 1;
  } else {
    Folder motions{out / (name + "_motion")};
    if (!AddMotions(motions, CharacterMotions(look), clips) || !motions.Finish()) return 1;
  }
  if (!model.Finish()) return 1;
  log << "wrote " << name << ": " << data->drawables.size() << " drawables, "
      << data->parameters.size() << " parameters, " << clips.size() << " motions\n";

  // The preview comes last, so if it fails the bundle folders are already complete, though the
  // result is still 1.
  if (!preview.empty() && !WritePreview(preview / (name + ".png"), data, look, clips,
                                        builtIn ? "W/" : "", previewScale))
    return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out, preview;
  float previewScale = 0.5f;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option without its value, an unknown option or a second plain argument falls to the last
    // branch, which clears `out` and ends the loop, leading to the usage text. A scale that is no
    // number reads as 0 and is clamped to 0.1.
    if (arg == "--preview" && i + 1 < argc)
      preview = argv[++i];
    else if (arg == "--preview-scale" && i + 1 < argc)
      previewScale = std::clamp(std::strtof(argv[++i], nullptr), 0.1f, 2.0f);
    else if (out.empty() && !arg.starts_with("-"))
      out = arg;
    else
      out.clear(), i = argc;
  }
  if (out.empty()) {
    std::cerr << "usage: velmora-puppetgen OUT_DIR [--preview DIR [--preview-scale S]]\n";
    return 2;
  }

  // One task per puppet: drawing is most of the build time and they share nothing.
  std::vector<Look> looks = AllLooks();
  // Sized once before any task starts, since the tasks hold references into both vectors; neither
  // may be resized while they run.
  std::vector<std::ostringstream> logs(looks.size());
  // Declared after the looks and logs so it is destroyed first: a future from std::async waits for
  // its task when destroyed, so no task outlives what it refers to.
  std::vector<std::future<int>> tasks;
  for (std::size_t i = 0; i < looks.size(); ++i)
    tasks.push_back(std::async(std::launch::async, Generate, std::cref(looks[i]), std::cref(out),
                               std::cref(preview), previewScale, std::ref(logs[i])));
  int result = 0;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    // get waits for the task, so its log is complete before it is read. Results come out in the
    // order of the looks, whichever finishes first, and the first non-zero code becomes the exit
    // code.
    int code = tasks[i].get();
    std::string text = logs[i].str();
    (code == 0 ? std::cout : std::cerr) << text;
    if (code != 0 && result == 0) result = code;
  }
  return result;
}
