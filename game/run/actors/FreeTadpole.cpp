#include "game/run/actors/FreeTadpole.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/Tags.h"
#include "game/run/CaughtTadpole.h"
#include "game/run/ManagerGame.h"

namespace game {

void FreeTadpole::Step() {
    eng::Object& self = object();

    // Set off: leave the planet and head off the top left of the view.
    if (collected && !goNext) {
        attached = false;
        self.SetParent(nullptr);
        eng::Vec2 at = self.position().xy();
        coinPos = at + eng::Vec2{-9.0f, 18.0f};
        direction2 = coinPos - at;
        collected = false;
        collected2 = true;
        if (cir) cir->enabled = false;
        if (anim) anim->speed = 2.0f;
    }

    // Sitting on its planet: face along the orbit and spin the planet clockwise
    // at 100 degrees per second, on top of any turning by the run controller.
    if (attached && turnFirst && !collected2) {
        float angle = self.localRotation();
        if (std::abs(eng::DeltaAngle(angle, 90.0f)) > 0.1f)
            self.SetLocalRotation(eng::ApproachAngle(angle, 90.0f, 20.0f, dt()));
        if (eng::Object* orbit = self.parent()) orbit->Rotate(-100.0f * dt());
    }

    // Ease out to the resting radius on the orbit's up axis.
    if (scaleUp && !collected) {
        eng::Vec3 local = self.localPosition();
        self.SetLocalPosition(eng::Approach(local.xy(), eng::Vec2{local.x, 0.7f}, 10.0f, dt()));
        if (std::abs(self.localPosition().y - 0.7f) < 0.02f) scaleUp = false;
    }

    if (collected2) {
        self.SetUp(eng::MoveToward(self.up(), direction2, 10.0f * dt()));
        self.SetPosition(eng::Approach(self.position().xy(), coinPos, 0.3f, dt()));
        // Out of sight once it has climbed to the escape point's height.
        if (std::abs(self.position().y - coinPos.y) < 0.1f) self.SetActive(false);
    }
}

void FreeTadpole::OnTrigger(eng::Collider& other) {
    if (other.object().tag == tags::Player) Catch();
}

void FreeTadpole::Catch() {
    collected = true;
    if (!man) return;
    man->window = man->caughtScene;
    man->caught = true;
    man->spotted = false;
    StoreCaughtKind(world(), man->spottedIndex);
}

void RegisterFreeTadpole() {
    eng::Registry::Define<FreeTadpole>("FreeTadpole")
        .Field("thisPlanet", &FreeTadpole::thisPlanet)
        .Field("nextPlanet", &FreeTadpole::nextPlanet)
        .Field("attached", &FreeTadpole::attached)
        .Field("turnFirst", &FreeTadpole::turnFirst)
        .Field("goNext", &FreeTadpole::goNext)
        .Field("direction", &FreeTadpole::direction)
        .Field("scaleUp", &FreeTadpole::scaleUp)
        .Field("collected", &FreeTadpole::collected)
        .Field("collected2", &FreeTadpole::collected2)
        .Field("coinArea", &FreeTadpole::coinArea)
        .Field("man", &FreeTadpole::man)
        .Field("cir", &FreeTadpole::cir)
        .Field("anim", &FreeTadpole::anim);
}

}  // namespace game
