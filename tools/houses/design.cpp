// Design: one house from its index. The index seeds every draw and picks the style (the roof
// shape goes round gable, hip, flat, mansard, tower cap), so neighbours in the street differ in
// roof, and the seed varies footprint, floors, wing, porch, chimney, windows, props and palette.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/houses/house_model.h"
#include "tools/houses/palette.h"

namespace houses {

namespace {

// Turns an index into one complete house description: objects with paint, surface or texture
// choices, decorative props, upgrades, and the shell for the walls. A single random generator is
// threaded through the code, so the order and number of draws decide the result: an extra draw in
// the middle changes what follows for the same index. Proportions are drawn first, then the
// objects facade by facade, then props and upgrades. The shell comes last because it cuts openings
// around pieces already stored in the house. The front faces -z, y is up and the ground is y = 0.
enum class Roof { Gable, Hip, Flat, Mansard, Tower };
// Indexed by the numeric value of Roof, so both lists must keep the same order and length; Draw
// also takes the index modulo 5 to choose among them.
const char* const kRoofNames[] = {"gable", "hip", "flat", "mansard", "tower"};

// The proportions and yes/no decisions of one house, drawn before a single piece is built. Design
// reads it throughout, and overwrites only doorX once the window slots are known.
struct Shape {
    Roof roof;
    float width, depth, floorHeight;
    int floors;
    int side;  // +1: the side facade is the right (+x) one; -1 the left
    bool wing, porch, chimney, back;
    float roofHeight;
    bool ridgeAlongX;
    // Draw leaves this at 0; Design replaces it with the x of the slot chosen for the door, and
    // the porch, path, back door and balcony are placed from it.
    float doorX;
    int windowsPerFloor;
    float windowWidth, windowHeight, sill;
    bool arched;
    // Drawn for each roof style, which keeps later draws in step, but read only when the roof is a
    // Tower.
    float towerRadius;
};

// The position is the centre of the box, so something standing on the ground needs y equal to half
// its height. The result has no rotation set here.
Piece Box(std::string name, vec3 pos, vec3 scale, std::string material, bool keep = true) {
    Piece p;
    p.name = std::move(name);
    p.mesh = "cube";
    p.position = pos;
    p.scale = scale;
    p.material = std::move(material);
    p.keepInLow = keep;
    return p;
}
// Builds on Box and then swaps the mesh and sets the rotation in degrees. The scale is along the
// mesh's own axes, so for a piece turned 90 degrees about y the x scale runs along the house's z.
Piece Mesh(std::string name, std::string mesh, vec3 pos, vec3 scale, std::string material,
           vec3 euler = vec3(0), bool keep = true) {
    Piece p = Box(std::move(name), pos, scale, std::move(material), keep);
    p.mesh = std::move(mesh);
    p.euler = euler;
    return p;
}

// Distinct picks from a list, the first one at `first` when given.
template <class T>
std::vector<T> Distinct(Random& r, const std::vector<T>& from, int count) {
    std::vector<T> pool = from, out;
    // Each pick uses one draw and leaves the pool, so an entry cannot come up twice unless the
    // list itself repeats it. A list shorter than count gives a shorter result rather than a loop
    // without end, so callers that index the result need a long enough list.
    while (int(out.size()) < count && !pool.empty()) {
        size_t i = r.Next() % pool.size();
        out.push_back(pool[i]);
        pool.erase(pool.begin() + long(i));
    }
    return out;
}

std::vector<Choice> PaintChoices(Random& r) {
    std::vector<Choice> out;
    for (const Paint& p : Distinct(r, Paints(), 4)) {
        Choice c;
        c.name = p.name;
        c.kind = Kind::Color;
        c.paint = p.color;
        out.push_back(c);
    }
    return out;
}
// Four different surfaces as material choices. Design takes the first one as the plain material of
// the walls or the tower body, so the order of the picks matters and the list must not be empty.
std::vector<Choice> SurfaceChoices(Random& r, const std::vector<Surface>& from) {
    std::vector<Choice> out;
    for (const Surface& s : Distinct(r, from, 4)) {
        Choice c;
        // rfind with position 0 tests only for a prefix: \"Gen_Oak\" is shown as \"Oak\", while a
        // name without the prefix is kept whole. The asset path below keeps the full name.
        c.name = s.material.rfind("Gen_", 0) == 0 ? s.material.substr(4) : s.material;
        c.kind = Kind::Material;
        c.asset = "Materials/" + s.material;
        c.icon = s.texture;
        c.iconTint = s.tint;
        // A single colour standing for the surface: the texture's average multiplied by its tint,
        // channel by channel.
        c.paint = TextureMean(s.texture) * s.tint;
        out.push_back(c);
    }
    return out;
}
std::vector<Choice> TextureChoices(Random& r) {
    std::vector<Choice> out;
    for (const std::string& t : Distinct(r, RoofTextures(), 4)) {
        Choice c;
        c.name = t;
        c.kind = Kind::Texture;
        c.asset = "Textures/" + t;
        // A texture is applied under a white tint.
        c.icon = t;
        c.iconTint = vec3(1);
        c.paint = TextureMean(t);
        out.push_back(c);
    }
    return out;
}

// Draws the proportions in a fixed order. The number of draws depends on the style: a tower skips
// the one for floors, and a flat roof skips those for chimney and roof height.
Shape Draw(int index, Random& r) {
    Shape s;
    // Index 7 gives 7 % 5 = 2, a flat roof. The index must not be negative, as the remainder would
    // then fall outside the enum and the name table.
    s.roof = Roof(index % 5);
    // At most two floors (a tower rises a little higher): the street frames every house.
    s.floors = s.roof == Roof::Tower ? 2 : r.Int(1, 2);
    s.floorHeight = r.Range(2.3f, 2.6f);
    s.width = r.Range(3.6f, 5.2f);
    s.depth = r.Range(2.8f, 3.8f);
    s.side = r.Chance(0.5f) ? 1 : -1;
    s.wing = r.Chance(0.4f);
    s.porch = r.Chance(0.5f);
    s.back = r.Chance(0.55f);
    // The && stops before the draw on a flat roof, so swapping the operands would shift the later
    // draws of flat houses.
    s.chimney = s.roof != Roof::Flat && r.Chance(0.7f);
    s.roofHeight = s.roof == Roof::Flat ? 0.45f : r.Range(1.1f, 1.9f);
    s.ridgeAlongX = r.Chance(0.5f);
    // Three windows need the wider front: at width 4.4 the usable 3.6 gives slots 1.2 apart, more
    // than the widest window of 0.95.
    s.windowsPerFloor = s.width > 4.3f ? 3 : 2;
    s.windowWidth = r.Range(0.7f, 0.95f);
    s.windowHeight = r.Range(0.8f, 1.2f);
    s.sill = r.Range(0.8f, 0.95f);
    s.arched = r.Chance(0.35f);
    s.towerRadius = r.Range(0.75f, 0.95f);
    s.doorX = 0;
    return s;
}

// The x of each window slot on the front, clear of a tower at the side's front corner.
std::vector<float> Slots(const Shape& s) {
    float lo = -s.width / 2 + 0.4f, hi = s.width / 2 - 0.4f;
    // The conditional picks which end to move. With side +1 hi drops by the radius plus 0.1, and
    // with side -1 lo rises by as much. For width 4.4, side +1 and radius 0.8, lo is -1.8 and hi
    // is 0.9, so three slots fall at -1.35, -0.45 and 0.45.
    if (s.roof == Roof::Tower) (s.side > 0 ? hi : lo) -= s.side * s.towerRadius + s.side * 0.1f;
    std::vector<float> x;
    const int n = s.windowsPerFloor;
    for (int i = 0; i < n; ++i) x.push_back(lo + (hi - lo) * (float(i) + 0.5f) / float(n));
    return x;
}

struct Opening {
    float u0, u1, v0, v1;  // along the face and up
};

// A slab 0.012 thick in the plane, from -half to half along the face and 0 to height, as
// strips around its openings.
void Slab(std::vector<Piece>& out, const std::string& name, bool alongX, float plane, float half,
          float height, const std::vector<Opening>& open, const std::string& material) {
    const float t = 0.012f;
    // The face is cut at each opening's two edges, giving vertical strips. With half 2, height 2.5
    // and one opening from -0.5 to 0.5 up to 1.9, the cuts are -2, -0.5, 0.5 and 2: two
    // full-height strips, and a middle one from 1.9 to 2.5.
    std::vector<float> cuts{-half, half};
    for (const Opening& o : open) {
        // Clamping keeps strips within the face. An opening wholly past an end collapses to two
        // equal cuts there, which the width test below drops.
        cuts.push_back(std::clamp(o.u0, -half, half));
        cuts.push_back(std::clamp(o.u1, -half, half));
    }
    std::sort(cuts.begin(), cuts.end());
    int n = 0;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const float a = cuts[i], b = cuts[i + 1];
        if (b - a < 1e-3f) continue;
        // No opening edge lies inside a strip, since each edge is itself a cut, so testing the
        // middle tells whether an opening covers the whole strip.
        const float mid = (a + b) / 2;
        std::vector<std::pair<float, float>> holes;
        for (const Opening& o : open)
            if (o.u0 < mid && mid < o.u1) holes.push_back({std::max(0.f, o.v0), std::min(height, o.v1)});
        // The upward sweep below relies on the holes being ordered by their lower edge.
        std::sort(holes.begin(), holes.end());
        float v = 0;
        auto emit = [&](float v0, float v1) {
            if (v1 - v0 < 1e-3f) return;
            // The counter runs across the strips and advances only when a box is made, so names
            // within one slab are unique and without gaps.
            const std::string id = name + std::to_string(n++);
            out.push_back(alongX ? Box(id, {mid, (v0 + v1) / 2, plane}, {b - a, v1 - v0, t}, material)
                                 : Box(id, {plane, (v0 + v1) / 2, mid}, {t, v1 - v0, b - a}, material));
        };
        // v is the top of what is already covered. Taking the maximum handles overlapping and
        // nested holes: after 0 to 1.9, a hole from 1.2 to 2.2 emits nothing below it and only
        // moves v to 2.2.
        for (const auto& [h0, h1] : holes) {
            if (h0 > v) emit(v, h0);
            v = std::max(v, h1);
        }
        emit(v, height);
    }
}

}  // namespace

