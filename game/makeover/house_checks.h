// HouseChecks: what `validate` checks on every house template the level manager plays, beyond
// loading: each customizable object is framed (it has a view, and on every phone from 9:16 to
// 9:21 that view's camera stands above the lawn and shows the object's pieces between the top
// bar's buttons and the choice panel, inside the screen, not wholly hidden by the ground or
// another piece), the house and its low-detail twin with every upgrade on stay inside the
// city lot's box, and every upgrade model stands on the roof or the lot, not inside the walls.
// Reads the templates only (through the loader's cache); one line per problem, each naming the
// file and the object.
#pragma once
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ResourceLoader;
}  // namespace engine

namespace HouseChecks {

// The checks of one template tree (a house root as loaded, at the origin); each line starts
// with filePrefix ("Houses/House_3.json: ").
void CheckHouse(const engine::GameObject& house, const std::string& filePrefix,
                std::vector<std::string>& problems);

// CheckHouse on folder/House_0 to House_(count - 1) and their _Low twins (the lot box only).
void CheckHouses(engine::ResourceLoader& loader, const std::string& folder, int count,
                 std::vector<std::string>& problems);

}  // namespace HouseChecks
