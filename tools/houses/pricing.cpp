// Price: what each choice of a generated house costs and adds to its value. The dearest path of
// house k (every object at its dearest choice) grows by kGrowth a house from kBase, so later
// houses cost and are worth more; it is split evenly over the objects. Each object has its
// free plain choice (value kPlainValue) first, then three priced ones at kShares of its share,
// in an order the seed draws. Values stay below prices (kRatios, different per object), so the
// level reward alone never pays for the next house: the street's vaults make up the rest.
#include <algorithm>
#include <cmath>

#include "tools/houses/house_model.h"

namespace houses {

namespace {

constexpr float kBase = 560.f;
constexpr float kGrowth = 1.05f;
constexpr int kPlainValue = 10;
constexpr float kShares[3] = {0.45f, 0.7f, 1.0f};
// Value over price of the cheap, middle and dear choice, one row per object in turn.
constexpr float kRatios[4][3] = {
    {0.85f, 0.7f, 0.6f}, {0.7f, 0.8f, 0.6f}, {0.8f, 0.6f, 0.7f}, {0.65f, 0.85f, 0.6f}};

int RoundTo5(float v) {
    return std::max(5, int(std::lround(v / 5.f)) * 5);
}

}  // namespace

void Price(House& house) {
    Random r(uint32_t(house.index) * 104729u + 3u);
    const float path = kBase * std::pow(kGrowth, float(house.index));
    const float share = path / float(house.objects.size());
    int row = house.index;
    for (Object& o : house.objects) {
        std::vector<Choice>& c = o.choices;
        c[0].price = 0;
        c[0].value = kPlainValue;
        // The three priced choices take the three shares in a drawn order.
        int order[3] = {0, 1, 2};
        for (int i = 2; i > 0; --i) std::swap(order[i], order[r.Next() % uint32_t(i + 1)]);
        const float* ratio = kRatios[row++ % 4];
        for (int i = 0; i < 3; ++i) {
            const int tier = order[i];
            c[size_t(i + 1)].price = RoundTo5(share * kShares[tier]);
            c[size_t(i + 1)].value = RoundTo5(float(c[size_t(i + 1)].price) * ratio[tier]);
        }
    }
}

}  // namespace houses
