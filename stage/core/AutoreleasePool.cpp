/*
 * Collects objects whose release is put off until the next drain.
 */
#include "stage/core/AutoreleasePool.h"

#include "stage/core/Ref.h"
#include "stage/platform/CurrentService.h"

namespace stage {

AutoreleasePool& AutoreleasePool::getInstance() { return CurrentService<AutoreleasePool>::get(); }

void AutoreleasePool::add(Ref* object) { pending.push_back(object); }

void AutoreleasePool::drain() {
    std::vector<Ref*> draining;
    // Emptied first, because a release may run a destructor that adds to pending during the loop.
    draining.swap(pending);
    for (Ref* object : draining) object->release();
}

}  // namespace stage
