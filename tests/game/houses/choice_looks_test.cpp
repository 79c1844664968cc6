// Every house the main scene plays (the hand-made ones and any generated ones): the choices of
// one object look different once applied, a priced choice looks different from the plain look it
// replaces, and the slot tiles tell the choices apart, an icon showing its choice as applied
// (texture and tint together).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/makeover/customization.h"
#include "game/skinning/group_base_skinner.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "tests/game/houses/houses_world.h"

namespace {

using housestest::World;

// A mean per-pixel color distance (sRGB, 0..1 a channel) below this reads as the same look on
// a phone: about 15 of 255 on each channel.
constexpr float kVisible = 0.06f;
// An icon's colors within this of its applied look show that look (the icon is lit and rimmed).
constexpr float kIconMatch = 0.1f;
// A textured surface's mean color within this of the paint color its choice names.
constexpr float kPaintMatch = 0.2f;
constexpr int kGrid = 16;

// A surface as sampled on a kGrid x kGrid grid: a tint times a texture, or a flat color.
struct Look {
    std::vector<engine::Color> cells;
    std::string what;
};

Look Sampled(const engine::Texture* texture, engine::Color tint, float inset, std::string what) {
    Look look{{}, std::move(what)};
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            engine::Color c = tint;
            if (texture && texture->width() > 0) {
                float u = inset + (1 - 2 * inset) * (i + 0.5f) / kGrid;
                float v = inset + (1 - 2 * inset) * (j + 0.5f) / kGrid;
                c *= texture->GetPixel(int(u * texture->width()), int(v * texture->height()));
            }
            look.cells.push_back(c);
        }
    return look;
}

Look OfMaterial(const engine::Material& m, std::string what) {
    return Sampled(m.mainTexture.get(), m.color, 0, std::move(what));
}

// What the group skinner puts on the object: a color clears the texture, a texture comes with a
// white tint, a material brings both.
Look Applied(const Customization& c, const std::string& what) {
    switch (c.customizationType) {
        case CustomizationType::Color:
            return Sampled(nullptr, c.PaintColor, 0, what);
        case CustomizationType::Material:
            return c.Material ? OfMaterial(*c.Material, what) : Look{};
        case CustomizationType::Texture:
            return Sampled(c.Texture.get(), engine::kWhite, 0, what);
    }
    return {};
}

// The slot tile: the icon's inner part (inside the swatch rim), or the paint color.
Look Tile(const Customization& c, const std::string& what) {
    if (c.Icon && c.Icon->texture()) return Sampled(c.Icon->texture().get(), engine::kWhite, 0.15f, what);
    return Sampled(nullptr, c.PaintColor, 0, what);
}

float Distance(const Look& a, const Look& b) {
    if (a.cells.size() != b.cells.size() || a.cells.empty()) return 0;
    float sum = 0;
    for (size_t i = 0; i < a.cells.size(); ++i)
        sum += glm::length(engine::Vec3(a.cells[i]) - engine::Vec3(b.cells[i]));
    return sum / float(a.cells.size());
}

engine::Vec3 Mean(const Look& l) {
    engine::Vec3 sum(0);
    for (const auto& c : l.cells) sum += engine::Vec3(c);
    return l.cells.empty() ? sum : sum / float(l.cells.size());
}

int HousesCount() {
    World w;
    if (!w.LoadMain() || !w.level()) return 0;
    return w.level()->housesCount;
}

struct ObjectChoices {
    std::string name;  // "House_2 Walls"
    Look start;        // the template's own look of the object's pieces
    std::vector<std::shared_ptr<Customization>> choices;
};

std::vector<ObjectChoices> EveryObject(World& w) {
    std::vector<ObjectChoices> all;
    const int count = HousesCount();
    EXPECT_GE(count, 5);
    for (int k = 0; k < count; ++k) {
        const std::string house = "House_" + std::to_string(k);
        House* h = w.Create("Houses/" + house);
        EXPECT_NE(h, nullptr) << house;
        if (!h) continue;
        for (Facade* f : h->GetFacades())
            for (int i = 0; i < f->ObjectCount(); ++i) {
                CustomizableObject* o = f->GetObject(i);
                ObjectChoices oc{house + " " + o->gameObject().name(), {}, o->GetCustomizations()};
                if (o->groupSkinner) {
                    auto renderers =
                        o->groupSkinner->gameObject().GetComponentsInChildren<engine::Renderer>(true);
                    if (!renderers.empty() && renderers[0]->material())
                        oc.start = OfMaterial(*renderers[0]->material(), "the template's look");
                }
                all.push_back(std::move(oc));
            }
    }
    return all;
}

std::string Label(const ObjectChoices& o, size_t i) {
    return o.name + " choice " + std::to_string(i) + " (price " + std::to_string(o.choices[i]->Price) + ")";
}

TEST(ChoiceLooks, TwoChoicesOfOneObjectLookDifferentOnceAppliedAndAPricedOneDiffersFromThePlainLook) {
    World w;
    for (const ObjectChoices& o : EveryObject(w)) {
        std::vector<Look> looks;
        for (size_t i = 0; i < o.choices.size(); ++i) looks.push_back(Applied(*o.choices[i], Label(o, i)));
        for (size_t i = 0; i < looks.size(); ++i) {
            for (size_t j = i + 1; j < looks.size(); ++j)
                EXPECT_GE(Distance(looks[i], looks[j]), kVisible)
                    << looks[i].what << " and " << looks[j].what << " look the same once applied";
            if (o.choices[i]->Price > 0 && !o.start.cells.empty()) {
                EXPECT_GE(Distance(looks[i], o.start), kVisible)
                    << looks[i].what << " looks like the template's look it replaces";
            }
            // The paint color is "also the applied color": a whitewash must come out white.
            EXPECT_LE(glm::length(Mean(looks[i]) - engine::Vec3(o.choices[i]->PaintColor)), kPaintMatch)
                << looks[i].what << " comes out far from the color it names";
        }
    }
}

TEST(ChoiceLooks, TheSlotTilesOfOneObjectDifferAndAnIconShowsItsChoiceAsApplied) {
    World w;
    for (const ObjectChoices& o : EveryObject(w)) {
        std::vector<Look> tiles;
        for (size_t i = 0; i < o.choices.size(); ++i) {
            const Customization& c = *o.choices[i];
            tiles.push_back(Tile(c, Label(o, i)));
            if (c.customizationType != CustomizationType::Color) {
                EXPECT_TRUE(c.Icon) << Label(o, i) << " has no icon of its own";
            }
            if (c.Icon) {
                EXPECT_LE(glm::length(Mean(tiles.back()) - Mean(Applied(c, ""))), kIconMatch)
                    << Label(o, i) << "'s icon does not show its applied tint and texture";
            }
        }
        for (size_t i = 0; i < tiles.size(); ++i)
            for (size_t j = i + 1; j < tiles.size(); ++j)
                EXPECT_GE(Distance(tiles[i], tiles[j]), kVisible)
                    << tiles[i].what << " and " << tiles[j].what << " show the same tile";
    }
}

}  // namespace
