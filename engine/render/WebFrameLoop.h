#pragma once
// The browser's frame loop: the page calls it at each of its frames (requestAnimationFrame);
// each frame takes the events, then steps the App by the real time passed. The renderer draws
// only what changed, so a screen waiting for the player costs the page next to nothing.
namespace engine {

class App;
class SdlRenderer;
class SdlInput;

// Hands the loop to the browser and returns to it; the objects must live for the whole page.
void RunBrowserFrameLoop(App& app, SdlRenderer& renderer, SdlInput& input);

}  // namespace engine
