#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/AttachRocket.h"
#include "tests/support/RunDriver.h"
using namespace testing_support;
TEST(RunPlayExplore, Basics) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) { RunDriver d; d.Load(i); }
    auto t1 = std::chrono::steady_clock::now();
    std::printf("20 loads: %.1f ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
    RunDriver d; auto& m = d.Load(3);
    t0 = std::chrono::steady_clock::now();
    std::printf("score=%d cd=%d dc=%d md=%d goDown=%d top=%s sec=%s third=%s\n", m.score, m.challengeCoolDown, m.disableClick, m.mouseDisable, m.goDown,
        m.topPlanet->name.c_str(), m.secTopPlanet->name.c_str(), m.thirdTopPlanet->name.c_str());
    bool ok = d.WaitLaunchable();
    std::printf("launchable=%d frames=%lld\n", ok, (long long)d.tw.world.frameCount());
    eng::Object* third = m.thirdTopPlanet.get();
    d.LandOn(*third);
    std::printf("after land: score=%d parent=%s md=%d\n", m.score, d.Rocket().parent()->parent()->name.c_str(), m.mouseDisable);
    d.WaitLaunchable();
    std::printf("launchable frames=%lld top=%s\n", (long long)d.tw.world.frameCount(), m.topPlanet->name.c_str());
    d.LandOn(*m.topPlanet);
    std::printf("after triple: score=%d hj=%d\n", m.score, m.hyperJump);
    for (int f = 0; f < 600; ++f) { d.tw.Run(1); if (f%5) continue; auto* col = d.Rocket().Get<eng::Collider>(); eng::Object* lp = m.rocketPivot.get(); std::printf("  pivot=%s py=%.2f ty=%.3f t=%.3f ", lp? lp->parent()->name.c_str():"-", lp? lp->position().y:0.f, d.Rocket().position().y, d.tw.world.time()); std::printf("  rot=%.2f lrot=%.2f active=%d col=%d land=%s y=%.2f spj=%d pt=%d left=%d\n", d.Rocket().rotation(), d.Rocket().localRotation(), d.Rocket().activeInHierarchy(), col->enabled, m.toLandAfterHyper? m.toLandAfterHyper->name.c_str():"-", m.toLandAfterHyper? m.toLandAfterHyper->position().y:0.f, m.spawnPlanetAfterJump, m.passedTop, m.left); if (f % 10 == 0) std::printf("f=%d score=%d hj=%d y=%.2f parent=%s die=%d goDown=%d\n", f, m.score, m.hyperJump, d.Rocket().position().y, d.Rocket().parent()? d.Rocket().parent()->name.c_str():"-", (int)game::ManagerGame::die, m.goDown); }
    t1 = std::chrono::steady_clock::now();
    std::printf("frames: %.1f ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
    for (auto& l : d.tw.world.log().lines()) std::printf("log: %s\n", l.c_str());
}
