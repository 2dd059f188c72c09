#include "game/shell/DayNight.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace game {

namespace {

// "White" is 255 on a scale whose full intensity is 1: the channels pass full
// intensity within a few frames while the alpha still fades at its own pace.
eng::Color White(float alpha) { return {255.0f, 255.0f, 255.0f, alpha}; }

eng::Color WithAlpha(eng::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace

// Nothing else ever sets a flag: other looks appear only when the scene asks for them.
void DayNight::Setup() { day = true; }

void DayNight::Step() {
    if (day) StepLook({White(0.0f), White(1.0f), White(0.0f), WithAlpha(roseRed, 0.0f), White(0.0f),
                       WithAlpha(darkColor, 0.0f)});
    if (evening) StepLook({White(1.0f), White(1.0f), White(0.0f), White(0.0f), White(0.0f),
                           WithAlpha(darkColor, 0.0f)});
    if (night) StepLook({White(0.0f), White(0.0f), White(0.2f), WithAlpha(roseRed, 0.0f), White(1.0f), darkColor});
}

void DayNight::StepLook(const Look& targets) {
    const std::array<eng::Sprite*, 6> sprites{bg1.get(), bg2.get(), light1.get(), light2.get(), nightBg1.get(),
                                              nightBg2.get()};
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i] != nullptr) ColourStep(*sprites[i], targets[i]);
}

// A nearly transparent picture is hidden so it costs nothing to draw; the steps go on
// while it is hidden, so one that fades back in shows itself again.
void DayNight::ColourStep(eng::Sprite& sprite, eng::Color target) {
    sprite.color = eng::Lerp(sprite.color, target, 0.2f * dt());
    eng::Object& o = sprite.object();
    if (sprite.color.a < 0.02f && o.activeSelf() && &o != &object()) o.SetActive(false);
    if (sprite.color.a > 0.02f && !o.activeSelf()) o.SetActive(true);
}

void RegisterDayNight() {
    eng::Registry::Define<DayNight>("DayNight")
        .Field("day", &DayNight::day)
        .Field("evening", &DayNight::evening)
        .Field("night", &DayNight::night)
        .Field("bg1", &DayNight::bg1)
        .Field("bg2", &DayNight::bg2)
        .Field("nightBg1", &DayNight::nightBg1)
        .Field("nightBg2", &DayNight::nightBg2)
        .Field("light1", &DayNight::light1)
        .Field("light2", &DayNight::light2)
        .Field("roseRed", &DayNight::roseRed)
        .Field("darkColor", &DayNight::darkColor);
}

}  // namespace game
