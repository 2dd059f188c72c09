#include "engine/core/AnimationClip.h"

#include <map>

namespace eng {
namespace {

// A map, so a clip found once stays where it is while others are defined.
std::map<std::string, AnimationClip, std::less<>>& Clips() {
    static std::map<std::string, AnimationClip, std::less<>> clips;
    return clips;
}

}  // namespace

void DefineAnimationClip(const std::string& name, AnimationClip clip) { Clips()[name] = std::move(clip); }

const AnimationClip* FindAnimationClip(std::string_view name) {
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : &it->second;
}

}  // namespace eng
