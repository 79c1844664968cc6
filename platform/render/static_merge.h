// Static merging: the plain mesh pieces under a root (objects that hold a transform and a mesh
// renderer and nothing else) become one renderer (on a new child of the root, or on the root),
// one sub-mesh per distinct material, and the pieces are removed at once. For things that no longer change: a
// house standing in the street is some seventy objects, merged it is a handful, and a street of a
// thousand stays in memory (and draws with shared meshes and materials, so it instances well).
//
// Merged geometry is shared between roots that have the same `geometryKey`, the same pieces in the
// same places and the same material grouping; merged materials are shared between all roots whose
// materials hold the same values. The merged renderer's materials are therefore shared assets:
// asking it for materials() gives it copies of its own, as for any renderer.
//
// Left as they are: the root itself (unless it takes the merged renderer), everything below a `keep` object
// (parts that move, scale or switch on and off later), pieces that are off, disabled, draw nothing or another
// layer than the root, and renderers whose object carries anything else or has children.
#pragma once
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

struct StaticMergeResult {
    GameObject* merged = nullptr;  // the object drawing the merged pieces; none when nothing was merged
    int piecesMerged = 0;
    int objectsRemoved = 0;  // the pieces and the groups left empty by them
};

// Must not run from inside the hooks of an object below `root` (its pieces are destroyed at once).
// Where the merged renderer goes: on a new child of the root, or (Root) on the root itself unless
// it draws something of its own; a single piece is then worth merging too (one object fewer).
enum class MergeInto { Child, Root };

StaticMergeResult MergeStaticPieces(GameObject& root, const std::vector<const GameObject*>& keep,
                                    std::string_view geometryKey, MergeInto into = MergeInto::Child);

}  // namespace engine
