#pragma once
// The settings panel's rows for the reading comforts: the story text size and a short list of
// the story screen's keys.
namespace engine {
class Button;
class Object;
}  // namespace engine

namespace game {

void AddComfortSettings(engine::Object* frame, engine::Button& saveButton);

}  // namespace game
