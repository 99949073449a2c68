#pragma once
// The scroll bar above a keyboard: a track (a miniature of the whole keyboard) with a
// thumb dragged along it. Its value says which stretch of the keyboard is on screen;
// every setValue sends value-changed, and a touch ending on the bar sends
// touch-up-inside. The thumb is kept half its width from either end of the track, so
// touches and arrow steps are bounded by the allowed range, not by the value's range.
#include "stage/core/RefPtr.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Control.h"

class ZP_ControlLine : public stage::Control {
public:
    // Sprites made from image files; null when a file gives no picture.
    static ZP_ControlLine* create(const char* backgroundFile, const char* thumbFile);
    static ZP_ControlLine* create(const char* backgroundFile, const char* thumbFile, const char* selectedThumbFile);
    // Null (with an assert line) when a sprite is missing.
    static ZP_ControlLine* create(stage::Sprite* backgroundSprite, stage::Sprite* thumbSprite);
    static ZP_ControlLine* create(stage::Sprite* backgroundSprite, stage::Sprite* thumbSprite,
                                  stage::Sprite* selectedThumbSprite);

    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    // Also dims the thumb while disabled.
    void setEnabled(bool enabled) override;
    // Places both thumbs along the track for the value.
    void needsLayout() override;
    // The bar's box in the parent's space, widened by half a thumb on each side.
    bool isTouchInside(stage::Touch* touch) override;

    // The selected thumb: the thumb's picture, greyed.
    virtual bool initWithSprites(stage::Sprite* backgroundSprite, stage::Sprite* thumbSprite);
    virtual bool initWithSprites(stage::Sprite* backgroundSprite, stage::Sprite* thumbSprite,
                                 stage::Sprite* selectedThumbSprite);
    // These two reset the allowed bound on their side to the plain bound.
    virtual void setMaximumValue(float value);
    // Clamped into [minimum, maximum]; sends value-changed even when nothing changed.
    virtual void setValue(float value);
    virtual void setMinimumValue(float value);
    virtual float getValue() const { return value; }
    virtual float getMinimumValue() const { return minimumValue; }
    virtual float getMaximumValue() const { return maximumValue; }
    virtual float getMinimumAllowedValue() const { return minimumAllowedValue; }
    virtual void setMinimumAllowedValue(float newValue) { minimumAllowedValue = newValue; }
    virtual float getMaximumAllowedValue() const { return maximumAllowedValue; }
    virtual void setMaximumAllowedValue(float newValue) { maximumAllowedValue = newValue; }
    virtual stage::Sprite* getThumbSprite() const { return thumbSprite.get(); }
    virtual void setThumbSprite(stage::Sprite* sprite) { thumbSprite = sprite; }
    virtual stage::Sprite* getSelectedThumbSprite() const { return selectedThumbSprite.get(); }
    virtual void setSelectedThumbSprite(stage::Sprite* sprite) { selectedThumbSprite = sprite; }
    virtual stage::Sprite* getBackgroundSprite() const { return backgroundSprite.get(); }
    virtual void setBackgroundSprite(stage::Sprite* sprite) { backgroundSprite = sprite; }

    // The touch in the bar's own space, x held to the track.
    stage::Vec2 locationFromTouch(stage::Touch* touch) const;
    void sliderBegan(stage::Vec2 location);
    void sliderMoved(stage::Vec2 location);
    // Re-derives the value from where the thumb stands; the argument is not used.
    void sliderEnded(stage::Vec2 location);
    // A point on the track as a value, held within the allowed range.
    float valueForLocation(stage::Vec2 location) const;

protected:
    ZP_ControlLine() = default;

private:
    float value = 0;
    float minimumValue = 0;
    float maximumValue = 0;
    float minimumAllowedValue = 0;
    float maximumAllowedValue = 0;
    // Each is also a child of the bar.
    stage::RefPtr<stage::Sprite> thumbSprite;
    stage::RefPtr<stage::Sprite> selectedThumbSprite;
    stage::RefPtr<stage::Sprite> backgroundSprite;
};
