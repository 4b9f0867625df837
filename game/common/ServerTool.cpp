#include "game/common/ServerTool.h"

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/LocalFiles.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/common/UidFile.h"

namespace game {
namespace {

using engine::Cat;
using engine::Log;

struct Configured {
  Settings settings;
  std::string deviceId;
  std::filesystem::path dataFolder;
  // The uid file exists but could not be read this run: it may still hold the player's uid,
  // so nothing overwrites it until a later run reads it.
  bool uidFileKept = false;
};

Configured& State() {
  static Configured state;
  return state;
}

std::filesystem::path UidPath() {
  return State().dataFolder / ServerTool::uidFile;
}

// Far more than {"uid":"..."} with the longest uid: a bigger file is not one this client wrote,
// and is set aside unread.
constexpr size_t kMaxUidFileBytes = 4096;

// The file is private to the player (the uid is the only credential) and replaced whole, so a
// crash mid-write leaves the old file or the new one.
bool WriteUidFile(const std::string& json) {
  if (auto written = engine::WriteFileAtomically(UidPath(), json, engine::kOwnerOnly); !written) {
    Log::Error(Cat("uid file could not be written: ", written.error()));
    return false;
  }
  return true;
}

// A file whose content is no uid of ours is moved aside, not lost: someone may want to see
// what was in it.
void SetAside(const char* why) {
  const auto aside = engine::SetAsideCorrupt(UidPath());
  if (aside.empty())
    Log::Warning(Cat("uid file ", why, "; it could not be moved aside"));
  else
    Log::Warning(Cat("uid file ", why, "; kept aside as ", aside.filename().string()));
}

// What the uid file holds; nullopt when it exists but cannot be read (permissions, an I/O
// error), with the reason logged.
std::optional<UidFileText> ReadUidFile() {
  engine::LocalFileRead read = engine::ReadLocalFile(UidPath(), kMaxUidFileBytes);
  using State = engine::LocalFileRead::State;
  if (read.state == State::Unusable) return UidFileText{};  // too large, or no file at all
  if (read.state != State::Read) {
    Log::Error(Cat("uid file could not be read: ", read.error));
    return std::nullopt;
  }
  return ReadUidText(read.bytes);
}

}  // namespace

std::string UidForLog(const std::string& uid) {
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
  const bool exists = std::filesystem::exists(UidPath(), ec);
  if (exists || ec) {
    auto read = exists ? ReadUidFile() : std::nullopt;
    if (!read) {
      // Kept as it is: it may hold the player's uid, readable again on a later run.
      if (ec) Log::Error(Cat("uid file could not be looked at: ", ec.message()));
      Log::Warning("uid file kept unread; this run plays with the device identifier");
      State().uidFileKept = true;
      LocalUID = State().deviceId;
      return LocalUID;
    }
    if (read->kind == UidFileText::Kind::Uid) {
      // Older builds wrote it readable by all; it is the player's only credential.
      if (!engine::RestrictToOwner(UidPath())) Log::Warning("uid file stays readable by others");
      LocalUID = read->uid;
      Log::Info(Cat("load id ", UidForLog(LocalUID)));
      return LocalUID;
    }
    // An empty uid would make every such device one account: it is written anew.
    if (read->kind == UidFileText::Kind::Unusable) SetAside("holds no uid of this client");
  }
  SaveUID();
  return LocalUID;
}

void ServerTool::SaveUID() {
  const std::string& deviceId = State().deviceId;
  if (WriteUidFile(UidJson(deviceId))) Log::Info(Cat("저장 완료 ", UidForLog(deviceId)));
  LocalUID = deviceId;
}

void ServerTool::SaveUID_Login() {
  if (State().uidFileKept) {
    Log::Warning("uid file kept unread this run; not rewritten");
    return;
  }
  if (WriteUidFile(UidJson(LocalUID))) Log::Info(Cat("로그인 uid 저장 완료 ", UidForLog(LocalUID)));
}

void ServerTool::Reset() {
  service = "velmora";
  gameName = "zuz";
  version.clear();
  dataURL.clear();
  LocalUID.clear();
  uidFile = "velmora_id.json";
  userName.clear();
  assetUrl.clear();
  isAdmin = false;
  State() = Configured{};
}

}  // namespace game
