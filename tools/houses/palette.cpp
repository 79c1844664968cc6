/*
 * Serves the tables of looks as function-local statics, each built on its first call and then
 * handed out by reference. The shared materials feed other lists: the untextured entries become
 * the roof bases, the textured ones extend the walls, and the tower list is picked out of the
 * finished walls. Each getter calls the one it depends on, so callers need no set order. A
 * texture's mean color is measured from its drawn image instead, and remembered by name.
 */
#include "tools/houses/palette.h"

#include <map>

#include "tools/content/content.h"

namespace houses {

// Draws the texture once and averages its pixels; later calls find the result in the static map. A
// name the content generator doesn't list leaves the mean at white, and that white is cached as
// well. The map has no lock, so calls must not overlap across threads.
vec3 TextureMean(const std::string& texture) {
    static std::map<std::string, vec3> means;
    if (auto it = means.find(texture); it != means.end()) return it->second;
    vec3 mean(1);
    for (auto& [name, make] : content::SurfaceTextures()) {
        if (name != texture) continue;
        const content::Image img = make();
        // The sum is kept in doubles so that adding up a whole image's pixels loses no visible
        // precision; only the final mean is narrowed to float.
        glm::dvec3 sum(0);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const content::Rgba c = img.At(x, y);
                sum += glm::dvec3(c.r, c.g, c.b);
            }
        mean = vec3(sum / double(img.width() * img.height()));
    }
    return means[texture] = mean;
}

const std::vector<Paint>& Paints() {
    static const std::vector<Paint> p = {
        {"Red", {0.78f, 0.22f, 0.2f}},    {"Blue", {0.26f, 0.46f, 0.8f}},   {"Green", {0.3f, 0.56f, 0.36f}},
        {"Yellow", {0.95f, 0.8f, 0.3f}},  {"Navy", {0.16f, 0.22f, 0.42f}},  {"Teal", {0.18f, 0.6f, 0.62f}},
        {"Pink", {0.94f, 0.6f, 0.7f}},    {"Black", {0.14f, 0.14f, 0.16f}}, {"Grey", {0.55f, 0.56f, 0.58f}},
        {"Brown", {0.5f, 0.33f, 0.2f}},   {"Orange", {0.93f, 0.52f, 0.2f}}, {"Sage", {0.62f, 0.72f, 0.58f}},
        {"Plum", {0.5f, 0.26f, 0.46f}},   {"Mint", {0.6f, 0.88f, 0.76f}},   {"Sky", {0.6f, 0.8f, 0.95f}},
        {"Gold", {0.92f, 0.74f, 0.3f}},   {"Rust", {0.66f, 0.32f, 0.18f}},  {"Olive", {0.5f, 0.52f, 0.26f}},
        {"Lilac", {0.72f, 0.62f, 0.86f}}, {"Coral", {0.96f, 0.5f, 0.42f}},
    };
    return p;
}

// An empty texture decides where an entry goes: to the roofs when empty, to the walls otherwise. A
// new textured row therefore becomes a wall choice too, and needs a texture and tint pair that no
// wall has yet.
const std::vector<SharedMaterial>& SharedMaterials() {
    static const std::vector<SharedMaterial> m = {
        {"ClapboardBlue", "Clapboard", {0.62f, 0.74f, 0.88f}},
        {"ClapboardSage", "Clapboard", {0.7f, 0.82f, 0.66f}},
        {"ClapboardCream", "Clapboard", {0.99f, 0.94f, 0.8f}},
        {"Logs", "Logs", {0.92f, 0.8f, 0.64f}},
        {"Planks", "Planks", {0.88f, 0.74f, 0.58f}},
        {"Cobble", "Cobble", {0.92f, 0.9f, 0.86f}},
        {"StuccoMint", "Plaster", {0.76f, 0.9f, 0.8f}},
        {"StuccoSky", "Plaster", {0.76f, 0.86f, 0.97f}},
        {"BrickGrey", "Brick", {0.74f, 0.74f, 0.78f}},
        {"SlateWall", "Slate", {0.82f, 0.84f, 0.88f}},
        {"RoofRed", "", {0.78f, 0.46f, 0.38f}},
        {"RoofGrey", "", {0.62f, 0.62f, 0.66f}},
        {"RoofBrown", "", {0.64f, 0.5f, 0.4f}},
        {"RoofGreen", "", {0.5f, 0.62f, 0.54f}},
    };
    return m;
}

// The untextured shared materials are the roofs'.
const std::vector<std::string>& RoofBases() {
    static const std::vector<std::string> r = [] {
        std::vector<std::string> roofs;
        for (const SharedMaterial& m : SharedMaterials())
            if (m.texture.empty()) roofs.push_back("Gen_" + m.name);
        // The prefix has to match the file name WriteSharedMaterials gives the material, or the
        // reference points at nothing.
        return roofs;
    }();
    return r;
}

// The resource tree's wall materials, then every textured shared material as the walls wear it.
const std::vector<Surface>& WallSurfaces() {
    static const std::vector<Surface> s = [] {
        std::vector<Surface> walls = {
            {"Plaster", "Plaster", {1, 1, 1}},
            {"Brick", "Brick", {1, 1, 1}},
            {"Stone", "Stone", {1, 1, 1}},
            {"Wood", "Wood", {1, 1, 1}},
            {"StuccoOchre", "Plaster", {0.98f, 0.84f, 0.58f}},
            {"StuccoRose", "Plaster", {0.97f, 0.74f, 0.7f}},
            {"Sandstone", "Stone", {0.96f, 0.86f, 0.68f}},
            {"DarkBrick", "Brick", {0.62f, 0.52f, 0.52f}},
            {"BarnRed", "Wood", {0.78f, 0.3f, 0.26f}},
        };
        // The nine materials above plus the ten textured shared ones make 19 walls. Random::Pick
        // indexes by position, so adding or reordering rows changes what a given seed draws from
        // this list.
        for (const SharedMaterial& m : SharedMaterials())
            if (!m.texture.empty()) walls.push_back({"Gen_" + m.name, m.texture, m.color});
        return walls;
    }();
    return s;
}

// A tower wears the heavier of the wall surfaces, in this order.
const std::vector<Surface>& TowerSurfaces() {
    static const std::vector<Surface> s = [] {
        std::vector<Surface> towers;
        // The outer loop runs over the names, so the result follows their order and not the
        // walls'. A name that matches no wall is dropped without an error, so renaming a wall
        // material means renaming it here.
        for (const char* material : {"Stone", "Brick", "Sandstone", "Plaster", "DarkBrick", "Gen_Cobble",
                                     "Gen_BrickGrey", "StuccoOchre"})
            for (const Surface& wall : WallSurfaces())
                if (wall.material == material) towers.push_back(wall);
        return towers;
    }();
    return s;
}

const std::vector<std::string>& RoofTextures() {
    static const std::vector<std::string> r = {"Shingles", "Tiles",      "Thatch",
                                               "Slate",    "Corrugated", "Planks"};
    return r;
}

}  // namespace houses
