/*
 * Counts references per object and live objects overall, deleting an object at its last release.
 */
#include "stage/core/Ref.h"

#include <atomic>

#include "stage/core/AutoreleasePool.h"
#include "stage/platform/Assert.h"

namespace stage {
namespace {
// Atomic because the texture loader thread creates objects too.
std::atomic<size_t> liveCount{0};
}  // namespace

Ref::Ref() { ++liveCount; }

Ref::~Ref() { --liveCount; }

void Ref::retain() {
    STAGE_ASSERT(referenceCount > 0, "retain of a freed object");
    ++referenceCount;
}

void Ref::release() {
    STAGE_ASSERT(referenceCount > 0, "release of a freed object");
    // The object may be gone after this, so nothing here may touch a member afterwards.
    if (--referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    // Takes no new reference: the pool's later release spends one the caller holds.
    AutoreleasePool::getInstance().add(this);
    return this;
}

size_t Ref::getLiveCount() { return liveCount; }

}  // namespace stage
