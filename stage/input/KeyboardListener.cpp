/*
 * Creates keyboard listeners, unbound to a node and with empty handlers.
 */
#include "stage/input/KeyboardListener.h"

namespace stage {

KeyboardListener* KeyboardListener::create() { return created(new KeyboardListener()); }

}  // namespace stage
