// SiteSigns: the sign on an empty lot's site, "Finish level N to build here", N the level whose
// house will stand there (the level in play builds on the first empty lot, the next one on the
// lot after it). A street can have thousands of empty lots (all of them after a reset), so a few
// signs are made and lent to the empty lots around the one in view, a run of indices found from
// the street's scroll in constant time, and taken back as it scrolls on: a sign shows only while
// its lot can be seen. Held by the city manager, which owns the lots. The signs are scene objects
// made once, all at the first lending, beside the spots; lending one moves it onto its lot and
// rewrites its words in place, so scrolling the street allocates nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

class CityHouse;
namespace engine {
class GameObject;
class Prefab;
class TextMesh;
class Transform;
}  // namespace engine

class SiteSigns {
  public:
    // Lots on either side of the one in view that get a sign, and the signs that takes.
    static constexpr int kReach = 2;
    static constexpr int kSigns = 2 * kReach + 2;
    // Where a sign waits while lent to no lot: far under the street, out of every view.
    static constexpr float kParkedDepth = -1000.f;

    // Writes "Finish level 6\nto build here" (the words on two lines) into `out`, in its room.
    static void WriteWords(std::string& out, int level);

    // What the street looks like now. `lotInView` is where the street stands, in lots (3.5:
    // halfway from lot 3 to lot 4); `level` the level in play, which builds on lot `occupied`.
    struct Street {
        const engine::Prefab* prefab = nullptr;
        engine::Transform* parent = nullptr;  // the spots' parent
        const std::vector<engine::Ref<CityHouse>>* spots = nullptr;
        int occupied = 0;
        int level = 1;
        float lotInView = 0;
    };
    // Takes the signs back from lots out of reach or built on, and lends them to the empty lots
    // in reach, with their words.
    void Lend(const Street& street);
    // Every sign taken back (the street is out of sight).
    void ReleaseAll();

    int Count() const { return static_cast<int>(signs.size()); }
    // The sign lent to `lot`; none when it has none.
    engine::GameObject* SignOf(int lot) const;

  private:
    struct Sign {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::TextMesh> text;
        int lot = -1;    // -1: lent to none
        int level = -1;  // the level its words name
    };
    void Make(const Street& street);
    Sign* Free();
    static void Release(Sign& sign);

    std::vector<Sign> signs;
    engine::Vec3 offset{0, 0, 0};  // a sign's place on its lot, in the spot's space
    bool made = false;
};
