/*
 * Creates note listeners on the heap and passes them through created().
 */
#include "stage/input/NoteListener.h"

namespace stage {

NoteListener* NoteListener::create() { return created(new NoteListener()); }

}  // namespace stage
