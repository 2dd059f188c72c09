// The run controller's frame step: prompt taps, the view, launch, orbit, flight,
// spawns, the loss, the windows and the back key, in that order.
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/SharedState.h"
#include "game/Tags.h"
#include "game/progress/Keys.h"
#include "game/progress/Progress.h"
#include "game/run/ManagerGame.h"
#include "game/shell/PriceColours.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

// Runs one frame of a run: taps and flags raised by other actors go in, and movement, new planets
// and window slides come out. The order carries the flow. A tap that launches clears rocketRotate
// and sets shootUp, so Orbit stands down and Flight starts in the same frame. Death comes before
// the windows and the prompt fade, so the goDown or reviveOrNot that GameOver sets is acted on at
// once. The timed routines below change the same speed, direction and lock fields between frames.
void ManagerGame::Step() {
    PromptTaps();        // 1
    FollowView();        // 2
    LaunchTap();         // 3
    Orbit();             // 4
    Flight();            // 5
    FaceAfterLanding();  // 6
    Spawns();            // 7
    SpawnAfterHyperJump();  // 8
    Death();             // 9
    SlideWindows();      // 10
    if (reviveOrNot) FadeInRevivePrompt();  // 11
    BackKey();           // 12
    FadeToDayLook();     // 13
}

// After a loss the back key goes home. Before it (a live run), where it used to
// do nothing, it pauses the run with a way home: going on resumes it exactly as
// it stood; home abandons it for the pond, as closing the game mid-run would.
// Nothing of the run is written then: its coins are banked only when a run
// ends, so they are not; purple stars, saved as they are picked up, stay; no
// score, best or board report.
void ManagerGame::BackKey() {
    if (!input().back()) return;
    if (canReturnHome) {
        world().RequestScene(1);
    } else {
        world().Pause(true);
    }
}

void ManagerGame::PromptTaps() {
    const eng::Object* hit = world().TappedObject();
    if (hit == nullptr) return;
    const std::string& tag = hit->tag;
    if (tag == tags::CancelRevive) {
        // Must be set before GameOver runs: with it set, GameOver skips the revive offer and goes
        // on to the rate prompt or the end.
        cancelRevive = true;
        if (plane) plane->object().SetActive(false);
        for (auto* o : {&reviveScene, &reviveButton, &normalReviveScene, &rateUs})
            if (*o) (*o)->SetActive(false);
        GameOver();
    } else if (tag == tags::BuyRevive) {
        eng::Store& saved = store();
        // Read before ReviveCoin grows below, so the player pays the price this revive was checked
        // against.
        int32_t price = RevivePrice();
        if (saved.GetInt(keys::CoinCount) < price) {
            if (reviveCoin) reviveCoin->color = kPriceRedOnLight;
            return;
        }
        Revive();
        AddToKey(saved, keys::CoinCount, -int64_t(price));
        // The saved value climbs in steps of 20 until it reaches 300: 280 becomes 300, and then it
        // stays.
        if (saved.GetInt(keys::ReviveCoin) < 300) AddToKey(saved, keys::ReviveCoin, 20);
    }
}

void ManagerGame::FollowView() {
    if (!planetToLookAt) return;
    Vec3 view = object().position();
    float targetY = planetToLookAt->position().y + camOffset;
    // The view normally only climbs. With the orbit at 10 and camOffset 3 the target is 13: a view
    // at 12 eases up, one at 14 stays unless allowCamBack is set.
    if (view.y < targetY || allowCamBack)
        object().SetPosition(eng::Approach(view, Vec3{0.0f, targetY, -10.0f}, 2.0f, dt()));
}

void ManagerGame::LaunchTap() {
    // Revive sets disableClick, and PromptTaps runs earlier in the frame, so the tap that buys a
    // revive cannot also launch.
    if (!input().tap() || mouseDisable || disableClick || hyperJump) return;
    if (disbleClickForManyRings) {
        // The first tap on a ring cluster turns the tadpole; the planet moves it out.
        StartRoutine(DelayForManyRings());
        disbleClickForManyRings = false;
        mainSpeed = BaseSpeed() - 25.0f;
        return;
    }
    if (!rocket) return;
    // Stops FaceAfterLanding, which would otherwise turn the tadpole sideways while Flight turns
    // it to 0.
    localRocketRotate = false;
    passedTop = false;
    rocketRotate = false;
    shootUp = true;
    shootUpPos = rocket->localPosition().y + 13.5f;
    // Takes the first hidden splash of the pool; when all are showing, this launch has none.
    for (auto& drop : rainDrop) {
        if (!drop || drop->activeSelf()) continue;
        drop->SetActive(true);
        Vec3 at = rocket->position();
        drop->SetPosition(Vec3{at.x, at.y, drop->position().z});
        float s = random().Range(0.1f, 1.0f);
        drop->SetLocalScale(Vec3{s, s, 1.0f});
        StartRoutine(DisableRain(drop));
        break;
    }
    shootUpMove = true;
    mainSpeed = BaseSpeed();
    // The SpecialRotate routines test these flags after their waits, so clearing them keeps a
    // waiting routine from changing the next orbit.
    specialRotate1 = specialRotate2 = specialRotate3 = specialRotate4 = false;
}

