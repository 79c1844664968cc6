/*
 * Expresses the screen's safe area as fractions of the canvas size and sets them as anchors on the
 * listed rectangles, all within Awake. Without a canvas, or with one that has no size, it reports
 * that and leaves the rectangles alone.
 */
#include "utilities/helpers/safe_area_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/input/screen.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(SafeAreaManager);

void SafeAreaManager::Reflect(engine::TypeBuilder<SafeAreaManager>& t) {
    t.Field("safeAreaTransforms", &SafeAreaManager::safeAreaTransforms)
        .Field("fakeNotchInEditor", &SafeAreaManager::fakeNotchInEditor)
        .Field("fakeNotchSize", &SafeAreaManager::fakeNotchSize);
}

void SafeAreaManager::Awake() {
    canvas = gameObject().GetComponent<engine::Canvas>();
    if (!canvas) return engine::Fail(*this, "needs a Canvas on its object");
    const engine::Rect safe = engine::Screen::safeArea();
    const engine::Rect pixels = canvas->pixelRect();
    // Written as a negated test so that NaN sizes are refused too, before the divisions below.
    if (!(pixels.width > 0.f && pixels.height > 0.f))
        return engine::Fail(*this, "the canvas has no size to fit the safe area into");
    // For example, a safe area at (0, 100) of 1000 x 1800 on a 1000 x 2000 canvas gives anchors
    // (0, 0.05) and (1, 0.95).
    const engine::Vec2 min(safe.x / pixels.width, safe.y / pixels.height);
    const engine::Vec2 max((safe.x + safe.width) / pixels.width, (safe.y + safe.height) / pixels.height);
    for (auto& rt : safeAreaTransforms)
        if (rt) rt->SetAnchors(min, max);
}

}  // namespace ZUtilities
