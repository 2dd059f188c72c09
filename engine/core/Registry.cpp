/*
 * Keeps the table of component types by name and converts their field values between JSON and C++.
 * Each Read here checks the kind and range of its JSON value before it assigns, so a FieldError
 * leaves the target as it was. The Write functions build JSON text, the vector and colour ones by
 * way of the float one. RegisterBuiltinTypes enters the engine's own components and has to run
 * before they are looked up by name or added to an object.
 */
#include "engine/core/Registry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/Components.h"
#include "engine/core/Content.h"
#include "engine/core/JsonAccess.h"
#include "engine/core/Notice.h"
#include "engine/core/PauseCard.h"

namespace eng {

// Built on the first call, so code that runs during static initialisation can already use it.
Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

// Null for an unknown name; the registry keeps ownership of what it returns.
const TypeInfo* Registry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

void Registry::AddTags(std::initializer_list<const char*> tags) {
    for (const char* t : tags) tags_.insert(t);
}

namespace {
// The number codecs need the library's own node to tell signed, unsigned and fractional numbers
// apart.
const nlohmann::json& Node(JsonView v) { return JsonAccess::Node(v); }
}  // namespace

void FieldCodec<bool>::Read(JsonView j, bool& v, LoadContext&) {
    if (!j.IsBool()) throw FieldError("expected true or false, got " + j.Describe());
    v = j.Bool();
}

// A number written as 3.0 is refused too, because the library stores it as floating point.
void FieldCodec<int32_t>::Read(JsonView view, int32_t& v, LoadContext&) {
    const nlohmann::json& j = Node(view);
    if (!j.is_number_integer()) throw FieldError("expected a whole number, got " + view.Describe());
    // Large unsigned values must be caught before the signed read below: 18446744073709551615
    // would turn into -1 there and pass the range test.
    if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()))
        throw FieldError("the number " + j.dump() + " does not fit a 32-bit integer");
    int64_t x = j.get<int64_t>();
    if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
        throw FieldError("the number " + j.dump() + " does not fit a 32-bit integer");
    v = int32_t(x);
}

// The parser stores whole numbers without a minus sign as unsigned, so this one test turns away
// negatives and fractions alike.
void FieldCodec<uint64_t>::Read(JsonView view, uint64_t& v, LoadContext&) {
    const nlohmann::json& j = Node(view);
    if (!j.is_number_unsigned()) throw FieldError("expected a whole number of 0 or more, got " + view.Describe());
    v = j.get<uint64_t>();
}

std::string FieldCodec<float>::Write(float v) {
    // The shortest decimal that reads back as the same float (nine digits always do),
    // written as the JSON library writes that double.
    char buffer[32];
    // For 0.25 one digit gives "0.2", which reads back as another float, and two give "0.25",
    // which ends the loop. NaN never equals itself, so only the bound of nine stops it.
    for (int digits = 1;; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(v));
        if (digits >= 9 || std::strtof(buffer, nullptr) == v) break;
    }
    // The text is read as a double, not the float widened: widening 0.1f would print
    // 0.10000000149011612 instead of 0.1.
    return nlohmann::json(std::strtod(buffer, nullptr)).dump();
}
namespace {
std::string Numbers(std::initializer_list<float> numbers) {
    std::string out = "[";
    for (float n : numbers) {
        // Anything beyond the opening bracket means a number is already there, so 1 and 0.5 give
        // [1.0,0.5].
        if (out.size() > 1) out += ',';
        out += FieldCodec<float>::Write(n);
    }
    out += ']';
    return out;
}
}  // namespace

std::string FieldCodec<Vec2>::Write(Vec2 v) { return Numbers({v.x, v.y}); }
std::string FieldCodec<Vec3>::Write(Vec3 v) { return Numbers({v.x, v.y, v.z}); }
std::string FieldCodec<Color>::Write(Color v) { return Numbers({v.r, v.g, v.b, v.a}); }

float ReadFloat(JsonView view) {
    const nlohmann::json& j = Node(view);
    if (!j.is_number()) throw FieldError("expected a number, got " + view.Describe());
    const double x = j.get<double>();
    // Compared as a double, since converting an out-of-range value such as 1e39 to float is
    // undefined. The negated form also rejects NaN, for which every ordered comparison is false.
    if (!(std::fabs(x) <= double(std::numeric_limits<float>::max())))
        throw FieldError("the number " + j.dump() + " is too large");
    return float(x);
}

// Tests the kind before ReadFloat does, so that the message can say which item is wrong.
static float Component(JsonView j, size_t i) {
    if (!Node(j[i]).is_number()) throw FieldError("item " + std::to_string(i) + " is not a number");
    return ReadFloat(j[i]);
}

