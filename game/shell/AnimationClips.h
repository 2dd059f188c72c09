#pragma once
// The game's animator clips: "swim" (a sway, which a child named "Tail" follows
// wider and lagging, so the body reads as a wave), "bob", "pulse", "spin",
// "ripple" (spreads and fades once, from when it is shown) and "sparkle".
namespace game {

void DefineAnimationClips();

}  // namespace game
