#pragma once
// What the App needs of a renderer; the SDL backend implements it. A headless App has none.
namespace engine {

class App;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws the tree if anything visible changed since the last frame.
  virtual void Render(App& app) = 0;
};

}  // namespace engine
