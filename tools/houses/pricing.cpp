// Price: what each choice of a generated house costs and adds to its value. The dearest path of
// house k (every object at its dearest choice) grows by kGrowth a house from kBase, the path of
// the last hand-made house, so later houses cost and are worth more; it is split evenly over the
// objects. Each object has its free plain choice (value kPlainValue) first, then three priced
// ones at kShares of its share, in an order the seed draws. Values stay below prices, and the
// dearest choice pays back least (kDearFirst of its price on the first generated house, down to
// kDearLast on the last): the level reward alone never pays for the next house's best looks,
// the street's vaults make up the rest, and the street's growing income is spent as it comes.
// docs/ECONOMY.md has the reasoning and the curve.
#include <algorithm>
#include <cmath>

#include "tools/houses/house_model.h"

namespace houses {

namespace {

constexpr int kLastHandMade = 4;
constexpr float kBase = 840.f;
constexpr float kGrowth = 1.05f;
constexpr int kFirstGenerated = 5, kLastGenerated = 49;
constexpr float kDearFirst = 0.6f, kDearLast = 0.5f;
constexpr int kPlainValue = 10;
constexpr float kShares[3] = {0.45f, 0.7f, 1.0f};
// Value over price of the cheap and the middle choice, one row per object in turn; the dear
// one is the house's ratio, a little above or below it from object to object.
constexpr float kRatios[4][2] = {{0.85f, 0.72f}, {0.72f, 0.82f}, {0.8f, 0.68f}, {0.9f, 0.75f}};
constexpr float kDearSpread = 0.03f;

int RoundTo5(float v) {
    return std::max(5, int(std::lround(v / 5.f)) * 5);
}

}  // namespace

void Price(House& house) {
    Random r(uint32_t(house.index) * 104729u + 3u);
    const float path = kBase * std::pow(kGrowth, float(house.index - kLastHandMade));
    const float along =
        std::clamp(float(house.index - kFirstGenerated) / float(kLastGenerated - kFirstGenerated), 0.f, 1.f);
    const float dear = kDearFirst + (kDearLast - kDearFirst) * along;
    const float share = path / float(house.objects.size());
    int row = house.index;
    for (Object& o : house.objects) {
        std::vector<Choice>& c = o.choices;
        c[0].price = 0;
        c[0].value = kPlainValue;
        // The three priced choices take the three shares in a drawn order.
        int order[3] = {0, 1, 2};
        for (int i = 2; i > 0; --i) std::swap(order[i], order[r.Next() % uint32_t(i + 1)]);
        const float* ratio = kRatios[row % 4];
        const float ratios[3] = {ratio[0], ratio[1], dear + (row % 2 ? kDearSpread : -kDearSpread)};
        ++row;
        for (int i = 0; i < 3; ++i) {
            const int tier = order[i];
            c[size_t(i + 1)].price = RoundTo5(share * kShares[tier]);
            c[size_t(i + 1)].value = RoundTo5(float(c[size_t(i + 1)].price) * ratios[tier]);
        }
    }
}

}  // namespace houses
