// The SDL layer's pure parts and an offscreen draw, without a window.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/core/AnimationClip.h"
#include "engine/core/Components.h"
#include "engine/core/Content.h"
#include "engine/core/Registry.h"
#include "engine/core/Sound.h"
#include "engine/core/World.h"
#include "engine/sdl/ArtCache.h"
#include "engine/sdl/Display.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/PictureTexture.h"
#include "engine/sdl/PointerInput.h"
#include "engine/sdl/StraightAlpha.h"
#include "engine/sdl/Trails.h"
#include "engine/sdl/ViewFit.h"
#include "engine/store/MemoryStore.h"

using namespace eng;
using namespace eng::sdl;

namespace {

struct WorldFixture : ::testing::Test {
    WorldFixture() {
        RegisterBuiltinTypes();
        // Clips of the tests' own: the engine has none.
        DefineAnimationClip("sway", {.pose = [](double t) { return Pose{.rotation = 10.0f * float(std::sin(t))}; },
                                     .swayingChild = "Tail",
                                     .childSway = [](double t) { return 15.0f * float(std::sin(t - 1.0)); }});
        DefineAnimationClip("bob", {.pose = [](double t) { return Pose{.offset = {0.0f, 0.05f * float(std::sin(t))}}; }});
        DefineAnimationClip("ripple", {.pose = [](double t) { return Pose{.alpha = 1.0f - float(std::min(t, 1.0))}; },
                                       .fromShown = true});
    }
    MemoryStore store;
    Content content{MIREFEN_ASSETS_DIR};
    SoundBank sounds;
    World world{store, content, sounds};
};

// A touch event of one finger at a fraction of the window.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// An SVG file of the given size in SVG px holding `body`.
void WriteSvg(const std::filesystem::path& file, int width, int height, const char* body) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\">%s</svg>", width, height, body);
    std::fclose(f);
}

// A screenshot read back: the RGB of a pixel.
struct Shot {
    explicit Shot(const std::string& path) : png(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Shot() { cairo_surface_destroy(png); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool ok() const { return cairo_surface_status(png) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(png); }
    uint32_t pixel(int x, int y) const {
        auto* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
        return reinterpret_cast<uint32_t*>(row)[x] & 0xFFFFFFu;
    }
    cairo_surface_t* png;
};

}  // namespace

TEST(ViewFit, KeepsPortraitAspectsAndLetterboxesTheRest) {
    struct Case {
        int w, h;
        ViewRect view;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},      // 9:16 fills the window
        {1080, 2340, {0, 0, 1080, 2340}},  // 9:19.5 and at any density
        {900, 2100, {0, 0, 900, 2100}},    // 9:21 still fills it
        {768, 1024, {0, 0, 768, 1024}},    // and 3:4
        {1280, 720, {370, 0, 540, 720}},   // landscape: pillars
        {400, 1200, {0, 133, 400, 933}},   // taller than 9:21: bars
        {0, 0, {0, 0, 0, 0}},              // minimised
    };
    for (const Case& c : cases) EXPECT_EQ(FitView(c.w, c.h), c.view) << c.w << "x" << c.h;
}

TEST(PointerInput, OneTouchOrClickIsOneTapInViewPixels) {
    PointerInput in;
    auto button = [](Uint32 type, Uint32 which, Uint8 b, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = b;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    const Vec2 hidpi{2.0f, 2.0f}, output{2000.0f, 1200.0f}, view{662.0f, 0.0f};

    in.BeginFrame();
    in.Handle(button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 500, 300), hidpi, output);
    InputState s = in.Sample(view);
    EXPECT_TRUE(s.tap && s.held);
    EXPECT_EQ(s.pointer, (Vec2{338.0f, 600.0f}));  // window points to pixels, then to the view
    in.BeginFrame();
    s = in.Sample(view);
    EXPECT_TRUE(!s.tap && s.held);
    in.Handle(button(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 500, 300), hidpi, output);
    EXPECT_FALSE(in.Sample(view).held);

    // Mouse events SDL makes from touches, and other buttons, are not the pointer.
    in.BeginFrame();
    in.Handle(button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 1, 1), hidpi, output);
    in.Handle(button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 1, 1), hidpi, output);
    EXPECT_FALSE(in.Sample(view).tap);

    // The first finger is the pointer; a second one neither taps nor moves it.
    in.BeginFrame();
    in.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), hidpi, output);
    s = in.Sample(view);
    EXPECT_TRUE(s.tap && s.held);
    EXPECT_EQ(s.pointer, (Vec2{338.0f, 600.0f}));
    in.BeginFrame();
    in.Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), hidpi, output);
    in.Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), hidpi, output);
    s = in.Sample(view);
    EXPECT_TRUE(!s.tap && s.held);
    EXPECT_EQ(s.pointer, (Vec2{338.0f, 600.0f}));
    in.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), hidpi, output);
    EXPECT_FALSE(in.Sample(view).held);
}

