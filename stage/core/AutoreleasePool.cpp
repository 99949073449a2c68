#include "stage/core/AutoreleasePool.h"

#include "stage/core/Ref.h"

namespace stage {


void AutoreleasePool::add(Ref* object) { pending.push_back(object); }

void AutoreleasePool::drain() {
    std::vector<Ref*> draining;
    draining.swap(pending);
    for (Ref* object : draining) object->release();
}

}  // namespace stage
