// Scene files and prefabs: what they build, and errors that name file, object and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Components.h"
#include "engine/core/Content.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/services/BoardScreen.h"
#include "engine/store/MemoryStore.h"
#include "game/GameTypes.h"
#include "engine/core/Sound.h"
#include "game/run/CaughtTadpole.h"
#include "game/run/ManagerGame.h"
#include "game/run/SpottedTadpole.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a content folder of its own, into which it writes the scenes and prefabs it
// needs before loading them.
class ContentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        // The process number and the test's name keep tests that run side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("mirefen-content-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an interrupted run with the same process number may have left.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "prefabs");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a load reads it. An existing file is replaced. The folder in rel must already exist;
    // SetUp makes the two in use.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // Loads the run scene (build number 2) and returns the load error, or "" on success.
    std::string LoadRun() {
        try {
            // Content and world are made anew for each call, so a test can rewrite a file and load
            // again without meeting anything kept from the load before.
            eng::Content content(dir.string());
            eng::World world(store, content, sounds);
            world.log().echo = false;
            world.LoadScene(2);
            // The world is gone when this function returns, so what the tests look at is copied
            // into the fixture first. A load that throws leaves both values as they were.
            loadedObjects = world.objects().size();
            if (eng::Object* b = world.FindPath("/Window/Button"))
                linkedTo = b->Get<game::SpottedTadpole>()->man ? "man" : "";
            return "";
        } catch (const eng::LoadError& e) {
            return e.what();
        }
    }
    fs::path dir;
    eng::MemoryStore store;
    eng::SoundBank sounds;
    size_t loadedObjects = 0;
    std::string linkedTo;
};

TEST_F(ContentFiles, BuildsObjectsPrefabPoolsOverridesAndLinks) {
    // The prefab's root is renamed by the scene below; its child Coin is what the overrides there
    // reach into.
    Write("prefabs/coin_holder.json", R"({ "name": "Holder", "children": [ { "name": "Coin", "tag": "Coin",
        "components": [ { "type": "Collider", "radius": 0.2 } ] } ] })");
    // An override names a child of the prefab, then either a component's field
    // ("Coin:Collider.radius") or a property of the object itself ("Coin:active"). The step moves
    // each repeated copy on from the last.
    Write("scenes/run.json", R"({ // comments are allowed
      "objects": [
        { "name": "Camera", "components": [ { "type": "Camera" }, { "type": "ManagerGame", "coins": "/Pool/Holder*" } ] },
        { "name": "Pool", "children": [
            { "prefab": "coin_holder", "name": "Holder{i}", "repeat": 3, "step": [0, 1, 0],
              "set": { "Coin:Collider.radius": 0.4, "Coin:active": false } } ] },
        { "name": "Window", "children": [ { "name": "Button",
            "components": [ { "type": "SpottedTadpole", "man": "/Camera" } ] } ] }
      ] })");
    EXPECT_EQ(LoadRun(), "");
    // Camera, Pool, three copies of Holder with its Coin, then Window and Button: 1 + 1 + 6 + 2 =
    // 10.
    EXPECT_EQ(loadedObjects, 1u + 1u + 3u * 2u + 2u);
    EXPECT_EQ(linkedTo, "man");
}

TEST_F(ContentFiles, ErrorsNameFileObjectAndField) {
    struct Case {
        const char* scene;
        const char* expect;
    };
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"CaughtTadpole","index":"x"}]}]})",
         "run.json: /A: CaughtTadpole.index: expected a whole number"},
        {R"({"objects":[{"name":"A","components":[{"type":"CaughtTadpole","idx":1}]}]})",
         "run.json: /A: CaughtTadpole.idx: no such field"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"SpottedTadpole","man":"/Nope"}]}]}]})",
         "run.json: /A/B: SpottedTadpole.man: no object at \"/Nope\""},
        {R"({"objects":[{"name":"A","components":[{"type":"SpottedTadpole","man":"/A"}]}]})",
         "run.json: /A: SpottedTadpole.man: the object at \"/A\" has no ManagerGame"},
        {R"({"objects":[{"name":"A","tag":"Plyer"}]})", "run.json: /A: tag: unknown tag \"Plyer\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Sprit"}]}]})", "run.json: /A: unknown component type \"Sprit\""},
        {R"({"objects":[{"prefab":"nothing"}]})", "run.json: /: no prefab"},
        {"{\"objects\":[\n{\"name\": \"A\",,}]}", "run.json:2:"},
    };
    for (const Case& c : cases) {
        Write("scenes/run.json", c.scene);
        std::string error = LoadRun();
        EXPECT_NE(error.find(c.expect), std::string::npos) << "got: " << error;
    }
}

