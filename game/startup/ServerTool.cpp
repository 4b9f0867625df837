/*
 * Holds the server settings and the uid the device is known by. Configure has to run first,
 * because the data folder, the device id and the version come from it. GetUID then answers from
 * LocalUID, falls back to the uid file and, when that gives nothing usable, to the device id,
 * which is written to the file. SaveUID_Login writes whatever LocalUID holds at that moment, and
 * Reset drops the state, so Configure is needed again.
 */
#include "game/startup/ServerTool.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace game {
namespace {

using engine::Cat;
using engine::Log;

struct Configured {
  Settings settings;
  std::string deviceId;
  std::filesystem::path dataFolder;
};

Configured& State() {
  // Built on first use, so code that runs during static initialisation cannot reach it too early.
  static Configured state;
  return state;
}

std::filesystem::path UidPath() {
  return State().dataFolder / ServerTool::uidFile;
}

std::string UidJson(const std::string& uid) {
  return nlohmann::json{{"uid", uid}}.dump();
}

bool WriteUidFile(const std::string& json) {
  std::error_code ec;
  // The error is not looked at here: if the folder cannot be made, the open below fails and the
  // returned stream state tells it.
  std::filesystem::create_directories(State().dataFolder, ec);
  std::ofstream out(UidPath(), std::ios::trunc | std::ios::binary);
  out << json;
  // A buffered write may fail only when it reaches the file, so the flush has to come before the
  // state is read.
  out.flush();
  return static_cast<bool>(out);
}

// The file's uid ("" when it is empty); nullopt when the file is not a JSON object with a
// string `uid`.
std::optional<std::string> ReadUidFile() {
  auto text = engine::ReadFile(UidPath());
  if (!text) return std::nullopt;
  // The false turns exceptions off: broken text gives a discarded value, which is not an object
  // and so ends as nullopt on the next line.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  auto it = json.find("uid");
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A damaged file is moved aside, not lost: someone may want to see what was in it.
void KeepAside() {
  std::error_code ec;
  auto aside = UidPath();
  aside += ".bad";
  std::filesystem::rename(UidPath(), aside, ec);
  Log::Warning(Cat("uid file unreadable; kept aside as ", aside.filename().string()));
}

}  // namespace

std::string UidForLog(const std::string& uid) {
  // Lengths are in bytes: "abcdefgh" logs as "abcdef…" and "abcd" as "ab…", so a short uid is not
  // shown whole by the six-byte cut.
  if (uid.size() <= 6) return uid.empty() ? "(none)" : uid.substr(0, 2) + "…";
  return uid.substr(0, 6) + "…";
}

void ServerTool::Configure(engine::App& app, const Settings& settings) {
  Configured& state = State();
  state.settings = settings;
  state.dataFolder = app.dataDir();
  dataURL = settings.apiBase;
  if (auto* device = app.services().Get<engine::Device>()) {
    state.deviceId = device->UniqueIdentifier();
    version = device->AppVersion();
  } else {
    Log::Error("no device service: the uid and the version are unknown");
    state.deviceId.clear();
    version = "1.0";
  }
}

const Settings& ServerTool::settings() {
  return State().settings;
}

std::string ServerTool::GetUID() {
  if (!LocalUID.empty()) return LocalUID;
  return LoadUID();
}

std::string ServerTool::LoadUID() {
  Log::Info(Cat("uid file ", UidPath().string()));
  std::error_code ec;
  if (std::filesystem::exists(UidPath(), ec)) {
    auto uid = ReadUidFile();
    // A filled uid is used as it is. An empty one leaves the file in place to be overwritten,
    // while nullopt has it moved aside first.
    if (uid && !uid->empty()) {
      LocalUID = *uid;
      Log::Info(Cat("load id ", UidForLog(LocalUID)));
      return LocalUID;
    }
    // An empty uid would make every such device one account: it is written anew.
    if (!uid) KeepAside();
  }
  SaveUID();
  return LocalUID;
}

void ServerTool::SaveUID() {
  const std::string& deviceId = State().deviceId;
  if (!WriteUidFile(UidJson(deviceId)))
    Log::Error("uid file could not be written");
  else
    Log::Info(Cat("저장 완료 ", UidForLog(deviceId)));
  // Set even when the write failed, so this run still works with the device id.
  LocalUID = deviceId;
}

void ServerTool::SaveUID_Login() {
  if (!WriteUidFile(UidJson(LocalUID)))
    Log::Error("uid file could not be written");
  else
    Log::Info(Cat("로그인 uid 저장 완료 ", UidForLog(LocalUID)));
}

void ServerTool::Reset() {
  service = "velmora";
  gameName = "zuz";
  version.clear();
  dataURL.clear();
  LocalUID.clear();
  uidFile = "velmora_id.json";
  State() = Configured{};
}

}  // namespace game
