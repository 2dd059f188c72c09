#include "engine/core/ViewArea.h"

#include <algorithm>

#include "engine/core/Components.h"
#include "engine/core/Object.h"

namespace eng {

Vec2 DesignedHalf(const Camera* camera) {
    float halfHeight = camera != nullptr && camera->orthographicSize > 0.0f ? camera->orthographicSize : 5.0f;
    return {halfHeight * kDesignedAspect, halfHeight};
}

ViewArea VisibleArea(const Camera* camera, Vec2 screen) {
    ViewArea area;
    area.centre = camera != nullptr ? camera->object().position().xy() : Vec2{};
    Vec2 designed = DesignedHalf(camera);
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        area.half = designed;
        return area;
    }
    float aspect = screen.x / screen.y;
    // The height that keeps the designed width on screen, never less than the designed height.
    float halfHeight = std::max(designed.y, designed.x / aspect);
    area.half = {halfHeight * aspect, halfHeight};
    return area;
}

}  // namespace eng
