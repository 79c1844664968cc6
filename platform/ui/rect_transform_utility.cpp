#include "platform/ui/rect_transform_utility.h"

#include <array>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

using Corners = std::array<Vec3, 4>;

// As RectTransform::GetWorldCorners computes them, from a known matrix and rect.
Corners WorldCorners(const Mat4& toWorld, const Rect& r) {
    Corners c{Vec3(r.xMin(), r.yMin(), 0), Vec3(r.xMin(), r.yMax(), 0), Vec3(r.xMax(), r.yMax(), 0),
              Vec3(r.xMax(), r.yMin(), 0)};
    for (auto& p : c) p = Vec3(toWorld * Vec4(p, 1));
    return c;
}

bool WorldPoint(const Transform& t, const Corners& corners, Vec2 screen, Vec3& world) {
    Vec3 origin = corners[0];
    Vec3 normal = glm::cross(corners[1] - corners[0], corners[3] - corners[0]);
    float len = glm::length(normal);
    if (len < 1e-12f)
        normal = t.forward();  // a zero-size rect still has a plane
    else
        normal /= len;
    const Vec3 dir(0, 0, 1);
    float facing = glm::dot(dir, normal);
    if (std::fabs(facing) < 1e-6f) return false;
    Vec3 start(screen, 0);
    float d = glm::dot(origin - start, normal) / facing;
    world = start + dir * d;
    return true;
}

bool LocalPoint(const Transform& t, const Mat4& toWorld, const Corners& corners, Vec2 screen, Vec2& local) {
    Vec3 world;
    if (!WorldPoint(t, corners, screen, world)) return false;
    // Scaled flat in x or y (its own scale or a parent's), the rectangle is a line on screen: no
    // point of it is under the screen point. A zero z scale leaves it whole.
    if (glm::length(glm::cross(Vec3(toWorld[0]), Vec3(toWorld[1]))) < 1e-12f) return false;
    local = Vec2(t.InverseTransformPoint(world));
    return true;
}

}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              Vec3& world) {
    if (!rect.hasOwner()) return false;
    // Lay out first: the corners query brings the chain's transforms up to date.
    return WorldPoint(rect.transform(), rect.GetWorldCorners(), screen, world);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              Vec2& local) {
    if (!rect.hasOwner()) return false;
    const Corners corners = rect.GetWorldCorners();  // first: it lays the chain out
    return LocalPoint(rect.transform(), rect.transform().localToWorldMatrix(), corners, screen, local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, local)) return false;
    return rect.rect().Contains(local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Mat4& toWorld,
                                                        const Rect& localRect, Vec2 screen) {
    if (!rect.hasOwner()) return false;
    Vec2 local;
    return LocalPoint(rect.transform(), toWorld, WorldCorners(toWorld, localRect), screen, local) &&
           localRect.Contains(local);
}

}  // namespace engine
