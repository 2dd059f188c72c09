/*
 * Builds a pond by hand, without loading a scene, and drives it with taps and pointer frames. The
 * constructor lays out the fixed objects and prefabs, then links the character menu to the pond
 * manager. Tests add tadpoles afterwards and look objects up by path, where a missing one throws
 * instead of returning null.
 */
#include "tests/support/PanelWorld.h"

#include <stdexcept>

#include "engine/core/Components.h"
#include "engine/core/Content.h"
#include "engine/core/Object.h"
#include "game/pond/PondManager.h"
#include "game/pond/Swim.h"

namespace testing_support {

namespace {
// Throws on an unknown prefab name, so a content mistake shows up here and not later as a missing
// object.
void Build(eng::World& world, const char* prefab) {
    const eng::Blueprint* bp = world.content().Prefab(prefab);
    if (bp == nullptr) throw std::runtime_error(std::string("no prefab ") + prefab);
    eng::BuildPrefab(world, *bp, {});
}
}  // namespace

PanelWorld::PanelWorld() {
    eng::World& w = tw.world;
    camera = &w.CreateObject("Camera");
    camera->tag = "MainCamera";
    camera->SetLocalPosition(eng::Vec3{0, 0, -10});
    camera->Add<eng::Camera>();
    Build(w, "tadpole_info");
    eng::Object& pondObj = w.CreateObject("Pond");
    pond = &pondObj.Add<game::PondManager>();
    pondObj.Add<eng::AudioSource>();
    w.CreateObject("CommentBox").SetActive(false);
    eng::Object& hud = w.CreateObject("Hud");
    w.CreateObject("CoinText", &hud).Add<eng::TextLabel>().text.push_back('0');
    eng::Object& menu = w.CreateObject("Menu");
    w.CreateObject("Gift", &menu);
    for (const char* p : {"pond_info_panel", "pond_character_menu", "pond_shop"}) Build(w, p);
    // This has to follow the prefab loop: the menu comes from a prefab, and Find throws while
    // nothing has that path.
    pond->characterMenu = eng::ObjectLink(&Find("/CharacterMenu"));
}

eng::Object& PanelWorld::Find(const std::string& path) const {
    eng::Object* o = tw.world.FindPath(path);
    if (o == nullptr) throw std::runtime_error("no object at " + path);
    return *o;
}

eng::Object& PanelWorld::AddTadpole(const std::string& name, eng::Vec2 at, int level, int exp, int maxExp) {
    eng::World& w = tw.world;
    eng::Object& tad = w.CreateObject(name);
    tad.tag = "Tadpole";
    tad.SetPosition(at);
    tad.Add<eng::Collider>().radius = 0.35f;
    auto& swim = tad.Add<game::Swim>();
    swim.tadName = name;
    swim.level = level;
    swim.exp = exp;
    swim.maxExp = maxExp;
    swim.mySprite = "head_03";
    swim.myColor = {1, 0.5f, 0.7f, 1};
    swim.enabled = false;  // only its record matters here
    eng::Object& look = w.CreateObject("Look", &tad);
    w.CreateObject("Trail", &look);
    w.CreateObject("Marker", &look).SetActive(false);
    return tad;
}

// An object without a collider is tapped at its own position.
void PanelWorld::TapObject(const eng::Object& target) {
    eng::Vec2 at = target.position().xy();
    if (const auto* c = target.Get<eng::Collider>()) at = c->WorldCenter();
    tw.TapAt(at);
}

// held is true in both cases, so a press is one call with tap true and a drag continues it with
// tap false.
void PanelWorld::Pointer(eng::Vec2 screen, bool tap) {
    eng::InputState in;
    in.tap = tap;
    in.held = true;
    in.pointer = screen;
    tw.world.Frame(in, 0.0);
}

}  // namespace testing_support
