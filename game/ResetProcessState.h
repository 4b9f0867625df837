#pragma once
// Puts every static of the game back to its initial value, as at the start of a new process
// (tests start "a new launch" with it). Every subsystem adds its own statics here.
namespace game {

void ResetProcessState();

}  // namespace game
