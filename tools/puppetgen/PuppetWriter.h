#pragma once
// Collects the parameters, parts, groups and drawn layers of one puppet and turns them into the
// model file and its textures.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/media/Picture.h"
#include "tools/puppetgen/Raster.h"

namespace puppetgen {

using Keys = std::vector<std::pair<float, float>>;

struct CurveSpec {
  std::string parameter;
  std::string property;  // x, y, rotation, scaleX, scaleY, opacity
  Keys keys;
};

struct RangeSpec {
  std::string parameter;
  float min = 0, max = 1;
};

class PuppetWriter {
 public:
  PuppetWriter(std::string name, std::string texturePrefix, int width, int height)
      : name_(std::move(name)), prefix_(std::move(texturePrefix)), width_(width), height_(height) {}

  void Parameter(const std::string& id, float min, float max, float value,
                 std::vector<std::string> aliases = {});
  void Part(const std::string& id, std::vector<RangeSpec> visibleWhen = {},
            std::vector<CurveSpec> curves = {});
  void Group(const std::string& id, const std::string& parent, P origin,
             std::vector<CurveSpec> curves);
  // Crops the canvas to what was drawn; `pivot` is in canvas coordinates. False if it is empty.
  bool Layer(const std::string& id, const std::string& part, const std::string& group, int order,
             const Canvas& art, P pivot, std::vector<CurveSpec> curves);

  nlohmann::json ModelJson() const;
  // Texture asset name -> picture.
  const std::map<std::string, std::shared_ptr<engine::Picture>>& Textures() const {
    return textures_;
  }
  std::string TextureName(const std::string& layer) const { return prefix_ + layer; }

 private:
  std::string name_, prefix_;
  int width_, height_;
  nlohmann::json parameters_ = nlohmann::json::array();
  nlohmann::json parts_ = nlohmann::json::array();
  nlohmann::json groups_ = nlohmann::json::array();
  nlohmann::json drawables_ = nlohmann::json::array();
  std::map<std::string, std::shared_ptr<engine::Picture>> textures_;
};

nlohmann::json CurvesJson(const std::vector<CurveSpec>& curves);

}  // namespace puppetgen
