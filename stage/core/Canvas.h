#pragma once
// What a node draws into: textured or plain quads in design coordinates. The
// renderer behind it maps design space to pixels and batches by texture.
#include "stage/core/Geometry.h"

namespace stage {

class Texture;

class Canvas {
public:
    struct Vertex {
        Vec2 position;  // design coordinates
        Vec2 texCoord;  // 0..1 across the texture, v down from the top row
        Color4B color;  // multiplied into the texel
    };

    virtual ~Canvas() = default;
    // Corners in the order bottom-left, bottom-right, top-left, top-right.
    // A null texture fills the quad with its vertex colours.
    virtual void drawQuad(Texture* texture, const Vertex (&corners)[4]) = 0;
    // Limits drawing to a design-space rectangle until the matching popClip();
    // nested clips intersect.
    virtual void pushClip(const Rect& /*designRect*/) {}
    virtual void popClip() {}
    // Makes `texture` ready to draw without drawing it.
    virtual void prepare(Texture* /*texture*/) {}
};

}  // namespace stage
