/*
 * Draws one sprite frame as a tinted quad through the canvas. The file, texture and frame-name
 * initialisers each narrow their source down to a SpriteFrame and end in initWithSpriteFrame,
 * which runs init() and then setSpriteFrame. The frame is the only state the class adds to Node:
 * the texture and its rectangle are read through it on demand, and the content size is set from it
 * at each switch. draw() depends on that frame and on the transform and opacity passed in.
 */
#include "stage/render/Sprite.h"

#include "stage/core/Canvas.h"
#include "stage/platform/Log.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"

namespace stage {

Sprite* Sprite::create() { return initialised(new Sprite()); }

Sprite* Sprite::create(const std::string& file) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

// A null texture gives a null frame here, so initWithSpriteFrame is what logs the failure and
// returns false.
Sprite* Sprite::createWithTexture(Texture* texture) {
    return created(new Sprite(),
                   [&](Sprite* s) { return s->initWithSpriteFrame(SpriteFrame::createWithTexture(texture)); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() = default;

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = TextureCache::getInstance().getTexture(file);
    if (!texture) {
        logWarning("Sprite: no picture \"%s\"", file.c_str());
        return false;
    }
    return initWithSpriteFrame(SpriteFrame::createWithTexture(texture));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) {
        logWarning("Sprite: no texture");
        return false;
    }
    // The origin and the far corner must both lie inside, which for an upright rectangle covers
    // the rest of it. In a 64x64 texture, a 32x32 rectangle at (40, 0) reaches x = 72 and is
    // refused.
    Rect bounds(Vec2(), texture->getContentSize());
    if (!bounds.containsPoint(rect.origin) || !bounds.containsPoint(Vec2(rect.getMaxX(), rect.getMaxY()))) {
        logWarning("Sprite: rectangle %gx%g at (%g, %g) lies outside \"%s\"", static_cast<double>(rect.size.width),
                   static_cast<double>(rect.size.height), static_cast<double>(rect.origin.x),
                   static_cast<double>(rect.origin.y), texture->getPath().c_str());
        return false;
    }
    return initWithSpriteFrame(SpriteFrame::create(texture, rect));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* newFrame) {
    if (!newFrame) {
        logWarning("Sprite: no sprite frame");
        return false;
    }
    // init() is virtual, so a subclass's override runs here, before the frame is set; a frame
    // chosen in that override is replaced by newFrame.
    if (!init()) return false;
    setSpriteFrame(newFrame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& givenName) {
    SpriteFrame* found = SpriteFrameCache::getInstance().getSpriteFrameByName(givenName);
    if (!found) {
        logWarning("Sprite: no sprite frame named \"%s\"", givenName.c_str());
        return false;
    }
    return initWithSpriteFrame(found);
}

void Sprite::setSpriteFrame(SpriteFrame* newFrame) {
    frame = newFrame;
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

// The name is looked up once. Replacing or removing it in the cache later does not change this
// sprite, which holds the frame itself.
void Sprite::setSpriteFrame(const std::string& givenName) {
    SpriteFrame* found = SpriteFrameCache::getInstance().getSpriteFrameByName(givenName);
    if (!found) {
        logWarning("Sprite: no sprite frame named \"%s\"", givenName.c_str());
        return;
    }
    setSpriteFrame(found);
}

Texture* Sprite::getTexture() const { return frame ? frame->getTexture() : nullptr; }

// For a rotated frame the width and height are those of the upright picture, not of the area it
// occupies in the texture.
Rect Sprite::getTextureRect() const { return frame ? frame->getRect() : Rect(); }

void Sprite::draw(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    Texture* texture = getTexture();
    // Past this test the frame is known to be set, so the uses of it below need no check of their
    // own.
    if (!texture) return;
    const Rect& rect = frame->getRect();
    const Size& original = frame->getOriginalSize();
    // Trimmed pictures sit off-centre in the untrimmed box by the frame's offset.
    Vec2 centre = Vec2(original.width / 2, original.height / 2) + frame->getOffset();
    // These are node coordinates with y up. A 60x40 rectangle from a 100x80 original with offset
    // (5, -10) is centred at (55, 30), so it spans x 25 to 85 and y 10 to 50.
    float left = centre.x - rect.size.width / 2, right = centre.x + rect.size.width / 2;
    float bottom = centre.y - rect.size.height / 2, top = centre.y + rect.size.height / 2;

    float textureWidth = float(texture->getPixelsWide()), textureHeight = float(texture->getPixelsHigh());
    bool rotated = frame->isRotated();
    // A rotated 60x40 picture takes up 40 across and 60 down. At (10, 20) in a 200x100 texture
    // that gives u 0.05 to 0.25 and v 0.2 to 0.8.
    float occupiedWidth = rotated ? rect.size.height : rect.size.width;
    float occupiedHeight = rotated ? rect.size.width : rect.size.height;
    float u0 = rect.origin.x / textureWidth, u1 = (rect.origin.x + occupiedWidth) / textureWidth;
    float v0 = rect.origin.y / textureHeight, v1 = (rect.origin.y + occupiedHeight) / textureHeight;
    // A rotated picture is stored turned a quarter clockwise: its top-left corner sits at
    // the occupied area's top-right, and so on round.
    Vec2 uvBL = rotated ? Vec2(u0, v0) : Vec2(u0, v1);
    // v grows downwards in the texture while y grows upwards in the node, so an upright picture's
    // bottom corners take v1, the larger value.
    Vec2 uvBR = rotated ? Vec2(u0, v1) : Vec2(u1, v1);
    Vec2 uvTL = rotated ? Vec2(u1, v0) : Vec2(u0, v0);
    Vec2 uvTR = rotated ? Vec2(u1, v1) : Vec2(u1, v0);

    const Color3B& tint = getColor();
    // The alpha is the opacity passed in by the caller; the node supplies only the colour.
    Color4B shade{tint.r, tint.g, tint.b, displayedOpacity};
    const Canvas::Vertex corners[4] = {
        {nodeToWorld.apply(Vec2(left, bottom)), uvBL, shade},
        {nodeToWorld.apply(Vec2(right, bottom)), uvBR, shade},
        {nodeToWorld.apply(Vec2(left, top)), uvTL, shade},
        {nodeToWorld.apply(Vec2(right, top)), uvTR, shade},
    };
    canvas.drawQuad(texture, corners);
}

}  // namespace stage
