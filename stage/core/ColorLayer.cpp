/*
 * Fills a layer's content box with a single colour. The colour and opacity are kept as node
 * properties and read again at each draw, so later changes show.
 */
#include "stage/core/ColorLayer.h"

#include "stage/core/Canvas.h"

namespace stage {

ColorLayer* ColorLayer::create(const Color3B& color, uint8_t opacity) {
    return created(new ColorLayer(), [&](ColorLayer* layer) { return layer->initWithColor(color, opacity); });
}

bool ColorLayer::initWithColor(const Color3B& fill, uint8_t alpha) {
    // Comes first because it gives the layer its size.
    if (!Layer::init()) return false;
    setColor(fill);
    setOpacity(alpha);
    return true;
}

void ColorLayer::draw(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    const Size& size = getContentSize();
    // Uses the opacity handed in, which already includes what ancestors pass down, not the layer's
    // own.
    Color4B fill{getColor().r, getColor().g, getColor().b, displayedOpacity};
    // Bottom corners have v = 1, since v runs down from the top row.
    const Canvas::Vertex corners[4] = {
        {nodeToWorld.apply(Vec2(0, 0)), Vec2(0, 1), fill},
        {nodeToWorld.apply(Vec2(size.width, 0)), Vec2(1, 1), fill},
        {nodeToWorld.apply(Vec2(0, size.height)), Vec2(0, 0), fill},
        {nodeToWorld.apply(Vec2(size.width, size.height)), Vec2(1, 0), fill},
    };
    canvas.drawQuad(nullptr, corners);
}

}  // namespace stage
