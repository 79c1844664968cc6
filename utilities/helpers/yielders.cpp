/*
 * Keeps one table of waits keyed by duration; a request looks its duration up and adds a wait only
 * when none is there yet.
 */
#include "utilities/helpers/yielders.h"

#include <cmath>
#include <unordered_map>

#include "platform/core/log.h"

namespace ZUtilities {

namespace {
// Node-based, so handed-out references stay valid while the table grows.
std::unordered_map<float, engine::WaitForSeconds>& Table() {
    // Built on the first call, so the room is reserved before any wait goes in.
    static std::unordered_map<float, engine::WaitForSeconds> table = [] {
        std::unordered_map<float, engine::WaitForSeconds> t;
        t.reserve(100);
        return t;
    }();
    return table;
}
}  // namespace

const engine::WaitForSeconds& Yielders::GetWaitForSeconds(float seconds) {
    if (std::isnan(seconds)) {
        engine::Log::Error("Yielders: a wait of NaN seconds was requested; waiting one frame instead");
        seconds = 0.f;
    }
    auto& table = Table();
    auto it = table.find(seconds);
    // A second request for 0.5 finds the first one's entry and returns the same object.
    if (it == table.end()) it = table.emplace(seconds, engine::WaitForSeconds{seconds}).first;
    return it->second;
}

size_t Yielders::CachedCount() {
    return Table().size();
}

}  // namespace ZUtilities
