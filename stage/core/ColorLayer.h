#pragma once
// A layer filled with one colour at its opacity.
#include "stage/core/Layer.h"

namespace stage {

class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color3B& color, uint8_t opacity);
    // Sized to the visible area.
    bool initWithColor(const Color3B& color, uint8_t opacity);
    void draw(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;
};

}  // namespace stage
