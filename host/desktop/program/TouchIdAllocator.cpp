/*
 * The map from finger to id is the only state, so erasing a finger's entry is enough to make its
 * id free again.
 */
#include "host/desktop/program/TouchIdAllocator.h"

#include <set>

namespace desktop {

int TouchIdAllocator::acquire(int64_t finger) {
    if (auto known = find(finger)) return *known;
    // With 0 and 2 in use, the search below stops at 1.
    std::set<int> used;
    for (const auto& [key, id] : ids) used.insert(id);
    int id = 0;
    while (used.count(id)) ++id;
    ids[finger] = id;
    return id;
}

std::optional<int> TouchIdAllocator::find(int64_t finger) const {
    auto found = ids.find(finger);
    if (found == ids.end()) return std::nullopt;
    return found->second;
}

std::optional<int> TouchIdAllocator::release(int64_t finger) {
    auto id = find(finger);
    ids.erase(finger);
    return id;
}

}  // namespace desktop
