#include "platform/ui/rect_transform_utility.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              Vec3& world) {
    if (!rect.hasOwner()) return false;
    // Lay out first: the corners query brings the chain's transforms up to date.
    auto corners = rect.GetWorldCorners();
    Vec3 origin = corners[0];
    Vec3 normal = glm::cross(corners[1] - corners[0], corners[3] - corners[0]);
    float len = glm::length(normal);
    if (len < 1e-12f)
        normal = rect.transform().forward();  // a zero-size rect still has a plane
    else
        normal /= len;
    const Vec3 dir(0, 0, 1);
    float facing = glm::dot(dir, normal);
    if (std::fabs(facing) < 1e-6f) return false;
    Vec3 start(screen, 0);
    float t = glm::dot(origin - start, normal) / facing;
    world = start + dir * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              Vec2& local) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, world)) return false;
    // Scaled flat in x or y (its own scale or a parent's), the rectangle is a line on screen: no
    // point of it is under the screen point. A zero z scale leaves it whole.
    const Mat4 toWorld = rect.transform().localToWorldMatrix();
    if (glm::length(glm::cross(Vec3(toWorld[0]), Vec3(toWorld[1]))) < 1e-12f) return false;
    local = Vec2(rect.transform().InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, local)) return false;
    return rect.rect().Contains(local);
}

}  // namespace engine