void FieldCodec<Vec2>::Read(JsonView j, Vec2& v, LoadContext&) {
    if (!j.IsArray() || j.Size() != 2) throw FieldError("expected [x, y], got " + j.Describe());
    v = {Component(j, 0), Component(j, 1)};
}

// Depth may be left out: [1, 2] reads as (1, 2, 0), replacing any z the field had before.
void FieldCodec<Vec3>::Read(JsonView j, Vec3& v, LoadContext&) {
    if (!j.IsArray() || (j.Size() != 2 && j.Size() != 3)) throw FieldError("expected [x, y, z], got " + j.Describe());
    v = {Component(j, 0), Component(j, 1), j.Size() == 3 ? Component(j, 2) : 0.0f};
}

void FieldCodec<Color>::Read(JsonView j, Color& v, LoadContext&) {
    if (j.IsString()) {
        std::string s = j.Text();
        // The digits are checked first because strtol reports no error here: it would read "zz" as
        // 0 and accept a sign or a space.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        // Two hex digits map 0..255 onto 0..1: "#ff8000" gives 1, 128/255 (about 0.502) and 0,
        // with alpha 1 as no fourth pair follows.
        auto byte = [&](size_t at) { return float(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    // Array channels are taken as written, neither divided by 255 nor clamped, so only this form
    // can give a channel above 1.
    if (!j.IsArray() || (j.Size() != 3 && j.Size() != 4)) throw FieldError("expected [r, g, b, a], got " + j.Describe());
    v = {Component(j, 0), Component(j, 1), Component(j, 2), j.Size() == 4 ? Component(j, 3) : 1.0f};
}

// The prefab must already be known to the load context when this field is read; a wrong name fails
// during loading, not when the template is first used.
void FieldCodec<Template>::Read(JsonView j, Template& v, LoadContext& ctx) {
    if (!j.IsString()) throw FieldError("expected a prefab name, got " + j.Describe());
    std::string name = j.Text();
    const Blueprint* bp = ctx.FindPrefab(name);
    if (bp == nullptr) throw FieldError("no prefab \"" + name + "\"");
    v = Template{bp, name};
}

// Calls after the first do nothing. Each string is the name used in data and is independent of the
// C++ member beside it: renaming a member is harmless, while changing a string breaks data that
// uses the old name.
void RegisterBuiltinTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry::Define<Sprite>("Sprite")
        .Field("picture", &Sprite::picture)
        .Field("color", &Sprite::color)
        .Field("offset", &Sprite::offset)
        .Field("order", &Sprite::order)
        .Field("detail", &Sprite::detail);
    Registry::Define<TextLabel>("TextLabel")
        .Field("text", &TextLabel::text)
        .Field("color", &TextLabel::color)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("align", &TextLabel::align)
        .Field("bold", &TextLabel::bold)
        .Field("wrapWidth", &TextLabel::wrapWidth)
        .Field("order", &TextLabel::order);
    Registry::Define<Trail>("Trail")
        .Field("startColor", &Trail::startColor)
        .Field("endColor", &Trail::endColor)
        .Field("startWidth", &Trail::startWidth)
        .Field("endWidth", &Trail::endWidth)
        .Field("time", &Trail::time)
        .Field("order", &Trail::order);
    Registry::Define<Animator>("Animator")
        .Field("clip", &Animator::clip)
        .Field("speed", &Animator::speed);
    Registry::Define<Particles>("Particles")
        .Field("picture", &Particles::picture)
        .Field("color", &Particles::color)
        .Field("rate", &Particles::rate)
        .Field("lifetime", &Particles::lifetime)
        .Field("size", &Particles::size)
        .Field("velocity", &Particles::velocity)
        .Field("spread", &Particles::spread)
        .Field("followView", &Particles::followView)
        .Field("order", &Particles::order);
    Registry::Define<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop);
    Registry::Define<Collider>("Collider")
        .Field("box", &Collider::box)
        .Field("radius", &Collider::radius)
        .Field("size", &Collider::size)
        .Field("offset", &Collider::offset)
        .Field("contacts", &Collider::contacts);
    Registry::Define<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("background", &Camera::background);
    Registry::Define<Anchor>("Anchor")
        .Field("edge", &Anchor::edge)
        .Field("follow", &Anchor::follow)
        .Field("cover", &Anchor::cover);
    Registry::Define<Press>("Press")
        .Field("squash", &Press::squash)
        .Field("sound", &Press::sound)
        .Field("volume", &Press::volume);
    Registry::Define<ClipRect>("ClipRect").Field("size", &ClipRect::size).Field("offset", &ClipRect::offset);
    Registry::Define<Notice>("Notice").Field("seconds", &Notice::seconds);
    // It has no fields to load but still needs its entry, as Object::Add throws for a type that
    // was not registered.
    Registry::Define<PauseCard>("PauseCard");
}

}  // namespace eng
