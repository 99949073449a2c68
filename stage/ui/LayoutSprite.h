#pragma once
// The sprite that layout files build: a Sprite that can be placed and sized in
// fractions of its parent by the layout pass.
#include "stage/render/Sprite.h"
#include "stage/ui/PercentLayout.h"

namespace stage {

class LayoutSprite : public Sprite, public PercentLayout {
public:
    // Without a picture yet.
    static LayoutSprite* create();

protected:
    LayoutSprite() = default;
};

}  // namespace stage
