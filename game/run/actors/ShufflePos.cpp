#include "game/run/actors/ShufflePos.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"

namespace game {

namespace {
// Puts a marker at a world point and frees it from the planet, so it stays there
// while the planet sinks. A template without the marker just skips it.
void PinMarker(const eng::ObjectLink& marker, eng::Vec2 at) {
    if (!marker) return;
    marker->SetPosition(at);
    marker->SetParent(nullptr);
}
}  // namespace

void ShufflePos::Setup() {
    eng::Object& self = object();
    float y = self.position().y;

    offset = random().Range(1.0f, 2.0f);
    rightLimit = offset;
    leftLimit = -offset;

    // Both sides sit around the centre line (x = 0), not around the spawn x.
    PinMarker(leftCircle, {leftLimit, y});
    PinMarker(rightCircle, {rightLimit, y});

    left = random().Range(0, 1) == 1;

    if (thirdCircle) {
        // Only the top position is capped: the sides keep their full width of up to 2.
        if (offset > 1.8f) offset = 1.8f;
        PinMarker(thirdCircle, {0.0f, y + offset});
        moveNum = 1;
        pos1 = {leftLimit, y};
        pos2 = {rightLimit, y};
        pos3 = {0.0f, y + offset};
        StartRoutine(ShuffleThree());
    } else {
        StartRoutine(Shuffle());
    }
}

void ShufflePos::Step() {
    eng::Object& self = object();
    eng::Vec2 at = self.position().xy();
    if (moveNum != 0) {
        if (stop) return;
        eng::Vec2 target = moveNum == 1 ? pos1 : moveNum == 2 ? pos2 : pos3;
        self.SetPosition(eng::Approach(at, target, 15.0f, dt()));
        return;
    }
    // Only x is driven, so a sinking planet keeps sinking while it shuffles.
    eng::Vec2 target{left ? leftLimit : rightLimit, at.y};
    self.SetPosition(eng::Approach(at, target, 15.0f, dt()));
}

// The first flip comes 0.4 s after set-up, then one every 1.2 s.
eng::Routine ShufflePos::Shuffle() {
    co_await eng::Wait(0.4);
    left = !left;
    co_await eng::Wait(0.8);
    StartRoutine(Shuffle());
}

// Advances before waiting, so the set-up's first call already aims at the right
// position (2); then the top (3), the left (1), and round again.
eng::Routine ShufflePos::ShuffleThree() {
    moveNum = moveNum == 3 ? 1 : moveNum + 1;
    co_await eng::Wait(1.2);
    StartRoutine(ShuffleThree());
}

void RegisterShufflePos() {
    eng::Registry::Define<ShufflePos>("ShufflePos")
        .Field("offset", &ShufflePos::offset)
        .Field("leftCircle", &ShufflePos::leftCircle)
        .Field("rightCircle", &ShufflePos::rightCircle)
        .Field("thirdCircle", &ShufflePos::thirdCircle)
        .Field("stop", &ShufflePos::stop);
}

}  // namespace game
