/*
 * Shared colours, constant-initialised and so ready for other static objects.
 */
#include "stage/core/Color3B.h"

namespace stage {

const Color3B Color3B::white{255, 255, 255};
const Color3B Color3B::black{0, 0, 0};

}  // namespace stage
