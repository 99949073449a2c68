/*
 * Builds the listener on the heap and returns what created() gives back.
 */
#include "stage/input/TouchOneByOneListener.h"

namespace stage {

TouchOneByOneListener* TouchOneByOneListener::create() { return created(new TouchOneByOneListener()); }

}  // namespace stage
