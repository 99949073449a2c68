/*
 * Creates scroll listeners, unbound and with an empty onScroll handler.
 */
#include "stage/input/ScrollListener.h"

namespace stage {

ScrollListener* ScrollListener::create() { return created(new ScrollListener()); }

}  // namespace stage
