#pragma once
// The built-in components. Each field's comment gives its unit and default.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct TypeInfo;

// A picture from assets/art, drawn centred on its object. One world unit is 100 SVG px.
class Sprite : public Component {
public:
    std::string picture;           // art name without ".svg"; empty draws nothing
    Color color{1, 1, 1, 1};       // tint and alpha; channels above 1 are clamped when drawn
    Vec2 offset{};                 // world units, in the object's frame
    int order = 0;                 // draw order among drawables of the same object layer
    // Fraction of the screen's pixel density the picture is rasterised at; 1. Large,
    // soft pictures (backgrounds) look the same at 0.5 and are made four times faster.
    float detail = 1.0f;
};

// A line of text drawn centred (or aligned) on its object.
class TextLabel : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 40.0f;        // one em is fontSize / 100 world units
    std::string align = "center";  // "left", "center" or "right"
    bool bold = true;
    float wrapWidth = 0.0f;        // world units; longer lines break at spaces (0: never)
    int order = 10;
};

// A fading ribbon behind a moving object.
class Trail : public Component {
public:
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float startWidth = 0.3f;       // world units
    float endWidth = 0.0f;         // world units
    float time = 0.5f;             // seconds a point lives
    int order = -1;
    // Recorded points (world x, y, time of recording); kept by the renderer.
    struct Point {
        Vec2 position;
        double time;
    };
    std::vector<Point> points;
};

// Plays a procedural animation on its object's picture; speed 1 is the authored pace.
class Animator : public Component {
public:
    std::string clip;              // the name of a clip the game defines (AnimationClip.h); none
    float speed = 1.0f;            // playback speed multiplier
    double phase = 0.0;            // seconds played since the object was last shown, advanced every frame
};

// A simple emitter of fading dots or pictures.
class Particles : public Component {
public:
    std::string picture;           // art name, or empty for soft round dots
    Color color{1, 1, 1, 0.6f};
    float rate = 4.0f;             // particles per second
    float lifetime = 3.0f;         // seconds
    float size = 0.15f;            // world units
    Vec2 velocity{0.0f, 0.3f};     // world units per second
    Vec2 spread{2.8f, 5.0f};       // half extents of the emission box, world units
    bool followView = true;        // emit around the view instead of the object
    int order = -5;
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age;
        float life;
        float size;
    };
    std::vector<Particle> live;    // simulated by the renderer
    float carry = 0.0f;            // fractional particles owed to the next frame
};

// Plays a synthesized clip from assets/sounds.
class AudioSource : public Component {
public:
    std::string clip;              // sound name without ".sound"
    float volume = 1.0f;           // 0..1
    float pitch = 1.0f;            // playback rate
    bool loop = false;

    void Play();
    void PlayDelayed(double seconds);
    void Stop();
    // Exact, also headless: from the clip's length, the pitch and the engine clock.
    bool isPlaying() const;

    // Filled in by the world when playing.
    double startTime = -1.0;       // engine seconds at which sound starts
    double length = 0.0;           // seconds of one pass at this pitch
    uint64_t playSerial = 0;       // bumps at each play, so the mixer sees replays
};

// A collider's world-space geometry, computed with one look at its object's world
// transform and then tested against others as often as needed: the contact step
// takes every collider's shape once per frame instead of once per pair tested.
struct ColliderShape {
    bool box = false;
    Vec2 centre{};                     // circle centre, world units
    float radius = 0.0f;               // circle radius, world units
    std::array<Vec2, 4> corners{};     // box corners in order round the box
    float minY = 0.0f, maxY = 0.0f;    // extent on y
    // Extent on x; a box squashed to no area reaches across the world, since the
    // tests below find such a box containing points beyond its ends.
    float minX = 0.0f, maxX = 0.0f;
    bool Overlaps(const ColliderShape& other) const;
};

// A 2D trigger: a circle or an oriented box in the object's frame.
class Collider : public Component {
public:
    bool box = false;              // false: a circle; true: an oriented box
    float radius = 0.5f;           // world units before the object's scale
    Vec2 size{1.0f, 1.0f};         // box width and height before scale
    Vec2 offset{};                 // centre in the object's frame
    bool contacts = true;          // false: a tap target only (a panel's backdrop), in no trigger contact

    // World-space geometry.
    Vec2 WorldCenter() const;
    float WorldRadius() const;
    bool ContainsPoint(Vec2 world) const;
    bool Overlaps(const Collider& other) const;
    ColliderShape Shape() const;
};

// Keeps its object at a place of the screen on screens of any shape (see
// ViewArea.h). The object is placed for the designed 9:16 view; on a screen that
// shows more, it moves by the extra room towards the edge it is anchored to, so
// it keeps its distance to that edge. Applied by the world before the frame's taps
// and again after its steps, by moving the object's local position: the object
// sits at the top of the scene or under an unscaled, unturned parent (the camera).
class Anchor : public Component {
public:
    // The point of the view kept: x -1 left edge, 1 right edge; y -1 bottom, 1 top;
    // 0 the middle (no move on that axis). (0, 0)
    Vec2 edge{};
    // How much of the camera's travel since the scene started the object follows,
    // per axis: (1, 0) rides along a sideways pan while an upward camera move
    // scrolls past it. (0, 0)
    Vec2 follow{};
    // Scales the object so that what covers the designed view covers the whole
    // screen (backgrounds and shades). false
    bool cover = false;

    // Kept by the world: the move and the scale factor applied so far, and where the camera started.
    Vec2 appliedShift{};
    float appliedScale = 1.0f;
    Vec2 cameraStart{};
    bool started = false;
};

// Makes a button answer its touch: on the frame a tap lands on its object's
// collider, the object and its subtree are drawn squashed for a moment and
// spring back, and its sound, if it names one, starts. The look is drawing
// only: the object's transform never changes.
class Press : public Component {
public:
    float squash = 0.88f;     // scale at the deepest point of the press; 0.88
    std::string sound;        // clip played on the tap; empty: none
    float volume = 1.0f;      // of that clip
    double pressedAt = -1.0;  // world time of the last tap on it, seconds; -1 never (kept by the world)
};

// Clips what its object and everything below it draw to a rectangle in the
// object's frame (a panel whose cards slide out of sight at its sides). A clip
// inside another is cut by both. Drawing only: colliders are not clipped.
class ClipRect : public Component {
public:
    Vec2 size{1.0f, 1.0f};  // width and height in the object's units; 1 x 1
    Vec2 offset{};          // centre in the object's frame; the origin
};

// An orthographic camera centred on its object.
class Camera : public Component {
public:
    float orthographicSize = 5.0f; // half the height of the designed 9:16 view in world units (see ViewArea.h)
    Color background{0.06f, 0.16f, 0.18f, 1.0f};
};

}  // namespace eng
