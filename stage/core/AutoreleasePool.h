#pragma once
// The main thread's pool of deferred releases, drained once per frame.
#include <cstddef>
#include <vector>

namespace stage {

class Ref;

class AutoreleasePool {
public:
    // The current stage's (see Stage).
    static AutoreleasePool& getInstance();

    void add(Ref* object);
    // Releases every object added so far; objects added while draining wait for the next drain.
    void drain();
    size_t getPendingCount() const { return pending.size(); }

private:
    std::vector<Ref*> pending;
};

}  // namespace stage
