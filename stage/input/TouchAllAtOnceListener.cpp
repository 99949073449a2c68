/*
 * Builds the listener on the heap and returns what created() gives back.
 */
#include "stage/input/TouchAllAtOnceListener.h"

namespace stage {

TouchAllAtOnceListener* TouchAllAtOnceListener::create() { return created(new TouchAllAtOnceListener()); }

}  // namespace stage
