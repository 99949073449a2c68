#include "stage/input/KeyboardListener.h"

namespace stage {

KeyboardListener* KeyboardListener::create() {
    return static_cast<KeyboardListener*>((new KeyboardListener())->autorelease());
}

}  // namespace stage
