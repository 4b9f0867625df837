/*
 * Updates two entries of the config file by reading it whole, changing the parsed object and
 * writing it all back; a file that does not exist starts as an empty object.
 */
#include "app/WindowChoice.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Files.h"

namespace velmora {

engine::Result<void> KeepWindowChoice(const std::filesystem::path& configFile,
                                      engine::WindowSize size, bool fullScreen) {
  nlohmann::json json = nlohmann::json::object();
  std::error_code ec;
  if (std::filesystem::exists(configFile, ec)) {
    auto bytes = engine::ReadFile(configFile);
    if (!bytes.ok()) return engine::Error(bytes.error());
    json = nlohmann::json::parse(*bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object())
      return engine::Error("the config file " + configFile.string() + " is not a JSON object");
  }
  // The sizes the config accepts back (see LoadConfig).
  if (size.width >= 90 && size.height >= 160 && size.width <= 16384 && size.height <= 16384)
    json["window"] = std::to_string(size.width) + "x" + std::to_string(size.height);
  // Written even when the size is not: 80x600 is too narrow, so an earlier "window" entry stays
  // and only this one changes.
  json["fullscreen"] = fullScreen ? "on" : "off";
  return engine::WriteFileAtomically(configFile, json.dump(2) + "\n", engine::kOwnerOnly);
}

}  // namespace velmora
