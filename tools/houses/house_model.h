// The house generator's model of one house: boxes (a primitive mesh with a pose and a
// material) grouped into customizable objects on facades, static props and upgrade models,
// all in the house's space (x right, y up, the front facing -z). Design builds it from a seed
// and a style; Write turns it into the template, its low-detail twin and its customizations.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace houses {

using glm::vec3;

struct Piece {
    std::string name;
    std::string mesh;  // a built-in primitive: cube, cylinder, sphere, roof, hip, frustum, cone
    vec3 position{0};  // in the owner's space (the object's anchor, the prop's or upgrade's root)
    vec3 euler{0};
    vec3 scale{1};
    std::string material;   // under Materials/
    bool keepInLow = true;  // the low-detail twin drops the small details
};

enum class Kind { Color, Material, Texture };

struct Choice {
    std::string name;  // "Red", "Brick"
    Kind kind = Kind::Color;
    vec3 paint{1};      // the color applied (Color) or shown beside the icon
    std::string asset;  // the material (Material) or texture (Texture) applied
    std::string icon;   // the texture the slot icon shows under iconTint; empty shows the paint color
    vec3 iconTint{1};
    int price = 0, value = 0;
};

struct Object {
    std::string id, name, display;
    int facade = 0;  // index into House::facades
    vec3 anchor{0};
    std::vector<Piece> pieces;  // skinned: what a choice paints
    std::vector<Piece> extras;  // not skinned: glass, knobs, steps
    std::vector<Piece> shell;   // the B pieces the object spawns as (walls only)
    std::vector<Choice> choices;
    bool sweep = false;  // sweeps in when it spawns, as the walls do
    // The view, filled in by PlaceViews.
    vec3 viewPosition{0};
    float viewWidth = 0;
};

struct Facade {
    std::string id, name;
    float yaw = 0;  // of the facade's outward normal about y: 180 front, 90 right, 0 back, -90 left
};

struct Group {  // a static prop or an upgrade model
    std::string id, name;
    vec3 position{0};
    std::vector<Piece> pieces;
};

struct House {
    int index = 0;
    std::string name;   // "House_7"
    std::string style;  // for the record in the template's first object name? no: for tests and logs
    std::vector<Facade> facades;
    std::vector<Object> objects;
    std::vector<Group> props;
    std::vector<Group> upgrades;
};

// A small deterministic random source (the same numbers on every platform and library).
class Random {
  public:
    explicit Random(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) { Next(); }
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() % 10000u) / 9999.f; }
    int Int(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }
    bool Chance(float p) { return Range(0.f, 1.f) < p; }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[Next() % v.size()];
    }

  private:
    uint32_t state;
};

// The corners of a piece's box (a cylinder spans -1 to 1 in y) placed at `origin`.
void Corners(const Piece& piece, vec3 origin, std::vector<vec3>& out);
// Builds house `index` (5 and up) from its seed and its style.
House Design(int index);
// Computes every object's view so that it frames the object's pieces between the top bar and
// the panel on every phone, with the camera above the lawn. False (and `error` set) when no
// width up to a limit does.
bool PlaceViews(House& house, std::string& error);
// Prices and values of house `index`'s choices, set on the model.
void Price(House& house);

// One generated file: its path under the resource root and its text.
struct File {
    std::string path;
    std::string text;
};
void Write(const House& house, std::vector<File>& out);
// The materials the generated houses share (Materials/Gen_*.json).
void WriteSharedMaterials(std::vector<File>& out);

}  // namespace houses