// A drag: the held pointer follows mouse motion and the first finger's motion,
// with no new tap, and stays where it was let go.
TEST(PointerInput, HeldMouseOrFingerDragsThePointer) {
    PointerInput in;
    const Vec2 scale{1.0f, 1.0f}, output{540.0f, 960.0f}, view{};
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 300;
    e.button.y = 400;
    in.BeginFrame();
    in.Handle(e, scale, output);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 120;
    e.motion.y = 410;
    in.BeginFrame();
    in.Handle(e, scale, output);
    InputState s = in.Sample(view);
    EXPECT_TRUE(s.held && !s.tap);
    EXPECT_EQ(s.pointer, (Vec2{120.0f, 410.0f}));
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 120;
    e.button.y = 410;
    in.Handle(e, scale, output);

    in.BeginFrame();
    in.Handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), scale, output);
    in.BeginFrame();
    in.Handle(Finger(SDL_FINGERMOTION, 4, 0.9f, 0.9f), scale, output);  // another finger: ignored
    in.Handle(Finger(SDL_FINGERMOTION, 3, 0.25f, 0.5f), scale, output);
    s = in.Sample(view);
    EXPECT_TRUE(s.held && !s.tap);
    EXPECT_EQ(s.pointer, (Vec2{135.0f, 480.0f}));
    in.Handle(Finger(SDL_FINGERUP, 3, 0.25f, 0.5f), scale, output);
    s = in.Sample(view);
    EXPECT_FALSE(s.held);
    EXPECT_EQ(s.pointer, (Vec2{135.0f, 480.0f}));
}

TEST(PointerInput, BackIsEscapeOrAndroidBackGoingDown) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        PointerInput in;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = 1;
        in.Handle(e, {1, 1}, {1, 1});
        EXPECT_FALSE(in.Sample({}).back) << "a held key's repeats are not presses";
        e.key.repeat = 0;
        in.Handle(e, {1, 1}, {1, 1});
        EXPECT_TRUE(in.Sample({}).back);
        in.BeginFrame();
        EXPECT_FALSE(in.Sample({}).back);
    }
}

TEST(Trails, RecordingExpiresOldPointsAndRestartsAfterAGap) {
    Trail trail;
    trail.time = 0.5f;
    RecordTrail(trail, {0, 0}, 1.0, 0.9);
    RecordTrail(trail, {1, 0}, 1.1, 1.0);
    RecordTrail(trail, {2, 0}, 1.6, 1.1);
    ASSERT_EQ(trail.points.size(), 2u);  // the point of t=1.0 is older than 0.5 s
    EXPECT_EQ(trail.points.front().position, (Vec2{1, 0}));

    RecordTrail(trail, {3, 0}, 1.6, 1.6);  // drawn twice at one time: the newest point moves
    ASSERT_EQ(trail.points.size(), 2u);
    EXPECT_EQ(trail.points.back().position, (Vec2{3, 0}));

    // Not recorded at the draw of 1.7 (its object was hidden): no streak across the gap.
    RecordTrail(trail, {9, 9}, 1.8, 1.7);
    ASSERT_EQ(trail.points.size(), 1u);
    EXPECT_EQ(trail.points.back().position, (Vec2{9, 9}));
}

TEST(StraightAlpha, UnpremultipliesAndBleedsColourIntoTransparentNeighbours) {
    // A half-transparent red pixel (premultiplied), a clear one beside it, a clear one far away.
    uint32_t px[4] = {0x80800000u, 0x00000000u, 0x00000000u, 0x00000000u};
    StraightenAlpha(px, 4, 1, 4);
    EXPECT_EQ(px[0], 0x80FF0000u);
    EXPECT_EQ(px[1], 0x00FF0000u) << "a clear edge pixel takes its neighbour's colour, so filtering adds no dark fringe";
    EXPECT_EQ(px[3], 0x00000000u);
}

