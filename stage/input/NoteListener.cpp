#include "stage/input/NoteListener.h"

namespace stage {

NoteListener* NoteListener::create() { return static_cast<NoteListener*>((new NoteListener())->autorelease()); }

}  // namespace stage
