#include "stage/input/TouchOneByOneListener.h"

namespace stage {

TouchOneByOneListener* TouchOneByOneListener::create() {
    return static_cast<TouchOneByOneListener*>((new TouchOneByOneListener())->autorelease());
}

}  // namespace stage
