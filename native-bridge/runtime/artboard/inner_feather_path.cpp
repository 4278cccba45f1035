/*
 * Builds a closed rectangle around the bounds of the input points, then appends the translated
 * input with its direction reversed, so that both contours can be filled together.
 */
#include "artboard/inner_feather_path.hpp"

#include "rive/math/mat2d.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

RawPath innerFeatherPath(const RawPath& path, float strength, Vec2D offset) {
    RawPath result;
    const auto& points = path.points();
    if (points.empty()) {
        return result;
    }
    // Starting from the first point, not from zero, keeps the origin out of the bounds.
    Vec2D low = points.front();
    Vec2D high = points.front();
    for (Vec2D p : points) {
        low = Vec2D(std::min(low.x, p.x), std::min(low.y, p.y));
        high = Vec2D(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    // The sign of strength is dropped: 4 and -4 both grow each side by 6.
    const float grow = 1.5f * std::fabs(strength);
    low = Vec2D(low.x - grow, low.y - grow);
    high = Vec2D(high.x + grow, high.y + grow);
    // Clockwise on screen (y down), as the paths of clockwise fills are.
    result.moveTo(low);
    result.lineTo(Vec2D(high.x, low.y));
    result.lineTo(high);
    result.lineTo(Vec2D(low.x, high.y));
    result.close();
    result.addPath(path, Mat2D::fromTranslate(offset.x, offset.y), true);
    return result;
}

} // namespace rive
