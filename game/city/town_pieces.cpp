/*
 * Maps a lot to a milestone and keeps the piece standing for it in `pieces`, where the position in
 * the list is the milestone. Place fills a slot, Clear and Release empty the list, and Count and
 * At read it, a slot without a live object counting as none. Place only flattens a growing piece:
 * its caller has to run GrowingPiece to raise it.
 */
#include "game/city/town_pieces.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/timed_phase.h"
#include "platform/data/prefab.h"
#include "platform/render/static_merge.h"
#include "utilities/helpers/yielders.h"
#include "utilities/motion/motion_equations.h"

int TownPieces::MilestoneOf(int lot) {
    // With five houses a piece, lot 4 gives 5 / 5 - 1 = 0, lot 9 gives 1 and lot 5 gives -1. The
    // sign test keeps -1 the only negative answer: lot -6 would otherwise give -2.
    return lot >= 0 && (lot + 1) % kHousesPerPiece == 0 ? (lot + 1) / kHousesPerPiece - 1 : -1;
}

engine::GameObject* TownPieces::Place(int lot, engine::Transform& spot,
                                      const std::vector<std::shared_ptr<engine::Prefab>>& templates,
                                      bool growing) {
    const int m = MilestoneOf(lot);
    engine::Scene* scene = engine::Scene::Current();
    if (m < 0 || templates.empty() || !scene) return nullptr;
    // A piece already standing is returned as it is, so a repeated call neither makes a second one
    // nor flattens it again, even with `growing` set.
    if (m < static_cast<int>(pieces.size()) && pieces[m]) return pieces[m].get();
    // With three templates, milestones 0 to 3 take templates 0, 1, 2 and 0.
    const std::shared_ptr<engine::Prefab>& made = templates[static_cast<size_t>(m) % templates.size()];
    if (!made || !made->root) return nullptr;
    engine::GameObject* piece = scene->Instantiate(*made->root, &spot);
    if (!piece) return nullptr;
    // One renderer for the whole piece, its geometry shared by every copy of the template.
    engine::MergeStaticPieces(*piece, {}, "Town/" + made->root->name());
    if (growing) piece->transform().localScale = engine::Vec3(1, 0, 1);
    // Milestones may come in any order: placing 3 first leaves slots 0 to 2 empty until their own
    // lots are placed.
    if (m >= static_cast<int>(pieces.size())) pieces.resize(m + 1);
    pieces[m] = piece;
    return piece;
}

void TownPieces::Clear() {
    for (auto& piece : pieces)
        if (engine::GameObject* g = piece.get()) engine::Scene::Destroy(g);
    pieces.clear();
}

void TownPieces::Release(std::vector<engine::Ref<engine::GameObject>>& into) {
    // Empty slots are skipped, so positions in `into` no longer tell the milestone; what it
    // already held stays.
    for (auto& piece : pieces)
        if (piece) into.push_back(piece);
    pieces.clear();
}

int TownPieces::Count() const {
    int n = 0;
    for (const auto& piece : pieces) n += piece ? 1 : 0;
    return n;
}

engine::GameObject* TownPieces::At(int milestone) const {
    return milestone >= 0 && milestone < static_cast<int>(pieces.size()) ? pieces[milestone].get() : nullptr;
}

engine::FrameRoutine TownPieces::GrowingPiece(engine::Ref<engine::GameObject> piece) {
    co_await ZUtilities::Yielders::GetWaitForSeconds(kGrowDelay);
    for (auto phase = engine::TimedPhase::Begin(kGrowSeconds); phase.Running();
         co_await engine::NextFrame{}) {
        // The piece may be destroyed during the delay or between frames, so the handle is tested
        // after each wait.
        if (!piece) co_return;
        const float e = ZUtilities::MotionEquations::EaseOutElastic(phase.Clamped(), kGrowElasticity);
        piece->transform().localScale = engine::Vec3(1, e, 1);
    }
    // The last frame of the loop may fall short of the end of the curve; this sets the exact full
    // height.
    if (piece) piece->transform().localScale = engine::Vec3(1);
}
