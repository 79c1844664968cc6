/*
 * Keeps one fixed set of sign objects and moves them among the empty lots around the view. Lend
 * works in order: it frees signs outside the run, makes the set on first need, places free signs
 * on lots lacking one, then rewrites stale words. A sign's lot is the state the methods share,
 * with -1 marking it free.
 */
#include "game/city/site_signs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/city/city_house.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/data/prefab.h"
#include "platform/render/text_mesh.h"

void SiteSigns::WriteWords(std::string& out, int level) {
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, level);
    out.assign("Finish level ");
    out.append(digits, error == std::errc() ? end : digits);
    out.append("\nto build here");
}

engine::GameObject* SiteSigns::SignOf(int lot) const {
    for (const Sign& s : signs)
        if (s.lot == lot && s.root) return s.root.get();
    return nullptr;
}

void SiteSigns::Release(Sign& sign) {
    sign.lot = -1;
    if (engine::GameObject* g = sign.root.get())
        g->transform().localPosition = engine::Vec3(0, kParkedDepth, 0);
}

void SiteSigns::ReleaseAll() {
    for (Sign& s : signs) Release(s);
}

void SiteSigns::Make(const Street& street) {
    // Set before the checks, so a missing scene or template is not tried again on later calls.
    made = true;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene || !street.prefab || !street.prefab->root) return;
    offset = street.prefab->root->transform().localPosition;
    signs.reserve(kSigns);
    for (int k = 0; k < kSigns; ++k) {
        engine::GameObject* g = scene->Instantiate(*street.prefab->root, street.parent);
        if (!g) return;
        Sign sign{.root = g, .text = g->GetComponentInChildren<engine::TextMesh>(true)};
        if (engine::TextMesh* text = sign.text.get()) text->text.reserve(48);  // rewritten in place
        Release(sign);
        signs.push_back(sign);
    }
}

SiteSigns::Sign* SiteSigns::Free() {
    for (Sign& s : signs)
        if (s.lot < 0 && s.root) return &s;
    return nullptr;
}

void SiteSigns::Lend(const Street& street) {
    if (!street.spots) return;
    const auto& spots = *street.spots;
    const int n = static_cast<int>(spots.size());
    const float at = std::isfinite(street.lotInView) ? street.lotInView : 0.f;
    // A view at 3.5 reaches lots 1 to 6, which takes all six signs; with lots 0 to 2 occupied the
    // run is 3 to 6.
    const int lo = std::max(street.occupied, static_cast<int>(std::floor(at)) - kReach);
    const int hi = std::min(n - 1, static_cast<int>(std::ceil(at)) + kReach);
    // Runs before the early return and before Free, so signs go back even when no empty lot is in
    // reach.
    for (Sign& s : signs)
        if (s.lot >= 0 && (s.lot < lo || s.lot > hi)) Release(s);
    if (lo > hi) return;
    if (!made) Make(street);
    for (int i = lo; i <= hi; ++i) {
        CityHouse* spot = spots[i].get();
        if (!spot || SignOf(i)) continue;
        Sign* sign = Free();
        if (!sign) break;
        sign->root->transform().SetPosition(spot->transform().TransformPoint(offset));
        sign->lot = i;
        // Makes the loop below write the words, since a reused sign still carries its old lot's
        // level.
        sign->level = -1;
    }
    // The words change only when the lot or the street before it did (a reset, a level done).
    for (Sign& s : signs) {
        if (s.lot < 0) continue;
        // With level 5 in play on lot 3, the sign on lot 4 reads level 6.
        const int level = street.level + (s.lot - street.occupied);
        if (level == s.level) continue;
        s.level = level;
        if (engine::TextMesh* text = s.text.get()) WriteWords(text->text, level);
    }
}