void ManagerGame::Orbit() {
    if (!rocketRotate) return;
    // With mainSpeed 70 this gives -70 when left is set and 70 otherwise.
    pivotRotateSpeed = left ? -mainSpeed : std::fabs(mainSpeed);
    if (rocketPivot) rocketPivot->Rotate(pivotRotateSpeed * dt());
    if (rocket) rocket->SetLocalRotation(eng::ApproachAngle(rocket->localRotation(), left ? 270.0f : 90.0f, 10.0f, dt()));
}

void ManagerGame::Flight() {
    if (!shootUp || mouseDisable || !rocket) return;
    if (shootUpMove) {
        Vec3 p = rocket->localPosition();
        // Aims 1 beyond shootUpPos, so 14.5 local units above the launch height; at 7 per second
        // that is about two seconds if nothing stops it.
        Vec2 to = eng::MoveToward(p.xy(), Vec2{p.x, shootUpPos + 1.0f}, 7.0f * dt());
        rocket->SetLocalPosition(Vec3{to.x, to.y, p.z});
    }
    rocket->SetLocalRotation(eng::ApproachAngle(rocket->localRotation(), 0.0f, 20.0f, dt()));
    if (rocket->localRotation() < 0.1f) rocket->SetLocalRotation(0.0f);
}

void ManagerGame::FaceAfterLanding() {
    if (!localRocketRotate || !rocket) return;
    float facing = eng::ApproachAngle(rocket->localRotation(), left ? 270.0f : 90.0f, 10.0f, dt());
    rocket->SetLocalRotation(facing);
    // DeltaAngle compares on the circle, so 269.95 counts as 0.05 away and snaps. Either facing
    // ends the turn.
    if (std::fabs(eng::DeltaAngle(facing, 270.0f)) < 0.1f) {
        rocket->SetLocalRotation(270.0f);
        localRocketRotate = false;
    }
    if (std::fabs(eng::DeltaAngle(rocket->localRotation(), 90.0f)) < 0.1f) {
        rocket->SetLocalRotation(90.0f);
        localRocketRotate = false;
    }
}

void ManagerGame::Spawns() {
    // Up to three planets can come in one frame. The two extra flags are cleared here; spawnPlanet
    // stays as ClonePlanet leaves it.
    if (spawnPlanet) ClonePlanet();
    if (spawnAnotherAnotherPlanet) {
        ClonePlanet();
        spawnAnotherAnotherPlanet = false;
    }
    if (spawnAnotherPlanet) {
        ClonePlanet();
        spawnAnotherPlanet = false;
    }
}

void ManagerGame::SpawnAfterHyperJump() {
    if (!spawnPlanetAfterJump) return;
    float offset = 0.0f;
    if (spawnFurther) {
        offset = 1.0f;
        spawnFurther = false;
    }
    // Tested last, so if both flags are set the offset is 0.4, not 1.0, and both are used up.
    if (spawnFurther2) {
        offset = 0.4f;
        spawnFurther2 = false;
    }
    // Shifted oldest first; the other way round, thirdTopPlanet would lose the former second
    // planet. Revive may fall back on this link.
    thirdTopPlanet = secTopPlanet;
    secTopPlanet = topPlanet;
    float topY = topPlanet ? topPlanet->position().y : 0.0f;
    if (planetClone) {
        // With the top planet at 20 the new one lands between 23.2 and 23.6, or between 24.2 and
        // 24.6 with the 1.0 offset.
        eng::Object& planet = Place(planetClone, planetAfterJumpXPos, topY + random().Range(3.2f, 3.6f) + offset);
        toLandAfterHyper = &planet;
    }
    spawnPlanetAfterJump = false;
}

void ManagerGame::Death() {
    if (!Shared(world()).die) return;
    if (disableClick) {
        // A loss while taps are locked (hunt window, right after a revive) is dropped.
        Shared(world()).die = false;
        return;
    }
    if (goDown == 1 || goDown == 2) return;  // a window is in; the loss stays pending
    if (invincible) {
        Shared(world()).die = false;
        // A second loss within the half-second wait restarts it, so the two lead to one revive.
        if (infiniteReviveRoutine != 0) StopRoutine(infiniteReviveRoutine);
        infiniteReviveRoutine = StartRoutine(InfiniteRevive());
    } else {
        GameOver();
    }
    // GameOver zeroes the speeds only when it reaches the end window. This also halts the orbit
    // behind a prompt or before an automatic revive, and Revive restores BaseSpeed.
    mainSpeed = 0.0f;
    pivotRotateSpeed = 0.0f;
    canReturnHome = true;
    if (au) au->Play();
}

