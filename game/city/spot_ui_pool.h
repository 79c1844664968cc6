// SpotUIPool: the few vault bars with their buttons that a street of spots without a UI of their
// own shares. They are made up front (and one more only when every one is lent), and each frame
// the ones whose spot left the view are taken back and lent to the spots that came into it, so a
// street of a thousand spots keeps a handful and dragging along it allocates nothing. The spots
// stand at one spacing along one line, so those in view are a run of indices found in constant
// time: a frame's lending costs the same for a street of ten spots or ten thousand.
#pragma once
#include <vector>

#include "platform/core/object.h"

class CityHouse;
class CitySpotUI;
namespace engine {
class Component;
class Prefab;
class Transform;
}  // namespace engine

class SpotUIPool {
  public:
    static constexpr int kMadeAtStart = 6;

    // What the pool makes its UIs from, where they go, and whose error lines it writes. Made
    // every frame: plain pointers, nothing allocated.
    struct Source {
        const engine::Prefab* prefab = nullptr;
        engine::Transform* parent = nullptr;
        const engine::Component* owner = nullptr;
    };

    // Makes the first UIs once a spot from `from` on carries no UI of its own; nothing for a
    // street of spots that all have theirs, or without a template.
    void MakeFor(const Source& source, const std::vector<engine::Ref<CityHouse>>& spots, int from);
    // Takes the UIs back from spots out of view and lends them to spots that came into it.
    void Lend(const Source& source, const std::vector<engine::Ref<CityHouse>>& spots);
    // Calls fn(spot) for every spot that holds one of the UIs now.
    template <class F>
    void ForEachLent(F&& fn) const {
        for (size_t k = 0; k < uis.size(); ++k)
            if (CityHouse* spot = LentSpot(k)) fn(*spot);
    }
    // Takes every UI back (the street is out of sight).
    void ReleaseAll();
    // The UIs made so far (lent or free).
    int Count() const { return static_cast<int>(uis.size()); }

  private:
    // The spot UI k is lent to; none when free.
    CityHouse* LentSpot(size_t k) const;
    // Whether spot i stands on the line of spots 0 and 1 (alike turned and scaled, its UI anchor
    // placed alike); how far from its place on it, in spots, raises `drift`.
    static bool OnTheLine(const std::vector<engine::Ref<CityHouse>>& spots, int i, float& drift);
    // The spots to try: the run in reach when the street is one line, else all of them.
    void Candidates(const std::vector<engine::Ref<CityHouse>>& spots, class WorldAnchoredUI& probe, int& lo,
                    int& hi);
    CitySpotUI* Make(const Source& source);
    // One lent to no spot, made when every one is lent; none without a template.
    CitySpotUI* Free(const Source& source);

    std::vector<engine::Ref<CitySpotUI>> uis;
    bool failed = false;   // the template made no spot UI: said once
    int checkedSpots = 0;  // spots [0, checkedSpots) were checked against the line
    bool onOneLine = true;
    float drift = 0;  // the farthest a checked spot stands from its place on the line, in spots
};
