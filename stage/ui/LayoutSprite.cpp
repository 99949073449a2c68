/*
 * Creates layout sprites; their behaviour comes from Sprite and PercentLayout.
 */
#include "stage/ui/LayoutSprite.h"

namespace stage {

LayoutSprite* LayoutSprite::create() { return initialised(new LayoutSprite()); }

}  // namespace stage