void ManagerGame::SlideWindows() {
    if (!window) return;
    Vec3 view = object().position();
    Vec3 at = window->position();
    if (goDown == 1 || goDown == 2) {
        Vec2 target = goDown == 1 ? windowPos : view.xy();
        Vec2 p = eng::Approach(at.xy(), target, 6.0f, dt());
        window->SetPosition(Vec3{p.x, p.y, 0.0f});
        // GameOver starts the window 20.5 above windowPos. Once less than 1 remains, the target
        // changes from that fixed point to the moving view centre.
        if (goDown == 1 && window->position().y - windowPos.y < 1.0f) goDown = 2;
        if (window.get() == endGameScene.get() && homeButton) {
            Vec3 h = homeButton->position();
            Vec2 hp = eng::Approach(h.xy(), Vec2{0.0f, view.y - 6.7f}, 6.0f, dt());
            homeButton->SetPosition(Vec3{hp.x, hp.y, h.z});
        }
    } else if (goDown == 3) {
        Vec2 target{view.x, view.y + 12.0f};
        Vec2 p = eng::Approach(at.xy(), target, 2.0f, dt());
        window->SetPosition(Vec3{p.x, p.y, at.z});
        // The target is 12 above the view, so the window is hidden about 9 above it. The end
        // window then takes its place for the later loss, and taps are unlocked.
        if (std::fabs(p.y - target.y) < 3.0f) {
            window->SetActive(false);
            window = endGameScene;
            disableClick = false;
            goDown = -1;
        }
    }
}

// ------------------------------------------------------------------ timed routines of the loop

eng::Routine ManagerGame::DelayForManyRings() {
    // Turns towards the outward heading 0: 270 becomes 330, and 90 becomes 30. The orbit pauses
    // because Orbit would ease the tadpole straight back.
    if (rocket) rocket->Rotate(left ? 60.0f : -60.0f);
    rocketRotate = false;
    co_await eng::Wait(0.14);
    rocketRotate = true;
}

eng::Routine ManagerGame::DisableRain(eng::ObjectLink splash) {
    co_await eng::Wait(1.1);
    // Hiding the splash also returns it to the pool LaunchTap picks from. The link is tested
    // because the object may be gone after the wait.
    if (splash) splash->SetActive(false);
}

eng::Routine ManagerGame::DelayMouseEnable() {
    co_await eng::Wait(0.4);
    // Clears disableClick, not mouseDisable, which is a separate lock.
    disableClick = false;
}

eng::Routine ManagerGame::DisableFirworks() {
    co_await eng::Wait(1.4);
    for (auto* o : {&firework, &tripleText, &doubleText})
        if (*o) (*o)->SetActive(false);
}

// Reverses the orbit for 0.2 seconds in a cycle of about 1.2. Once the flag is cleared, the next
// repetition changes nothing and ends.
eng::Routine ManagerGame::SpecialRotate1() {
    co_await eng::Wait(0.3);
    if (specialRotate1) left = !left;
    co_await eng::Wait(0.2);
    if (specialRotate1) {
        left = !left;
        co_await eng::Wait(0.7);
        StartRoutine(SpecialRotate1());  // repetitions are hosted by the run controller
    }
}

// A stutter in a cycle of about 1.6 seconds: 0.1 seconds at 20 turns 2 degrees, then 0.1 at 280
// turns 28, before SetSpeed is called.
eng::Routine ManagerGame::SpecialRotate2() {
    co_await eng::Wait(0.3);
    if (specialRotate2) mainSpeed = 20.0f;
    co_await eng::Wait(0.1);
    if (specialRotate2) mainSpeed = 280.0f;
    co_await eng::Wait(0.1);
    if (specialRotate2) {
        SetSpeed();
        co_await eng::Wait(1.1);
        StartRoutine(SpecialRotate2());
    }
}

eng::Routine ManagerGame::SpecialRotate3() {
    co_await eng::Wait(0.2);
    // Happens once, without repeating; a launch during the wait clears the flag and cancels it.
    if (specialRotate3) mainSpeed = 70.0f;
}

eng::Routine ManagerGame::SpecialRotate4() {
    co_await eng::Wait(0.2);
    if (specialRotate4) mainSpeed = 180.0f;
}

}  // namespace game