TEST_F(WorldFixture, DrawListOrdersByLayerOrderAndSequenceAndSkipsHiddenParts) {
    Object& back = world.CreateObject("Back");
    back.SetLayer(-1);
    back.Add<Sprite>().picture = "coin";
    Object& a = world.CreateObject("A");
    auto& label = a.Add<TextLabel>();  // order 10: after sprites of the same layer
    label.text = "hi";
    a.Add<Sprite>().picture = "coin";
    Object& b = world.CreateObject("B");
    b.Add<Sprite>().picture = "coin";
    Object& child = world.CreateObject("Child", &back);  // inherits layer -1
    child.Add<Sprite>().picture = "star";
    Object& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    world.CreateObject("UnderHidden", &hidden).Add<Sprite>();
    Object& off = world.CreateObject("Off");
    off.Add<Sprite>().enabled = false;

    DrawList list;
    list.Build(world);
    std::vector<std::string> names;
    for (const DrawItem& item : list.items()) names.push_back(item.component->object().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Child", "A", "B", "A"}));
}

// Each drawable kind is drawn, by its own order; a camera and an animator on the
// same object are not drawables.
TEST_F(WorldFixture, DrawListTellsTheDrawableKindsApart) {
    Object& o = world.CreateObject("All");
    o.Add<TextLabel>().text = "hi";  // order 10
    o.Add<Sprite>().picture = "coin";  // 0
    o.Add<Camera>();
    o.Add<Animator>().clip = "bob";
    o.Add<Trail>();      // -1
    o.Add<Particles>();  // -5

    DrawList list;
    list.Build(world);
    std::vector<DrawKind> kinds;
    for (const DrawItem& item : list.items()) kinds.push_back(item.kind);
    EXPECT_EQ(kinds, (std::vector<DrawKind>{DrawKind::Particles, DrawKind::Trail, DrawKind::Sprite, DrawKind::Text}));
}

TEST_F(WorldFixture, DrawListPosesOnlyWhatAnimatorsTouch) {
    Object& fish = world.CreateObject("Fish");
    fish.SetLocalPosition(Vec2{1, 2});
    fish.SetLocalRotation(30);
    fish.Add<Sprite>();
    Object& tail = world.CreateObject("Tail", &fish);
    tail.SetLocalPosition(Vec2{0, -0.3f});
    tail.Add<Sprite>();
    Object& fin = world.CreateObject("Fin", &fish);
    fin.Add<Sprite>();

    auto matrices = [&] {
        DrawList list;
        list.Build(world);
        std::map<std::string, Affine> m;
        for (const DrawItem& item : list.items()) m[item.component->object().name] = item.matrix;
        return m;
    };
    auto near = [](const Affine& x, const Affine& y) {
        return std::abs(x.a - y.a) < 1e-5f && std::abs(x.b - y.b) < 1e-5f && std::abs(x.tx - y.tx) < 1e-5f &&
               std::abs(x.ty - y.ty) < 1e-5f;
    };
    auto still = matrices();
    EXPECT_TRUE(near(still["Tail"], tail.WorldMatrix())) << "without animators the drawn matrix is the world matrix";

    auto& swim = fish.Add<Animator>();
    swim.clip = "sway";
    swim.phase = 0.1;
    auto swum = matrices();
    EXPECT_FALSE(near(swum["Fish"], still["Fish"]));
    // The fin follows the head's sway only; the tail sways further, lagging.
    Affine headTurn = swum["Fish"] * still["Fish"].Inverse();
    EXPECT_TRUE(near(swum["Fin"], headTurn * still["Fin"]));
    EXPECT_FALSE(near(swum["Tail"], headTurn * still["Tail"]));
    EXPECT_EQ(fish.localRotation(), 30.0f) << "animation never changes the world";
}

// One list kept from frame to frame, as the renderer keeps it: a frame in which
// things only move or animate is posed again without sorting; showing, hiding
// and re-layering sort again.
TEST_F(WorldFixture, DrawListKeptBetweenFramesFollowsTheWorld) {
    Object& a = world.CreateObject("A");
    a.Add<Sprite>();
    Object& b = world.CreateObject("B");
    b.Add<Sprite>();
    Object& ring = world.CreateObject("Ring", &b);
    ring.Add<Sprite>();
    auto& ripple = ring.Add<Animator>();
    ripple.clip = "ripple";

    DrawList list;
    auto names = [&] {
        list.Build(world);
        std::string out;
        for (const DrawItem& item : list.items()) out += item.component->object().name + " ";
        return out;
    };
    EXPECT_EQ(names(), "A B Ring ");
    uint64_t sorts = list.sorts();
    a.SetLocalPosition(Vec2{2, 0});
    ripple.phase = 0.5;
    EXPECT_EQ(names(), "A B Ring ");
    EXPECT_EQ(list.sorts(), sorts) << "moving and animating sort nothing again";
    EXPECT_FLOAT_EQ(list.items()[0].matrix.tx, 2.0f);
    EXPECT_FLOAT_EQ(list.items()[2].alpha, 0.5f) << "the ripple fades as it plays";
    a.Get<Sprite>()->enabled = false;
    EXPECT_EQ(names(), "B Ring ") << "a disabled drawable is skipped";
    a.Get<Sprite>()->enabled = true;

    a.SetLayer(2);
    EXPECT_EQ(names(), "B Ring A ");
    b.SetActive(false);
    EXPECT_EQ(names(), "A ");
    b.SetActive(true);
    ring.SetParent(&a);
    EXPECT_EQ(names(), "B A Ring ") << "a moved child takes its new parent's layer";
    EXPECT_GT(list.sorts(), sorts);
}

TEST_F(WorldFixture, OffscreenDrawShowsArtAndLogsAMissingPictureOnce) {
    world.fixedStep = true;
    world.CreateObject("Camera").Add<Camera>().background = {0, 0, 1, 1};
    Object& coin = world.CreateObject("Coin");
    coin.SetLocalScale(Vec2{4, 4});
    coin.Add<Sprite>().picture = "coin";
    world.CreateObject("Lost").Add<Sprite>().picture = "no_such_picture";

    std::string error;
    bool started = false;
    auto display = Display::Open({108, 192, true, MIREFEN_ASSETS_DIR, [&] { started = true; }}, error);
    ASSERT_NE(display, nullptr) << error;
    EXPECT_TRUE(started) << "work waiting for the video to start is started at once offscreen";
    EXPECT_EQ(display->viewSize(), (Vec2{108, 192}));
    for (int i = 0; i < 3; ++i) {
        world.Frame({}, 0.0);
        display->Draw(world);
        display->Present();
    }
    auto path = (std::filesystem::temp_directory_path() / "sdl_layer_test.png").string();
    ASSERT_TRUE(display->SaveScreenshot(path, error)) << error;

    Shot shot(path);
    ASSERT_TRUE(shot.ok());
    ASSERT_EQ(shot.width(), 108);
    auto pixel = [&](int x, int y) { return shot.pixel(x, y); };
    EXPECT_EQ(pixel(2, 2), 0x0000FFu) << "the camera's background clears the view";
    uint32_t centre = pixel(54, 96);
    EXPECT_GT((centre >> 16) & 0xFF, 0xA0u) << "the coin is gold at the centre";
    std::filesystem::remove(path);

    int mentions = 0;
    for (const std::string& line : world.log().lines()) mentions += line.find("no_such_picture") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

// A picture of one colour all over is drawn from one tiny texture at every size,
// placed on screen as a raster of the size drawn would be; a later start knows
// it for flat from the disk cache. A picture with anything else in it, even a
// transparent edge a pixel wide, gets rasters at the sizes drawn.
TEST_F(WorldFixture, AFlatPictureDrawsFromOneTinyTextureAtEverySize) {
    auto dir = std::filesystem::temp_directory_path() / "sdl_layer_flat";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WriteSvg(dir / "plain.svg", 100, 50, "<rect width=\"100\" height=\"50\" fill=\"#336699\" fill-opacity=\"0.5\"/>");
    WriteSvg(dir / "framed.svg", 100, 50, "<rect x=\"1\" y=\"1\" width=\"98\" height=\"48\" fill=\"#336699\"/>");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    auto textureSize = [](SDL_Texture* texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        return std::pair{w, h};
    };
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "a later start, from the disk cache");
        ArtCache art(renderer, dir.string());
        ArtCache::Picture& plain = *art.Find("plain", world.log());
        ArtCache::Image small = art.Texture(plain, 50.0f, world.log());
        ArtCache::Image large = art.Texture(plain, 3000.0f, world.log());
        ASSERT_NE(small.texture, nullptr);
        EXPECT_EQ(large.texture, small.texture);
        EXPECT_EQ(textureSize(large.texture), (std::pair{3, 3}));
        EXPECT_EQ((std::pair{small.width, small.height}), (std::pair{50, 25}));
        EXPECT_EQ((std::pair{large.width, large.height}), (std::pair{3000, 1500}));
        EXPECT_FALSE(large.opaque) << "half transparent";

        ArtCache::Image framed = art.Texture(*art.Find("framed", world.log()), 1000.0f, world.log());
        EXPECT_EQ(textureSize(framed.texture), (std::pair{1000, 500})) << "a clear edge is not one colour";
        EXPECT_LT(art.textureBytes(), size_t(1000 * 500 * 4 + 100));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(dir);
}

// A picture over the whole view that is opaque wherever the view sees it (its
// clear rim beyond the view's edges) hides the camera's background, so the
// view is not cleared under it; where it no longer covers the view, or its rim
// comes into the view, the background shows again instead of the last frame.
TEST_F(WorldFixture, ABackdropOpaqueWhereSeenStandsInForTheClearOnlyWhileItCoversTheView) {
    auto dir = std::filesystem::temp_directory_path() / "sdl_layer_backdrop";
    std::filesystem::create_directories(dir / "art");
    WriteSvg(dir / "art" / "wall.svg", 100, 100, "<rect width=\"100\" height=\"100\" fill=\"#00ff00\"/>");
    WriteSvg(dir / "art" / "rimmed.svg", 100, 100, "<rect x=\"1\" y=\"1\" width=\"98\" height=\"98\" fill=\"#00ff00\"/>");
    WriteSvg(dir / "art" / "dot.svg", 100, 100, "<circle cx=\"50\" cy=\"50\" r=\"40\" fill=\"#00ff00\"/>");

    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ArtCache art(renderer, (dir / "art").string());
        ArtCache::Image wallImage = art.Texture(*art.Find("wall", world.log()), 50.0f, world.log());
        ArtCache::Image dotImage = art.Texture(*art.Find("dot", world.log()), 50.0f, world.log());
        ASSERT_NE(wallImage.texture, nullptr);
        ASSERT_NE(dotImage.texture, nullptr);
        EXPECT_TRUE(wallImage.opaque);
        EXPECT_FALSE(dotImage.opaque) << "a picture with clear pixels is blended";
        art.ReleaseTextures();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    world.fixedStep = true;
    world.CreateObject("Camera").Add<Camera>().background = {1, 0, 0, 1};
    Object& wall = world.CreateObject("Wall");
    wall.SetLocalScale(Vec2{20, 20});  // 20 by 20 units: the view is 10 tall
    wall.Add<Sprite>().picture = "rimmed";
    std::string error;
    DisplayOptions options;
    options.width = 108;
    options.height = 192;
    options.offscreen = true;
    options.assetsDir = dir.string();
    auto display = Display::Open(options, error);
    ASSERT_NE(display, nullptr) << error;
    auto path = (dir / "frame.png").string();
    auto shot = [&] {
        world.Frame({}, 0.0);
        display->Draw(world);
        display->Present();
        std::string failure;
        EXPECT_TRUE(display->SaveScreenshot(path, failure)) << failure;
        cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
        EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        return png;
    };
    auto pixel = [](cairo_surface_t* png, int x, int y) {
        auto* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
        return reinterpret_cast<uint32_t*>(row)[x] & 0xFFFFFFu;
    };
    cairo_surface_t* covered = shot();
    EXPECT_EQ(pixel(covered, 2, 2), 0x00FF00u);
    EXPECT_EQ(pixel(covered, 105, 189), 0x00FF00u);
    cairo_surface_destroy(covered);

    wall.SetLocalPosition(Vec2{10, 0});  // its left edge on the view's centre line
    cairo_surface_t* half = shot();
    EXPECT_EQ(pixel(half, 2, 2), 0xFF0000u) << "the view is cleared where the backdrop left";
    EXPECT_EQ(pixel(half, 105, 189), 0x00FF00u);
    cairo_surface_destroy(half);

    wall.SetLocalPosition(Vec2{0, 0});
    cairo_surface_destroy(shot());
    wall.SetLocalScale(Vec2{5.65f, 20});  // 108.5 pixels wide, over the view's 108: its clear rim is in the edge pixels
    cairo_surface_t* rim = shot();
    EXPECT_GT(pixel(rim, 0, 96) >> 16, 0u) << "the background shows through the rim";
    EXPECT_EQ(pixel(rim, 54, 96), 0x00FF00u);
    cairo_surface_destroy(rim);
    std::filesystem::remove_all(dir);
}

// A picture asked for larger than the renderer's textures can be is drawn at the
// limit, once: the frames after ask for the same size and get the same raster.
TEST_F(WorldFixture, ArtAskedForBeyondTheTextureLimitIsDrawnOnce) {
    auto dir = std::filesystem::temp_directory_path() / "sdl_layer_capped";
    std::filesystem::create_directories(dir);
    std::FILE* f = std::fopen((dir / "sky.svg").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><circle cx=\"50\" "
                    "cy=\"50\" r=\"40\" fill=\"#3080ff\"/></svg>");
    std::fclose(f);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        ArtCache art(renderer, dir.string());
        ArtCache::Picture* sky = art.Find("sky", world.log());
        ASSERT_NE(sky, nullptr);
        ArtCache::Image first = art.Texture(*sky, 6000.0f, world.log());  // 6000 pixels wide at this size
        ASSERT_NE(first.texture, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(first.texture, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, 4096);
        const size_t bytes = art.textureBytes();
        // Sizes a little apart, as a slow zoom asks for them, all within the first's bucket.
        for (float asked : {6050.0f, 5990.0f, 6000.0f}) {
            art.BeginFrame();
            EXPECT_EQ(art.Texture(*sky, asked, world.log()).texture, first.texture) << asked;
        }
        EXPECT_EQ(art.textureBytes(), bytes);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(dir);
}

// Frames are due on a fixed schedule: waking late from one wait does not delay
// the frames after it, a late frame is followed at once, and a stall starts a
// new schedule instead of a burst of frames to catch up.
TEST(PictureTexture, SidesThatArePowersOfTwoGrowPastThem) {
    const int cases[][2] = {{1, 3}, {2, 3}, {3, 3}, {4, 5}, {7, 7}, {16, 17}, {63, 63}, {64, 65}, {1024, 1025}};
    for (const auto& [side, grown] : cases) EXPECT_EQ(SideWithoutPowerOfTwo(side), grown) << side;
}

TEST(PictureTexture, PaddingRepeatsTheLastColumnAndRow) {
    // Two by two, in rows 12 bytes apart (the third pixel of each row is not the picture's).
    const uint32_t pixels[] = {1, 2, 99, 3, 4, 99};
    std::vector<uint32_t> padded = PadPixels(pixels, 2, 2, 12, 3, 4);
    EXPECT_EQ(padded, (std::vector<uint32_t>{1, 2, 2, 3, 4, 4, 3, 4, 4, 3, 4, 4}));
}

TEST(FramePacer, KeepsAnAbsoluteScheduleAtTheRateAsked) {
    using namespace std::chrono;
    using Clock = FramePacer::Clock;
    const Clock::time_point t0{};
    auto at = [&](double ms) { return t0 + duration_cast<Clock::duration>(duration<double, std::milli>(ms)); };
    auto ms = [&](Clock::time_point t) { return duration<double, std::milli>(t - t0).count(); };
    FramePacer pacer;
    const double period = 1000.0 / 60.0;
    EXPECT_NEAR(ms(pacer.Next(at(0), 60)), period, 1e-3);
    // Woken 0.4 ms late, and the frame took 5 ms: the next is still due two periods in.
    EXPECT_NEAR(ms(pacer.Next(at(period + 5.4), 60)), 2 * period, 1e-3);
    // A frame ends 3 ms past its successor's time: that one starts at once, and the
    // one after keeps to the schedule.
    EXPECT_NEAR(ms(pacer.Next(at(3 * period + 3), 60)), 3 * period + 3, 1e-3);
    EXPECT_NEAR(ms(pacer.Next(at(3 * period + 8), 60)), 4 * period, 1e-3);
    // A frame that took 60 ms, more than two periods behind: the frames after it
    // (5 ms of work each) follow at once until the schedule is met again, and
    // keep to it then.
    for (double end : {60.0, 65.0, 70.0, 75.0})
        EXPECT_NEAR(ms(pacer.Next(at(4 * period + end), 60)), 4 * period + end, 1e-3);
    EXPECT_NEAR(ms(pacer.Next(at(4 * period + 80), 60)), 9 * period, 1e-3);
    EXPECT_NEAR(ms(pacer.Next(at(9 * period + 5), 60)), 10 * period, 1e-3);
    // A stall of half a second: a new schedule from there.
    EXPECT_NEAR(ms(pacer.Next(at(500), 60)), 500, 1e-3);
    EXPECT_NEAR(ms(pacer.Next(at(505), 60)), 500 + period, 1e-3);
    // Just more than kMakeUpPeriods behind is a new schedule too.
    EXPECT_NEAR(ms(pacer.Next(at(500 + 6 * period + 1), 60)), 500 + 6 * period + 1, 1e-3);
    EXPECT_NEAR(ms(pacer.Next(at(500 + 6 * period + 2), 60)), 500 + 7 * period + 1, 1e-3);
    // Over many frames the rate is the one asked for.
    Clock::time_point now = at(1000), first = now;
    for (int i = 0; i < 600; ++i) now = pacer.Next(now + microseconds(700), 60) + microseconds(90);  // work, then oversleep
    EXPECT_NEAR(600.0 / duration<double>(now - first).count(), 60.0, 0.2);
    // A world that has asked for no rate (a game paused before the start-up
    // scene's set-up asks for 60) is paced at 60, and asking for 60 later keeps
    // that schedule.
    FramePacer unset;
    EXPECT_NEAR(ms(unset.Next(at(2000), 0)), 2000 + period, 1e-3);
    EXPECT_NEAR(ms(unset.Next(at(2000 + period + 1), 60)), 2000 + 2 * period, 1e-3);
}

// A ClipRect cuts what its object and its subtree draw; one inside another is
// cut by both, and what lies outside every clip is drawn whole.
TEST_F(WorldFixture, AClipRectCutsItsSubtreeAndANestedOneCutsByBoth) {
    world.fixedStep = true;
    world.CreateObject("Camera").Add<Camera>().background = {0, 0, 1, 1};
    auto square = [&](Object& o, Color c, Vec2 scale) {
        o.SetLocalScale(scale);
        auto& s = o.Add<Sprite>();
        s.picture = "overlay";
        s.color = c;
    };
    Object& panel = world.CreateObject("Panel");
    panel.Add<ClipRect>().size = {2, 2};
    square(world.CreateObject("Card", &panel), {1, 1, 1, 1}, {8, 8});
    Object& strip = world.CreateObject("Strip", &panel);
    strip.SetLayer(1);
    auto& narrow = strip.Add<ClipRect>();
    narrow.size = {0.5f, 6};
    narrow.offset = {0.5f, 0};
    square(world.CreateObject("Red", &strip), {1, 0, 0, 1}, {8, 8});
    Object& free = world.CreateObject("Free");
    free.SetLocalPosition(Vec2{0, -3.5f});
    square(free, {0, 1, 0, 1}, {8, 0.5f});

    std::string error;
    auto display = Display::Open({108, 192, true, MIREFEN_ASSETS_DIR, {}}, error);
    ASSERT_NE(display, nullptr) << error;
    world.Frame({}, 0.0);
    display->Draw(world);
    display->Present();
    auto path = (std::filesystem::temp_directory_path() / "sdl_clip_test.png").string();
    ASSERT_TRUE(display->SaveScreenshot(path, error)) << error;
    Shot shot(path);
    ASSERT_TRUE(shot.ok());
    auto pixel = [&](int x, int y) { return shot.pixel(x, y); };
    // 19.2 pixels a unit: the panel's clip spans x 35..73, y 77..115; the strip's x 61..66.
    EXPECT_EQ(pixel(50, 96), 0xFFFFFFu) << "inside the panel";
    EXPECT_EQ(pixel(30, 96), 0x0000FFu) << "left of the panel: cut";
    EXPECT_EQ(pixel(54, 70), 0x0000FFu) << "above the panel: cut";
    EXPECT_EQ(pixel(63, 96), 0xFF0000u) << "inside both clips";
    EXPECT_EQ(pixel(63, 70), 0x0000FFu) << "inside the strip's clip but above the panel's: cut by both";
    EXPECT_EQ(pixel(69, 96), 0xFFFFFFu) << "beside the strip, the card shows";
    EXPECT_EQ(pixel(5, 163), 0x00FF00u) << "unclipped drawing after clipped drawing is whole";
    std::filesystem::remove(path);
}

// A button with a Press look is drawn squashed on the frame it is tapped and
// springs back; its transform in the world never changes.
TEST_F(WorldFixture, APressedButtonIsDrawnSquashedOnTheFrameOfTheTap) {
    world.fixedStep = true;
    world.CreateObject("Camera").Add<Camera>();
    Object& button = world.CreateObject("Button");
    button.Add<Sprite>().picture = "button_round";
    button.Add<Collider>().radius = 0.6f;
    button.Add<Press>();
    auto drawnScale = [&] {
        DrawList list;
        list.Build(world);
        return list.items().at(0).matrix.a;
    };
    world.Frame({}, 0.0);
    EXPECT_FLOAT_EQ(drawnScale(), 1.0f);
    InputState tap;
    tap.tap = tap.held = true;
    tap.pointer = world.WorldToScreen({0.0f, 0.0f});
    world.Frame(tap, 0.0);
    EXPECT_NEAR(drawnScale(), 0.88f, 1e-4f);
    EXPECT_EQ(button.localScale().x, 1.0f);
    for (int i = 0; i < 12; ++i) world.Frame({}, 0.0);
    EXPECT_FLOAT_EQ(drawnScale(), 1.0f) << "back within 0.16 s";
}

// A scene that has just come in is drawn under its fade colour, which is gone
// once the fade's time has passed.
TEST_F(WorldFixture, AFreshSceneIsDrawnUnderItsFadeUntilTheFadeIsOver) {
    world.fixedStep = true;
    world.CreateObject("Camera").Add<Camera>().background = {0, 0, 1, 1};
    world.sceneFade.colour = {1, 0, 0, 1};
    world.sceneFade.Start();
    std::string error;
    auto display = Display::Open({108, 192, true, MIREFEN_ASSETS_DIR, nullptr}, error);
    ASSERT_NE(display, nullptr) << error;
    auto path = (std::filesystem::temp_directory_path() / "sdl_layer_fade.png").string();
    auto drawn = [&](int frames) {
        for (int i = 0; i < frames; ++i) world.Frame({}, 0.0);
        display->Draw(world);
        display->Present();
        EXPECT_TRUE(display->SaveScreenshot(path, error)) << error;
        return Shot(path).pixel(54, 96);
    };
    uint32_t first = drawn(1);
    EXPECT_GT(first >> 16, 0xD0u) << "mostly the fade's red";
    EXPECT_LT(first & 0xFF, 0x30u);
    EXPECT_EQ(drawn(11), 0x0000FFu) << "the scene alone 0.2 s after it came in";
    std::filesystem::remove(path);
}

// The renderer keeps each sprite's screen quad from the frame before and reuses
// it only while nothing it was made from changed: the sprite's own move, its
// parent's, a new picture, a new tint and the camera's move each show at once,
// and so does a sprite that keeps still while the draw list is sorted anew.
TEST_F(WorldFixture, AKeptSpriteQuadIsRemadeWhenWhatItShowsChanges) {
    auto dir = std::filesystem::temp_directory_path() / "sdl_layer_kept";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "art");
    WriteSvg(dir / "art" / "white.svg", 100, 100, "<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/>");
    WriteSvg(dir / "art" / "green.svg", 100, 100, "<rect width=\"100\" height=\"100\" fill=\"#00ff00\"/>");

    world.fixedStep = true;
    Object& camera = world.CreateObject("Camera");
    camera.Add<Camera>().background = {0, 0, 0, 1};
    Object& holder = world.CreateObject("Holder");
    Object& block = world.CreateObject("Block", &holder);
    block.SetLocalScale(Vec2{0.5f, 0.5f});  // about 10 pixels square: the view is 10 units over 192 pixels
    Sprite& sprite = block.Add<Sprite>();
    sprite.picture = "white";
    DisplayOptions options;
    options.width = 108;
    options.height = 192;
    options.offscreen = true;
    options.assetsDir = dir.string();
    std::string error;
    auto display = Display::Open(options, error);
    ASSERT_NE(display, nullptr) << error;
    auto path = (dir / "frame.png").string();
    // The colour at the view's centre and at the world point (1, 2), 19.2 pixels a unit from it.
    auto drawn = [&] {
        world.Frame({}, 0.0);
        display->Draw(world);
        display->Present();
        EXPECT_TRUE(display->SaveScreenshot(path, error)) << error;
        Shot shot(path);
        return std::pair{shot.pixel(54, 96), shot.pixel(73, 58)};
    };
    const auto black = 0x000000u, white = 0xFFFFFFu;
    EXPECT_EQ(drawn(), (std::pair{white, black}));
    EXPECT_EQ(drawn(), (std::pair{white, black})) << "the same frame again, from what was kept";

    block.SetLocalPosition(Vec2{1, 2});
    EXPECT_EQ(drawn(), (std::pair{black, white})) << "its own move";
    block.SetLocalPosition(Vec2{0, 0});
    holder.SetLocalPosition(Vec2{1, 2});
    EXPECT_EQ(drawn(), (std::pair{black, white})) << "its parent's move";
    sprite.picture = "green";
    EXPECT_EQ(drawn(), (std::pair{black, 0x00FF00u})) << "another picture";
    sprite.color = {1, 0, 0, 1};
    EXPECT_EQ(drawn(), (std::pair{black, black})) << "green tinted red is black";
    sprite.picture = "white";
    EXPECT_EQ(drawn(), (std::pair{black, 0xFF0000u})) << "white tinted red";
    camera.SetLocalPosition(Vec2{1, 2});
    EXPECT_EQ(drawn(), (std::pair{0xFF0000u, black})) << "the camera followed it to the centre";

    // A sprite drawn before it takes the first slot of the list, and every slot moves.
    Object& under = world.CreateObject("Under");
    under.SetLayer(-1);
    under.SetLocalPosition(Vec2{2, 4});
    under.SetLocalScale(Vec2{0.5f, 0.5f});
    under.Add<Sprite>().picture = "green";
    EXPECT_EQ(drawn(), (std::pair{0xFF0000u, 0x00FF00u})) << "both, each where it stands";
    std::filesystem::remove_all(dir);
}