House Design(int index) {
    // The unsigned arithmetic wraps instead of overflowing. Index 3 seeds with 3 * 7919 + 17 =
    // 23774, so the same index repeats the same draws.
    Random r(uint32_t(index) * 7919u + 17u);
    Shape s = Draw(index, r);
    House h;
    h.index = index;
    h.name = "House_" + std::to_string(index);
    h.style = kRoofNames[int(s.roof)];
    const float W = s.width, D = s.depth, fh = s.floorHeight, H = fh * float(s.floors);
    const float front = -D / 2;
    const int side = s.side;
    const std::vector<float> slots = Slots(s);
    const int doorSlot = int(r.Next() % slots.size());
    s.doorX = slots[size_t(doorSlot)];
    const std::string roofBase = r.Pick(RoofBases());

    // Objects refer to facades by position in this list: 1 is the side and 2 the back. The back
    // entry is optional, and the objects that use 2 are built under the same flag.
    h.facades.push_back({"front", "Front", 180});
    h.facades.push_back({"side", side > 0 ? "RightSide" : "LeftSide", side > 0 ? 90.f : -90.f});
    if (s.back) h.facades.push_back({"back", "Back", 0});

    // ---- walls: the body, a one-floor wing away from the side facade, and the shell it spawns as
    Object walls;
    walls.choices = SurfaceChoices(r, WallSurfaces());
    // The house starts in its plain look, which every priced choice changes.
    const std::string wallPlain = walls.choices[0].asset.substr(std::string("Materials/").size());
    walls.id = "walls";
    walls.name = walls.display = "Walls";
    walls.sweep = true;
    walls.pieces.push_back(Box("Body", {0, H / 2, 0}, {W, H, D}, wallPlain));
    // wingZ makes the wing flush with the back wall: for D = 3 and wingD = 2.4 its centre is 0.3
    // and it spans -0.9 to 1.5. Both sizes are drawn even without a wing, so the later draws do
    // not depend on it.
    const float wingW = r.Range(1.5f, 2.2f), wingD = D * r.Range(0.7f, 0.95f), wingZ = (D - wingD) / 2;
    const float wingX = -side * (W / 2 + wingW / 2);
    if (s.wing) walls.pieces.push_back(Box("Wing", {wingX, fh / 2, wingZ}, {wingW, fh, wingD}, wallPlain));

    // ---- the roof (and the tower's cap, and the wing's roof), anchored on the walls' top
    Object roof;
    roof.id = "roof";
    roof.name = roof.display = "Roof";
    roof.facade = 1;
    // Roof pieces are placed relative to the walls' top, so a y of 0 in them is H above the
    // ground.
    roof.anchor = {0, H, 0};
    const float Rh = s.roofHeight;
    Piece mainRoof;
    // The roof mesh has its ridge along its own z. For a ridge along x it is turned by 90 degrees,
    // and width and depth trade places in the scale. A hip is turned when the house is wider than
    // deep. The main roof must stay the first piece, as the shell copies it.
    switch (s.roof) {
        case Roof::Gable:
            mainRoof =
                s.ridgeAlongX
                    ? Mesh("Roof", "roof", {0, Rh / 2, 0}, {D + 0.5f, Rh, W + 0.4f}, roofBase, {0, 90, 0})
                    : Mesh("Roof", "roof", {0, Rh / 2, 0}, {W + 0.5f, Rh, D + 0.4f}, roofBase);
            break;
        case Roof::Hip:
        case Roof::Tower:
            mainRoof =
                W > D ? Mesh("Roof", "hip", {0, Rh / 2, 0}, {D + 0.5f, Rh, W + 0.5f}, roofBase, {0, 90, 0})
                      : Mesh("Roof", "hip", {0, Rh / 2, 0}, {W + 0.5f, Rh, D + 0.5f}, roofBase);
            break;
        case Roof::Flat:
            mainRoof = Box("Roof", {0, 0.1f, 0}, {W + 0.3f, 0.2f, D + 0.3f}, roofBase);
            break;
        case Roof::Mansard:
            mainRoof = Mesh("Roof", "frustum", {0, Rh / 2, 0}, {W + 0.4f, Rh, D + 0.4f}, roofBase);
            break;
    }
    roof.pieces.push_back(mainRoof);
    if (s.roof == Roof::Flat)
        for (int k = 0; k < 4; ++k) {
            const bool alongX = k < 2;
            const float sign = k % 2 ? 1.f : -1.f;
            // The slab below fills 0 to 0.2 above the walls, and the parapets, 0.3 high and
            // centred at 0.35, stand on it. The first two run along the front and back, the other
            // two along the sides.
            roof.pieces.push_back(alongX
                                      ? Box("Parapet" + std::to_string(k), {0, 0.35f, sign * (D / 2 + 0.1f)},
                                            {W + 0.3f, 0.3f, 0.1f}, roofBase)
                                      : Box("Parapet" + std::to_string(k), {sign * (W / 2 + 0.1f), 0.35f, 0},
                                            {0.1f, 0.3f, D + 0.3f}, roofBase));
        }
    if (s.roof == Roof::Mansard)
        roof.pieces.push_back(
            Box("Cap", {0, Rh + 0.06f, 0}, {0.62f * (W + 0.4f), 0.12f, 0.62f * (D + 0.4f)}, roofBase));
    // The wing is one floor high but the roof's anchor is at H, so the height is corrected by fh -
    // H. With two floors of 2.5 the offset is -2.05, which puts the 0.9 high roof from 2.5 to 3.4
    // above the ground.
    if (s.wing)
        roof.pieces.push_back(Mesh("WingRoof", "roof", {wingX, fh - H + 0.45f, wingZ},
                                   {wingD + 0.3f, 0.9f, wingW + 0.3f}, roofBase, {0, 90, 0}));
    roof.choices = TextureChoices(r);

    // ---- front door, windows, porch
    Object door;
    door.id = "door";
    door.name = "FrontDoor";
    door.display = "Front Door";
    door.anchor = {s.doorX, 0, front};
    door.pieces.push_back(Box("Panel", {0, 0.95f, -0.04f}, {0.9f, 1.9f, 0.08f}, "Paint"));
    door.extras.push_back(Mesh("Knob", "sphere", {0.3f, 0.95f, -0.1f}, vec3(0.1f), "Brass", vec3(0), false));
    door.extras.push_back(Box("Step", {0, 0.05f, -0.25f}, {1.3f, 0.1f, 0.5f}, "PathStone"));
    door.choices = PaintChoices(r);

    Object windows;
    windows.id = "windows";
    windows.name = windows.display = "Windows";
    windows.anchor = {0, 0, front};
    const float ww = s.windowWidth, wh = s.windowHeight;
    int n = 0;
    for (int f = 0; f < s.floors; ++f)
        for (size_t i = 0; i < slots.size(); ++i) {
            // Only the ground floor gives up the door's slot; the floor above has a window there.
            // Three slots on two floors make five windows, numbered 0 to 4 because n advances
            // after this test.
            if (f == 0 && int(i) == doorSlot) continue;
            const float x = slots[i], y = fh * float(f) + s.sill + wh / 2;
            const std::string k = std::to_string(n++);
            windows.pieces.push_back(
                Box("Frame" + k, {x, y, -0.03f}, {ww + 0.12f, wh + 0.12f, 0.06f}, "Paint"));
            windows.pieces.push_back(
                Box("Sill" + k, {x, y - wh / 2 - 0.1f, -0.08f}, {ww + 0.28f, 0.08f, 0.16f}, "Paint"));
            // The cylinder is laid on its side to face the front and centred on the window's top
            // edge, so its upper half forms the arch. Its diameter matches the frame's width.
            if (s.arched)
                windows.pieces.push_back(Mesh("Arch" + k, "cylinder", {x, y + wh / 2, -0.03f},
                                              {ww + 0.12f, 0.03f, ww + 0.12f}, "Paint", {90, 0, 0}));
            // The depths are staggered so that surfaces do not coincide: the frame ends at 0.06 in
            // front of the wall, the pane at 0.075 and the bar at 0.083.
            windows.extras.push_back(
                Box("Pane" + k, {x, y, -0.065f}, {ww - 0.1f, wh - 0.1f, 0.02f}, "Glass"));
            windows.extras.push_back(
                Box("Bar" + k, {x, y, -0.078f}, {0.05f, wh - 0.1f, 0.01f}, "Trim", false));
        }
    windows.choices = PaintChoices(r);

    // The house stores copies, so later changes must go through h.objects and not the local
    // variables. The walls must be first, because the shell code takes the front object.
    h.objects.push_back(walls);
    h.objects.push_back(door);
    h.objects.push_back(windows);
    if (s.porch) {
        Object porch;
        porch.id = "porch";
        porch.name = porch.display = "Porch";
        porch.anchor = {s.doorX, 0, front};
        // The cylinder mesh is two units tall, so this is half the column height: centred at 1.1
        // with y scale 1.1, a column reaches 2.2, where the underside of the canopy begins.
        const float ch = 1.1f;
        porch.pieces.push_back(
            Mesh("ColumnLeft", "cylinder", {-0.8f, ch, -0.95f}, {0.18f, ch, 0.18f}, "Trim"));
        porch.pieces.push_back(
            Mesh("ColumnRight", "cylinder", {0.8f, ch, -0.95f}, {0.18f, ch, 0.18f}, "Trim"));
        porch.pieces.push_back(
            Mesh("Canopy", "roof", {0, 2 * ch + 0.2f, -0.55f}, {2.0f, 0.4f, 1.2f}, "Trim", {0, 90, 0}));
        porch.extras.push_back(Box("Deck", {0, 0.06f, -0.6f}, {2.0f, 0.12f, 1.2f}, "PathStone"));
        porch.choices = PaintChoices(r);
        h.objects.push_back(porch);
    }

    // ---- the side: roof, shutters, the tower
    h.objects.push_back(roof);
    Object shutters;
    shutters.id = "shutters";
    shutters.name = shutters.display = "Shutters";
    shutters.facade = 1;
    shutters.anchor = {side * W / 2, 0, 0};
    // A tower takes the front part of the side, leaving one window towards the back. Otherwise a
    // side deeper than 3.3 has two windows and a shallower one has a single window in the middle.
    const std::vector<float> sideZ = s.roof == Roof::Tower ? std::vector<float>{D / 4}
                                     : D > 3.3f            ? std::vector<float>{-D / 4, D / 4}
                                                           : std::vector<float>{0.f};
    n = 0;
    for (int f = 0; f < s.floors; ++f)
        for (float z : sideZ) {
            const float y = fh * float(f) + s.sill + wh / 2;
            const std::string k = std::to_string(n++);
            // One shutter on each side of the window. For a window 0.8 wide the shutter's centre
            // is 0.64 away and it spans 0.43 to 0.85, just clear of the frame's edge at 0.41.
            for (float e : {-1.f, 1.f})
                shutters.pieces.push_back(Box(std::string(e < 0 ? "Front" : "Back") + k,
                                              {side * 0.05f, y, z + e * (ww / 2 + 0.24f)}, {0.06f, wh, 0.42f},
                                              "Paint"));
            shutters.extras.push_back(
                Box("Frame" + k, {side * 0.03f, y, z}, {0.06f, wh, ww + 0.02f}, "Trim"));
            shutters.extras.push_back(
                Box("Pane" + k, {side * 0.065f, y, z}, {0.02f, wh - 0.2f, ww - 0.2f}, "Glass"));
        }
    shutters.choices = PaintChoices(r);
    h.objects.push_back(shutters);
    if (s.roof == Roof::Tower) {
        Object tower;
        tower.id = "tower";
        tower.name = tower.display = "Tower";
        tower.facade = 1;
        const float rt = s.towerRadius, Ht = H + fh * 0.6f;
        tower.anchor = {side * W / 2, 0, front + 0.25f};
        tower.choices = SurfaceChoices(r, TowerSurfaces());
        tower.pieces.push_back(Mesh("Body", "cylinder", {0, Ht / 2, 0}, {2 * rt, Ht / 2, 2 * rt},
                                    tower.choices[0].asset.substr(std::string("Materials/").size())));
        // 0.7 of the radius along both axes lies close to the cylinder's surface on the outer
        // front diagonal, so about half of each box shows.
        for (int f = 0; f < s.floors; ++f)
            tower.extras.push_back(Box("Slit" + std::to_string(f),
                                       {side * rt * 0.7f, fh * float(f) + 1.3f, -rt * 0.7f},
                                       {0.3f, 0.7f, 0.3f}, "Glass"));
        const float capH = r.Range(1.4f, 2.2f);
        // The roof is already stored, so the cap is added to that copy, and it takes the roof's
        // material. Its position is converted to the roof's anchor: with H = 5, Ht = 6.5 and capH
        // = 1.6 the y is 7.3 - 5 = 2.3. It has to remain the roof's last piece, since the
        // weathervane reads it from there.
        for (Object& o : h.objects)
            if (o.id == "roof")
                o.pieces.push_back(Mesh("TowerCap", "cone",
                                        tower.anchor - o.anchor + vec3(0, Ht + capH / 2, 0),
                                        {2 * rt + 0.3f, capH, 2 * rt + 0.3f}, roofBase));
        h.objects.push_back(tower);
    }

    // ---- the back: door, fence, balcony
    if (s.back) {
        Object back;
        back.id = "backdoor";
        back.name = "BackDoor";
        back.display = "Back Door";
        back.facade = 2;
        const float bx = -s.doorX * 0.5f;
        back.anchor = {bx, 0, D / 2};
        back.pieces.push_back(Box("Panel", {0, 0.95f, 0.04f}, {0.9f, 1.9f, 0.08f}, "Paint"));
        back.extras.push_back(Box("Step", {0, 0.05f, 0.25f}, {1.3f, 0.1f, 0.5f}, "PathStone"));
        back.choices = PaintChoices(r);
        h.objects.push_back(back);

        Object fence;
        fence.id = "fence";
        fence.name = fence.display = "Fence";
        fence.facade = 2;
        fence.anchor = {0, 0, D / 2 + 2.2f};
        // For W = 4 the run is 5 long and 5 / 0.4 truncates to 12, giving 13 places from -2.5 to
        // 2.3. Places within 0.5 of the back door's x are left out, and the names keep their gaps.
        const int pickets = int((W + 1.0f) / 0.4f);
        for (int i = 0; i <= pickets; ++i) {
            const float x = -(W + 1.0f) / 2 + 0.4f * float(i);
            if (std::fabs(x - bx) < 0.5f) continue;  // the gate's gap
            fence.pieces.push_back(
                Box("Picket" + std::to_string(i), {x, 0.35f, 0}, {0.1f, 0.7f, 0.06f}, "Fence"));
        }
        fence.pieces.push_back(Box("Rail", {0, 0.45f, -0.04f}, {W + 1.1f, 0.07f, 0.04f}, "Fence"));
        fence.choices = PaintChoices(r);
        h.objects.push_back(fence);

        // By now there are seven objects, plus one for a porch and one for a tower. A house with
        // both already has nine and gets no balcony, so nine is the upper limit.
        if (s.floors >= 2 && h.objects.size() < 9) {
            Object balcony;
            balcony.id = "balcony";
            balcony.name = balcony.display = "Balcony";
            balcony.facade = 2;
            balcony.anchor = {s.doorX * 0.5f, fh, D / 2};
            balcony.pieces.push_back(Box("Floor", {0, 0.06f, 0.45f}, {1.8f, 0.12f, 0.9f}, "Paint"));
            balcony.pieces.push_back(Box("Rail", {0, 0.9f, 0.88f}, {1.8f, 0.08f, 0.06f}, "Paint"));
            for (int i = 0; i < 5; ++i)
                balcony.pieces.push_back(Box("Post" + std::to_string(i),
                                             {-0.85f + 0.425f * float(i), 0.5f, 0.88f}, {0.06f, 0.8f, 0.06f},
                                             "Paint"));
            balcony.extras.push_back(Box("Window", {0, 1.0f, 0.03f}, {0.9f, 1.5f, 0.04f}, "Glass"));
            balcony.choices = PaintChoices(r);
            h.objects.push_back(balcony);
        }
    }

    // ---- props: trees away from the side facade, bushes, the path, a chimney
    const float farX = -side * (W / 2 + (s.wing ? wingW : 0.f) + 1.4f);
    Group tree{"tree", "Tree", {farX, 0, D / 2 - 0.2f}, {}};
    const float crown = r.Range(1.2f, 1.7f);
    tree.pieces.push_back(Mesh("Trunk", "cylinder", {0, 0.6f, 0}, {0.3f, 0.6f, 0.3f}, "Trunk"));
    // The trunk ends at 1.2, and the crown's centre is half its diameter above that, so they touch
    // whatever size was drawn.
    tree.pieces.push_back(Mesh("Crown", "sphere", {0, 1.2f + crown / 2, 0}, vec3(crown), "Foliage"));
    if (r.Chance(0.5f))
        tree.pieces.push_back(Mesh("CrownTop", "sphere", {0.2f, 1.3f + crown, 0.1f}, vec3(crown * 0.6f),
                                   "Foliage", vec3(0), false));
    h.props.push_back(tree);
    Group bushes{"bushes", "Bushes", {0, 0, 0}, {}};
    for (float e : {-1.f, 1.f})
        bushes.pieces.push_back(Mesh(e < 0 ? "BushLeft" : "BushRight", "sphere",
                                     {e * (W / 2 + 0.55f), 0.3f, front - 0.5f}, {0.8f, 0.6f, 0.8f},
                                     "Foliage"));
    h.props.push_back(bushes);
    // The stones start at 1.6 in front of the wall with a porch, past its 1.2 deep deck, and at
    // 0.9 without one, past the door step. They alternate slightly left and right.
    Group path{"path", "Path", {s.doorX, 0, front}, {}};
    for (int i = 0; i < 3; ++i)
        path.pieces.push_back(
            Mesh("Stone" + std::to_string(i), "cylinder",
                 {i % 2 ? -0.08f : 0.08f, 0.02f, -(s.porch ? 1.6f : 0.9f) - 0.5f * float(i)},
                 {0.6f, 0.02f, 0.42f}, "PathStone"));
    h.props.push_back(path);
    if (s.chimney) {
        Group chimney{"chimney", "Chimney", {-side * W / 4, 0, D / 5}, {}};
        // The stack starts at the walls' top, inside the roof, and rises 0.5 above the roof's full
        // height, so it shows wherever it passes through the slope.
        const float top = H + Rh + 0.5f;
        chimney.pieces.push_back(
            Box("Stack", {0, (H + top) / 2, 0}, {0.45f, top - H, 0.45f}, r.Chance(0.5f) ? "Brick" : "Stone"));
        chimney.pieces.push_back(Box("Cap", {0, top + 0.04f, 0}, {0.56f, 0.08f, 0.56f}, "Trim", false));
        h.props.push_back(chimney);
    }

    // ---- upgrades: one on the roof, two on the lot
    Group u1{"upgrade1", "SolarPanel", {0, 0, 0}, {}};
    if (s.roof == Roof::Flat || s.roof == Roof::Mansard) {
        // These heights repeat the top of the flat slab (0.2) and of the mansard's cap (Rh + 0.12)
        // built above; a change there has to be made here too.
        const float top = s.roof == Roof::Flat ? H + 0.2f : H + Rh + 0.12f;
        u1.position = {0, top, 0};
        u1.pieces.push_back(Box("Panel", {0, 0.25f, 0}, {1.2f, 0.05f, 0.8f}, "Solar"));
        u1.pieces[0].euler = {-20, 0, 0};
        u1.pieces.push_back(Box("Stand", {0, 0.12f, 0.1f}, {0.1f, 0.24f, 0.1f}, "Metal"));
    } else if (s.roof == Roof::Tower) {
        u1.name = "Weathervane";
        u1.position = {side * W / 2, H + fh * 0.6f, front + 0.25f};
        // The vane stands on the tip of the cap, the last piece of the stored roof. With an anchor
        // at 5, a cap centre of 2.3 and a height of 1.6, the tip is at 5 + 2.3 + 0.8 = 8.1.
        for (const Object& o : h.objects)
            if (o.id == "roof")
                u1.position.y = o.anchor.y + o.pieces.back().position.y + o.pieces.back().scale.y / 2;
        u1.pieces.push_back(Mesh("Rod", "cylinder", {0, 0.4f, 0}, {0.05f, 0.4f, 0.05f}, "Brass"));
        u1.pieces.push_back(Box("Arrow", {0, 0.7f, 0}, {0.6f, 0.06f, 0.06f}, "Brass"));
    } else {
        // On the slope that faces the side facade: a gable with its ridge along z or a hip.
        const bool slopeX = !(s.roof == Roof::Gable && s.ridgeAlongX) && !(s.roof == Roof::Hip && W > D);
        const float half = slopeX ? (W + 0.5f) / 2 : (D + 0.5f) / 2;
        // The slope's angle from its rise and run, in degrees. For W = 4 and Rh = 1.5 the run is
        // 2.25 and the angle about 33.7. Half the run and half the rise then put the panel at the
        // middle of the slope, lifted by 0.04.
        const float angle = std::atan(Rh / half) * 57.29578f;
        if (slopeX) {
            u1.position = {side * half / 2, H + Rh / 2 + 0.04f, 0};
            u1.pieces.push_back(Box("Panel", {0, 0, 0}, {0.9f, 0.05f, 1.4f}, "Solar"));
            u1.pieces[0].euler = {0, 0, -side * angle};
        } else {
            u1.position = {0, H + Rh / 2 + 0.04f, half / 2};
            u1.pieces.push_back(Box("Panel", {0, 0, 0}, {1.4f, 0.05f, 0.9f}, "Solar"));
            u1.pieces[0].euler = {angle, 0, 0};
        }
    }
    h.upgrades.push_back(u1);
    struct LotPiece {
        const char* name;
        std::vector<Piece> pieces;
    };
    const std::vector<LotPiece> lotPieces = {
        {"Flag",
         {Mesh("Pole", "cylinder", {0, 1.6f, 0}, {0.08f, 1.6f, 0.08f}, "Trim"),
          Box("Cloth", {0.35f, 2.9f, 0}, {0.6f, 0.4f, 0.03f}, "Flowers")}},
        {"Fountain",
         {Mesh("Basin", "cylinder", {0, 0.2f, 0}, {1.0f, 0.2f, 1.0f}, "PathStone"),
          Mesh("Jet", "cylinder", {0, 0.6f, 0}, {0.12f, 0.4f, 0.12f}, "Water")}},
        {"Bench",
         {Box("Seat", {0, 0.45f, 0}, {1.2f, 0.08f, 0.4f}, "Trunk"),
          Box("Back", {0, 0.75f, 0.18f}, {1.2f, 0.5f, 0.06f}, "Trunk"),
          Box("Legs", {0, 0.2f, 0}, {1.0f, 0.4f, 0.3f}, "Metal")}},
        {"LampPost",
         {Mesh("Post", "cylinder", {0, 1.1f, 0}, {0.1f, 1.1f, 0.1f}, "Metal"),
          Mesh("Lamp", "sphere", {0, 2.35f, 0}, vec3(0.35f), "Sign")}},
        {"Parasol",
         {Mesh("Pole", "cylinder", {0, 0.8f, 0}, {0.05f, 0.8f, 0.05f}, "Trim"),
          Mesh("Shade", "cone", {0, 1.75f, 0}, {1.5f, 0.4f, 1.5f}, "Flowers")}},
        {"Doghouse",
         {Box("Kennel", {0, 0.35f, 0}, {0.8f, 0.7f, 0.9f}, "Trunk"),
          Mesh("Top", "roof", {0, 0.9f, 0}, {0.95f, 0.4f, 1.0f}, "BarnRed")}},
        {"Planters",
         {Box("BoxA", {-0.4f, 0.15f, 0}, {0.5f, 0.3f, 0.5f}, "Trunk"),
          Mesh("BloomA", "sphere", {-0.4f, 0.45f, 0}, {0.5f, 0.4f, 0.5f}, "Flowers"),
          Box("BoxB", {0.4f, 0.15f, 0}, {0.5f, 0.3f, 0.5f}, "Trunk"),
          Mesh("BloomB", "sphere", {0.4f, 0.45f, 0}, {0.5f, 0.4f, 0.5f}, "Foliage")}},
        {"Pond",
         {Mesh("Water", "cylinder", {0, 0.03f, 0}, {1.6f, 0.03f, 1.1f}, "Water"),
          Mesh("Rim", "cylinder", {0, 0.02f, 0}, {1.8f, 0.02f, 1.3f}, "PathStone")}},
    };
    // Picking without repeats gives two different lot pieces, which become upgrade2 and upgrade3.
    // The loop below reads both, so the list must hold at least two entries.
    const std::vector<LotPiece> picks = Distinct(r, lotPieces, 2);
    const vec3 spots[2] = {{side * (W / 2 + 1.9f), 0, front - 1.4f},
                           {-side * (W / 2 + 1.6f), 0, front - 1.6f}};
    for (int i = 0; i < 2; ++i)
        h.upgrades.push_back(
            {"upgrade" + std::to_string(i + 2), picks[size_t(i)].name, spots[i], picks[size_t(i)].pieces});

    // ---- the shell the walls spawn as: thin slabs just outside the body's faces, open wherever
    // another object's piece sits on a face, the wing, and a low roof under the real one
    Object& w = h.objects.front();
    const std::string plain = w.pieces.front().material;
    struct Face {
        const char* name;
        bool alongX;  // the face runs along x (front and back) or along z (the sides)
        float plane, sign;
        float half;  // half its length
    };
    const Face faces[] = {{"Front", true, -D / 2, -1, W / 2},
                          {"Back", true, D / 2, 1, W / 2},
                          {"Left", false, -W / 2, -1, D / 2},
                          {"Right", false, W / 2, 1, D / 2}};
    for (const Face& f : faces) {
        std::vector<Opening> open;
        for (const Object& o : h.objects) {
            // The walls are recognised by address, which works because the loop goes over
            // references; their own body must not cut openings in the shell.
            if (&o == &w) continue;
            for (const std::vector<Piece>* list : {&o.pieces, &o.extras})
                for (const Piece& p : *list) {
                    std::vector<vec3> c;
                    Corners(p, o.anchor, c);
                    // Taking the bounds over the corners measures a rotated piece as it stands in
                    // the house, not by its unrotated scale.
                    vec3 lo(1e9f), hi(-1e9f);
                    for (const vec3& v : c) lo = glm::min(lo, v), hi = glm::max(hi, v);
                    const vec3 mid = (lo + hi) * 0.5f;
                    // Distance of the piece's middle outside the face, negative when inside. The
                    // front door's panel gives -1 * (-0.04) = 0.04 and counts, while a porch
                    // column at 0.95 is too far out to touch the wall.
                    const float out = f.sign * ((f.alongX ? mid.z : mid.x) - f.plane);
                    const float along = f.alongX ? mid.x : mid.z;
                    if (out < -0.05f || out > 0.4f || std::fabs(along) > f.half + 0.05f || mid.y > H)
                        continue;
                    // A margin of 0.08 is left around the piece. A door panel 0.9 wide and 1.9
                    // high at x = 0 opens -0.53 to 0.53 up to 1.98; Slab clips the part below the
                    // ground.
                    open.push_back({(f.alongX ? lo.x : lo.z) - 0.08f, (f.alongX ? hi.x : hi.z) + 0.08f,
                                    lo.y - 0.08f, hi.y + 0.08f});
                }
        }
        // With its 0.012 thickness centred 0.007 out, the slab lies from 0.001 to 0.013 outside
        // the body and does not share a plane with it. Lengthening each half by 0.013 closes the
        // corners against the neighbouring slabs.
        Slab(w.shell, f.name, f.alongX, f.plane + f.sign * 0.007f, f.half + 0.013f, H, open, plain);
    }
    for (const Piece& p : w.pieces)
        if (p.name == "Wing")
            w.shell.push_back(Box("Wing", p.position, p.scale + vec3(0.026f, 0.013f, 0.026f), plain));
    for (const Object& o : h.objects)
        if (o.id == "roof") {
            // Lower than the real roof, so it never holds a roof piece's middle.
            Piece p = o.pieces.front();
            // The shell is in house coordinates, so the roof's anchor is added. For Rh = 1.5 the
            // copy is 0.6 high with its middle 0.3 above the walls, against 0.75 for a real
            // pitched roof.
            p.position = o.anchor + vec3(0, s.roof == Roof::Flat ? 0.04f : 0.2f * Rh, 0);
            p.scale.y = s.roof == Roof::Flat ? 0.08f : 0.4f * Rh;
            // And inside the walls' footprint: as it sweeps up it must not pass over what sits
            // on the walls' faces (every roof overhangs by less than this).
            p.scale.x -= 0.52f;
            // Both axes shrink equally, so this also holds for a roof turned by 90 degrees. A
            // gable over W = 4 goes from 4.5 to 3.98.
            p.scale.z -= 0.52f;
            p.material = plain;
            w.shell.push_back(p);
        }
    return h;
}

}  // namespace houses
