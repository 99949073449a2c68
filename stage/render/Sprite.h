#pragma once
// A textured node: one sprite frame drawn as a quad over its content box, whose size is
// the frame's (untrimmed) size. Its colour tints and its opacity fades the picture.
// Anchored at its centre. A sprite without a frame draws nothing.
#include <string>

#include "stage/core/Node.h"
#include "stage/core/RefPtr.h"
#include "stage/render/SpriteFrame.h"

namespace stage {

class Texture;

class Sprite : public Node {
public:
    // A sprite with no picture yet.
    static Sprite* create();
    // The whole picture of a file (through the texture cache); null with a log line.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    // `rect` in the texture's pixels, origin at the top left.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From the sprite-frame cache; null with a log line when the name is missing.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    // For subclasses that construct themselves: init() leaves the sprite without a
    // picture; the others return false (logged) when there is none.
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // Switches the picture; the content size follows the new frame. Null clears it.
    void setSpriteFrame(SpriteFrame* frame);
    // From the sprite-frame cache; a missing name logs and keeps the current frame.
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame.get(); }
    Texture* getTexture() const;
    // The frame's rectangle in the texture's pixels; empty without a frame.
    Rect getTextureRect() const;

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    Sprite();
    ~Sprite() override;

private:
    RefPtr<SpriteFrame> frame;
};

}  // namespace stage
