/*
 * Binds and unbinds the target; a null target marks a stopped action.
 */
#include "stage/core/Action.h"

namespace stage {

void Action::startWithTarget(Node* value) { target = value; }

void Action::stop() { target = nullptr; }

}  // namespace stage
