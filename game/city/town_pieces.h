// TownPieces: what the town adds as its street grows. Every fifth house brings a piece of the
// town (a fountain, a row of street lamps, a bandstand...) that stands beside that house's lot,
// the templates taken in turn. Which lots carry one follows from the lot's index alone, so the
// saved street is all it needs: a restart places them again as the lots are built, and a reset of
// the city takes them with the houses. A piece is merged into one renderer whose geometry every
// copy of its template shares, and it belongs to its lot's spot (drawn and culled with it): a
// street of ten thousand houses keeps two thousand small objects, none per lot.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace engine

class TownPieces {
  public:
    static constexpr int kHousesPerPiece = 5;
    static constexpr float kGrowDelay = 1.5f;  // into the house's rise
    static constexpr float kGrowSeconds = 1.2f;
    static constexpr float kGrowElasticity = 0.5f;

    // The milestone of the house on `lot` (0 for the fifth house), or -1 when it brings none.
    static int MilestoneOf(int lot);

    // Places the piece of `lot`'s house under `spot`, once; none for a lot that brings none or
    // without templates. A piece placed `growing` starts at scale 0 for GrowingPiece.
    engine::GameObject* Place(int lot, engine::Transform& spot,
                              const std::vector<std::shared_ptr<engine::Prefab>>& templates, bool growing);
    // Takes every piece away (the street was reset).
    void Clear();
    // Hands every piece over to be taken away later (a reset spread over frames), and keeps none.
    void Release(std::vector<engine::Ref<engine::GameObject>>& into);

    int Count() const;
    engine::GameObject* At(int milestone) const;

    // Grows a piece placed `growing` to its full size, after a delay.
    static engine::FrameRoutine GrowingPiece(engine::Ref<engine::GameObject> piece);

  private:
    std::vector<engine::Ref<engine::GameObject>> pieces;  // by milestone; none for one not placed yet
};
