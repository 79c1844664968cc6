// The looks the generated houses choose from: named paint colors, wall and tower materials
// (each with the texture its icon shows), roof textures, and the shared materials made for the
// generated houses. Every entry of one list differs from the others in tint or texture, so two
// choices of one object never look the same once applied.
#pragma once
#include <string>
#include <vector>

#include "tools/houses/house_model.h"

namespace houses {

struct Paint {
    std::string name;
    vec3 color;
};
struct Surface {
    std::string material;  // under Materials/
    std::string texture;   // its main texture (under Textures/), shown as the icon
    vec3 tint;             // its color
};
struct SharedMaterial {
    std::string name;     // Gen_<name>
    std::string texture;  // empty for none
    vec3 color;
};

const std::vector<Paint>& Paints();
const std::vector<Surface>& WallSurfaces();
const std::vector<Surface>& TowerSurfaces();
const std::vector<std::string>& RoofTextures();
const std::vector<SharedMaterial>& SharedMaterials();
// The mean color of a surface texture as the content generator draws it: what a choice of that
// texture (times its tint) comes out as, and so the paint color the choice names.
vec3 TextureMean(const std::string& texture);
// The roof's base materials: a texture choice keeps the tint and changes the pattern.
const std::vector<std::string>& RoofBases();

}  // namespace houses
