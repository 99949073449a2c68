#include "stage/input/TouchAllAtOnceListener.h"

namespace stage {

TouchAllAtOnceListener* TouchAllAtOnceListener::create() {
    return static_cast<TouchAllAtOnceListener*>((new TouchAllAtOnceListener())->autorelease());
}

}  // namespace stage
