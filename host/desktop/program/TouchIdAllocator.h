#pragma once
// Gives the platform's finger identities the small ids the app expects: the smallest
// id not in use, freed when the finger lifts, as Android numbers its pointers.
#include <cstdint>
#include <map>
#include <optional>

namespace desktop {

class TouchIdAllocator {
public:
    // The id for a finger that just went down (the same id if it is already down).
    int acquire(int64_t finger);
    // The id of a finger that is down; nothing for one that is not.
    std::optional<int> find(int64_t finger) const;
    // Frees the finger's id; returns it, or nothing for an unknown finger.
    std::optional<int> release(int64_t finger);
    void clear() { ids.clear(); }
    size_t getActiveCount() const { return ids.size(); }

private:
    std::map<int64_t, int> ids;
};

}  // namespace desktop