// What --dump prints: every kind of field written back as compact JSON text
// that reads as the value the scene set.
TEST_F(ContentFiles, FieldsWriteBackAsTheJsonTheyWereReadFrom) {
    Write("prefabs/planet.json", R"({ "name": "Planet" })");
    // The Camera comes before the Pool its pattern refers to, so the pattern can be matched only
    // once the later objects exist. The other values are ones that are easy to write badly: quotes
    // and a line break in a string, a fraction, a negative number, a large exponent and a link
    // left unset.
    Write("scenes/run.json", R"({ "objects": [
        { "name": "Camera", "components": [
            { "type": "ManagerGame", "coins": "/Pool/*", "mainSpeed": 0.1, "coinCount": -7, "planetClone": "planet" },
            { "type": "Sprite", "picture": "say \"hi\"\n", "color": "#ff8000", "offset": [1e10, -2] },
            { "type": "Collider", "box": true } ] },
        { "name": "Pool", "children": [ { "name": "A" }, { "name": "B" } ] },
        { "name": "Button", "components": [ { "type": "SpottedTadpole" } ] } ] })");
    // Not done through LoadRun, since the components have to be alive while their fields are
    // written.
    eng::Content content(dir.string());
    eng::World world(store, content, sounds);
    world.log().echo = false;
    world.LoadScene(2);
    struct Case {
        const char* object;
        const char* type;
        const char* field;
        const char* json;
    };
    // The pattern comes back as the paths it matched. The colour's middle part is 0x80, or 128 /
    // 255 = 0.5019608, and the alpha the scene left out is written as 1. A whole float keeps its
    // ".0", and 1e10 is written out in full.
    const Case cases[] = {
        {"/Camera", "ManagerGame", "coins", R"(["/Pool/A","/Pool/B"])"},
        {"/Camera", "ManagerGame", "mainSpeed", "0.1"},
        {"/Camera", "ManagerGame", "coinCount", "-7"},
        {"/Camera", "ManagerGame", "planetClone", R"("planet")"},
        {"/Camera", "Sprite", "picture", R"("say \"hi\"\n")"},
        {"/Camera", "Sprite", "color", "[1.0,0.5019608,0.0,1.0]"},
        {"/Camera", "Sprite", "offset", "[10000000000.0,-2.0]"},
        {"/Camera", "Collider", "box", "true"},
        {"/Button", "SpottedTadpole", "man", "null"},
    };
    for (const Case& c : cases) {
        eng::Object* o = world.FindPath(c.object);
        ASSERT_NE(o, nullptr) << c.object;
        // Searched by the registered type name, the same name the scene file uses, so the table
        // can stay plain text.
        const eng::Component* comp = nullptr;
        for (auto& each : o->components())
            if (each->type().name == c.type) comp = each.get();
        ASSERT_NE(comp, nullptr) << c.type;
        EXPECT_EQ(comp->type().FindField(c.field)->write(*comp), c.json) << c.type << "." << c.field;
    }
}

// The boards screen is the game's prefab: without it, or without the list it
// fills, no screen opens, the game is not left waiting under a modal, and the
// log says why.
TEST_F(ContentFiles, ABoardsScreenWithoutItsPrefabOpensNothingAndSaysSo) {
    // Two rounds: an empty text stands for no prefab file at all, the other is a prefab that has
    // the screen's component but no list beneath it.
    for (const char* prefab : {"", R"({ "name": "Leaderboards", "components": [ { "type": "BoardScreen" } ] })"}) {
        SCOPED_TRACE(*prefab ? "no Card/Boards" : "no prefab");
        // Removing a file that is not there is no error, so this holds for the first round too.
        fs::remove(dir / "prefabs/boards.json");
        if (*prefab) Write("prefabs/boards.json", prefab);
        eng::Content content(dir.string());
        eng::World world(store, content, sounds);
        world.log().echo = false;
        EXPECT_EQ(eng::BoardScreen::Open(world, {{"Best score", {}}}, "ann", eng::BoardScreen::Note::kNone), nullptr);
        EXPECT_EQ(world.modal(), nullptr);
        // Both rounds expect the same words, so a prefab without its list is reported like an
        // absent one.
        EXPECT_TRUE(world.log().Mentions("no prefab \"boards\""));
        // Removal of an object waits for the end of a frame, so one frame runs before checking
        // that no part of the screen is left.
        world.Frame(eng::InputState{}, 0.0);
        EXPECT_EQ(world.FindPath("/Leaderboards"), nullptr);
    }
}

}  // namespace
