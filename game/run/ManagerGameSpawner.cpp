// The planet spawner of the run controller: one new planet above the newest one,
// plain from the pool or a special kind from the kind table.
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/catalogue/TadpoleInfo.h"
#include "game/run/CaughtTadpole.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/AttachRocket.h"
#include "game/run/actors/EnemyTadpole.h"

namespace game {

using eng::Vec3;

// Free means inactive: the scan takes the first inactive pool planet and returns null when the
// whole pool is in use, in which case DrawnSpawn leaves topPlanet as it was. The planet is not
// activated here, so until the caller does that the next search can return the same one.
eng::Object* ManagerGame::FirstFreePoolPlanet() const {
    for (auto& p : planetClones)
        if (p && !p->activeSelf()) return p.get();
    return nullptr;
}

// Makes a fresh object from a template instead of reusing a pool planet, and records it as the
// newest. The blueprint is dereferenced unchecked, so test the template first, as DrawnSpawn does.
eng::Object& ManagerGame::Place(const eng::Template& tpl, float x, float y) {
    eng::Object& clone = world().Instantiate(*tpl.blueprint, Vec3{x, y, 0.0f});
    clone.SetLocalRotation(0.0f);
    clone.SetActive(true);
    topPlanet = &clone;
    return clone;
}

void ManagerGame::ClonePlanet() {
    // 1. Extra offset left by the previous spawn.
    float offset = -0.45f;
    // Each flag is used up by one spawn, plain or drawn. The offset is added to the usual step of
    // 3.4 to 3.6: by default the gap is 2.95 to 3.15, after spawnFurther 4.8 to 5.0, after
    // spawnFurther2 4.0 to 4.2. If both are set, the later test wins.
    if (spawnFurther) {
        offset = 1.4f;
        spawnFurther = false;
    }
    if (spawnFurther2) {
        offset = 0.6f;
        spawnFurther2 = false;
    }
    // 2. Shift the three-newest record.
    thirdTopPlanet = secTopPlanet;
    // The record moves oldest first and before the spawn, because the spawn overwrites topPlanet.
    secTopPlanet = topPlanet;
    // 3. Plain while cooling down, and while the hunt's free tadpole is due.
    if (challengeCoolDown > 0 || (reached && !spawnedFreeTad))
        PlainSpawn(offset);
    else
        DrawnSpawn(offset);
    // 8. The star rides on the planet spawned when the score first exceeds starPos - 3.
    if (thisRoundGotStar && score > starPos - 3 && topPlanet) {
        // The star is handed over only if the planet's first child carries an AttachRocket.
        // Otherwise thisRoundGotStar stays set and the next spawn tries again. With starPos 10 the
        // first try comes at score 8.
        eng::Object* first = topPlanet->child(0);
        if (first != nullptr)
            if (auto* attach = first->Get<AttachRocket>()) {
                attach->gotStar = true;
                thisRoundGotStar = false;
            }
    }
    // 9. The request is served.
    spawnPlanet = false;
}

void ManagerGame::PlainSpawn(float offset) {
    // Read the height before choosing a planet. After kind 10 the newest planet is an inactive
    // pool planet, and the loop may pick that same one and move it.
    float topY = topPlanet ? topPlanet->position().y : 0.0f;
    for (size_t i = 0; i < planetClones.size(); ++i) {
        eng::Object* planet = planetClones[i].get();
        if (planet == nullptr || planet->activeSelf()) continue;
        planet->SetActive(true);
        float x = random().Range(-2.3f, 2.3f);
        float y = topY + random().Range(3.4f, 3.6f) + offset;
        planet->SetPosition(Vec3{x, y, 0.0f});
        // planetCloneChilds runs parallel to planetClones by index. The child's scale is reset
        // because a reused planet may still have the one from its last use.
        if (i < planetCloneChilds.size() && planetCloneChilds[i]) planetCloneChilds[i]->SetLocalScale(eng::Vec2{1, 1});
        // Scores up to 10 give 2.15, 11 to 20 give 1.93, and higher ones 1.8. AimLandingEase
        // compares the root's scale with exactly 1.8f, so change both places together.
        float s = score <= 10 ? 2.15f : (score <= 20 ? 1.93f : 1.8f);
        planet->SetLocalScale(Vec3{s, s, s});
        topPlanet = planet;
        for (int milestone : {20, 40, 60, 80, 100}) PutScoreBar(milestone);
        break;
    }
    // Counted down even when no pool planet was free. It can drop below zero when the hunt's
    // tadpole forces a plain spawn, which is why ClonePlanet tests for greater than zero.
    --challengeCoolDown;
    PlaceFreeTadpole();
}

void ManagerGame::PlaceFreeTadpole() {
    // The tadpole is released once: spawnedFreeTad blocks later calls and also lets ClonePlanet go
    // back to drawn kinds.
    if (!reached || !freeTadpole || freeTadpole->activeSelf() || spawnedFreeTad) return;
    int k = spottedIndex;
    const TadpoleInfo* cat = tadInfo.get();
    if (cat != nullptr && freeTadpoleImg) freeTadpoleImg->picture = cat->Sprite(k);
    if (cat != nullptr && freeTadpoleTrail) {
        freeTadpoleTrail->startColor = cat->Color(k);
        freeTadpoleTrail->endColor = cat->Color(k);
    }
    freeTadpole->SetActive(true);
    // PlainSpawn calls this after placing its planet, so topPlanet is normally the new one and the
    // tadpole appears 0.4 below its centre.
    Vec3 top = topPlanet ? topPlanet->position() : object().position();
    freeTadpole->SetPosition(Vec3{top.x, top.y - 0.4f, freeTadpole->position().z});
    if (k > 5) {
        if (caughtTadButton) caughtTadButton->index = k;
        if (endGametadpole && cat) endGametadpole->picture = cat->Sprite(k);
        if (endGameTail && cat) endGameTail->color = cat->Color(k);
        if (buttonText && cat) buttonText->text = cat->Name(k);
        // Kind 24 is shown without a tail, so both tail objects are switched off.
        if (k == 24) {
            if (endGameTail) endGameTail->object().SetActive(false);
            if (endGameTailShadow) endGameTailShadow->object().SetActive(false);
        }
    } else {
        // The first six kinds are shown with their description when caught.
        if (caughtInfoTadButton) caughtInfoTadButton->index = k;
        if (endgameInfoTad && cat) endgameInfoTad->picture = cat->Sprite(k);
        if (endgameInfoTail && cat) endgameInfoTail->color = cat->Color(k);
        if (infoNameLbl && cat) infoNameLbl->text = cat->Name(k);
        if (infoLbl && cat) infoLbl->text = cat->Info(k);
        caughtScene = caughtSceneWithInfo;
    }
    spawnedFreeTad = true;
}

void ManagerGame::DrawnSpawn(float offset) {
    // 5. Draw a kind number by area and score.
    int n = 0;
    // Any other placeNum leaves n at 0, a moving planet. Whatever the draw, n must stay within 0
    // to 19, the indices of kKinds.
    if (placeNum == 2) {
        n = random().Range(5, 19);
    } else if (placeNum == 1) {
        if (score <= 12)
            n = random().Range(0, 3);
        else if (score <= 29)
            n = random().Range(2, 6);
        else if (score <= 39)
            n = random().Range(4, 9);
        else
            n = random().Range(6, 12);
    }

    // 6. Place by the kind table.
    float topY = topPlanet ? topPlanet->position().y : 0.0f;
    // Each call draws anew but measures from the topY read above, so an enemy and its planet may
    // differ in height by up to 0.2, even after topPlanet changes.
    auto step = [&] { return topY + random().Range(3.4f, 3.6f) + offset; };
    if (n == 10) {
        // A hidden pool planet: it only marks the height for the next spawn.
        if (eng::Object* planet = FirstFreePoolPlanet()) {
            // The planet stays inactive, so the player sees a gap. With the default offset on both
            // spawns, the next planet stands 5.9 to 6.3 above the last visible one.
            float x = random().Range(-2.3f, -1.2f);
            planet->SetPosition(Vec3{x, step(), 0.0f});
            topPlanet = planet;
        }
    } else if (n == 11 || n == 18) {
        // The enemy waits on the right, the planet stands on the left.
        if (enemyTad && !enemyTad->object().activeSelf()) {
            float x = random().Range(1.7f, 2.5f);
            enemyTad->object().SetPosition(Vec3{x, step(), enemyTad->object().position().z});
            enemyTad->object().SetActive(true);
        }
        if (eng::Object* planet = FirstFreePoolPlanet()) {
            planet->SetActive(true);
            float x = random().Range(-2.3f, -1.2f);
            planet->SetPosition(Vec3{x, step(), 0.0f});
            topPlanet = planet;
        }
    } else {
        enum Next { kNone, kFurther, kFurther2 };
        // The template is held as a pointer to member, so one static table serves whichever
        // controller is running.
        struct Kind {
            eng::Template ManagerGame::*tpl;
            float halfWidth;   // x is drawn from -halfWidth to halfWidth (0: centred)
            float stepLo, stepHi;
            Next next;
        };
        // The row number is the kind number, so rows cannot be reordered. Rows 10, 11 and 18 have
        // no template and must be caught by the branches above, since the lookup below
        // dereferences the pointer.
        static const Kind kKinds[20] = {
            {&ManagerGame::movingPlanet, 1.2f, 3.4f, 3.6f, kFurther2},
            {&ManagerGame::rock, 1.8f, 3.4f, 3.6f, kNone},
            {&ManagerGame::movingPlanet, 1.2f, 3.4f, 3.6f, kFurther2},
            {&ManagerGame::planetInOut, 2.3f, 3.4f, 3.6f, kNone},
            {&ManagerGame::planetWierd, 1.9f, 3.4f, 3.6f, kNone},
            {&ManagerGame::planetCollapse, 2.3f, 3.4f, 3.6f, kNone},
            {&ManagerGame::planetShuffle, 0.0f, 3.4f, 3.6f, kNone},
            {&ManagerGame::manyRings, 1.0f, 3.9f, 4.2f, kFurther},
            {&ManagerGame::planetSmall, 1.8f, 3.4f, 3.6f, kNone},
            {&ManagerGame::planetShuffleThree, 2.0f, 3.4f, 3.6f, kFurther},
            {nullptr, 0, 0, 0, kNone},  // 10: hidden pool planet, above
            {nullptr, 0, 0, 0, kNone},  // 11: enemy and pool planet, above
            {&ManagerGame::upMovingPlanet, 2.3f, 4.4f, 4.4f, kFurther},
            {&ManagerGame::shuffleWhenLandPlanet, 1.9f, 3.4f, 3.6f, kNone},
            {&ManagerGame::planetWithEnemy, 2.2f, 4.0f, 4.0f, kFurther},
            {&ManagerGame::randomPlanet, 2.2f, 4.0f, 4.0f, kFurther},
            {&ManagerGame::fastPlanet, 1.8f, 4.0f, 4.0f, kFurther},
            {&ManagerGame::wierdMovementPlanet, 1.8f, 4.0f, 4.0f, kFurther},
            {nullptr, 0, 0, 0, kNone},  // 18: as 11
            {&ManagerGame::shuffleWhenLandPlanet, 1.9f, 3.4f, 3.6f, kNone},
        };
        const Kind& kind = kKinds[n];
        const eng::Template& tpl = this->*kind.tpl;
        float x = kind.halfWidth > 0.0f ? random().Range(-kind.halfWidth, kind.halfWidth) : 0.0f;
        // Equal bounds mean a fixed step: kind 12 with the default offset stands 4.4 - 0.45 = 3.95
        // above the last planet.
        float lift = kind.stepLo < kind.stepHi ? random().Range(kind.stepLo, kind.stepHi) : kind.stepLo;
        if (tpl) {
            Place(tpl, x, topY + lift + offset);
        } else {
            Log("planet template for kind " + std::to_string(n) + " is missing; nothing placed");
        }
        if (kind.next == kFurther) spawnFurther = true;
        if (kind.next == kFurther2) spawnFurther2 = true;
    }

    // 7. Milestones, and a new cool-down.
    for (int milestone : {20, 40, 60, 80, 100}) PutScoreBar(milestone);
    // The value is how many plain spawns come before the next drawn one. From score 50 it can be
    // 0, so two drawn kinds may follow each other directly.
    if (score <= 24)
        challengeCoolDown = random().Range(1, 3);
    else if (score <= 49)
        challengeCoolDown = random().Range(1, 2);
    else
        challengeCoolDown = random().Range(0, 2);
}

// Shows the bar one or two points before a milestone: for 20, at scores 18 and 19. The milestones
// lie 20 apart, so at most one call in each loop passes. While the bar is active, later calls
// leave it where it is.
void ManagerGame::PutScoreBar(int scoreBreak) {
    if (!(score < scoreBreak && score > scoreBreak - 3) || !scoreBar || scoreBar->activeSelf()) return;
    scoreBar->SetActive(true);
    if (scoreBarText) scoreBarText->text = std::to_string(scoreBreak);
    eng::Object* on = nullptr;
    // The record was shifted before this call, so two points short picks the planet before the
    // newest, and one point short the one before that. If that link is empty, the bar is shown at
    // its old position.
    if (scoreBreak - score == 1) on = thirdTopPlanet.get();
    if (scoreBreak - score == 2) on = secTopPlanet.get();
    if (on != nullptr) {
        Vec3 p = scoreBar->position();
        scoreBar->SetPosition(Vec3{p.x, on->position().y, p.z});
    }
}

}  // namespace game
