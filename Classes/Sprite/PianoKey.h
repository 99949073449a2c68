#pragma once
// One key of the keyboard: a picture switching between its released and pressed frame,
// an optional note label (a child), the sample it plays and the touch that holds it.
// Positions handed to the touch decisions are in the parent's space, so the hit area
// follows the keyboard's pan and zoom.
#include <string>

#include "stage/core/RefPtr.h"
#include "stage/render/Label.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrame.h"

class PianoKey : public stage::Sprite {
public:
    enum style : int { white = 0, black = 1 };

    // Null (with an assert line) when the normal frame is not in the sprite-frame cache.
    static PianoKey* createWithSpriteFrameName(const std::string& normalName, const std::string& selectedName,
                                               int index);
    // Null without a normal frame; a missing selected frame leaves the key its normal look.
    static PianoKey* createWithSpriteFrame(stage::SpriteFrame* normalFrame, stage::SpriteFrame* selectedFrame,
                                           int index);

    virtual style getStyle() const { return keyStyle; }
    virtual void setStyle(style value) { keyStyle = value; }

    void setNormalFrame(stage::SpriteFrame* frame) { normalFrame = frame; }
    void setSelectedFrame(stage::SpriteFrame* frame) { selectedFrame = frame; }

    // Adds the label as a child, low on the key; the caller sets its anchor.
    void setText(stage::Label* label);
    stage::Label* getText() const { return text.get(); }
    void setTextVisable(bool visible);

    void setSelect(bool value);
    bool isSelected() const { return selected; }
    int getTouchesId() const { return touchesId; }
    const char* getSound() const { return sound; }

    // The picture's box in the parent's space without a 5-point strip on the left and
    // at the bottom, reaching 5 points above the top: fingers landing between two keys
    // or on the front edge are not taken for a press.
    stage::Rect getHitArea() const;

    // Each answers whether this key took the touch. With touch velocity on, a press
    // sounds louder towards the key's front edge, and the harder the finger presses
    // where the device says.
    bool touchesBegin(stage::Vec2 position, int touchId);
    bool touchesMove(stage::Vec2 position, int touchId);
    bool touchesEnd(stage::Vec2 position, int touchId);

    // What presses a key with no finger. Each lets go only of the keys it pressed: a MIDI
    // note off must not end a note the computer keyboard holds.
    enum class Holder { notes = -2, computerKeyboard = -3 };
    // A press no finger makes: the key shows pressed and its sample plays at `gain`,
    // until releaseWithoutTouch() by the same holder. False, changing nothing, when the
    // key is already held; no touch can take it meanwhile.
    bool pressWithoutTouch(Holder holder, float gain);
    // False when that holder's press does not hold the key.
    bool releaseWithoutTouch(Holder holder);
    // Ends whatever holds the key, as when its keyboard leaves the screen.
    void releaseHold();

    // Every press starts a new play; nothing stops one, so a released key rings on.
    void playSound(float volume);

protected:
    explicit PianoKey(int index);

private:
    bool isInHitArea(stage::Vec2 position) const;
    void press(int touchId, float gain = 1.0f);
    void releaseTouch();
    void playSample(float volume, float gain);
    // With touch velocity on: from where on the key it lands, and how hard, where reported.
    float getTouchGain(stage::Vec2 position, int touchId) const;

    style keyStyle = white;
    int touchesId = -1;
    int keyIndex;
    const char* sound;  // points into keySoundNames, which outlives every key
    bool selected = false;
    int voice = -1;  // the sound player's voice of the last press's sound
    stage::RefPtr<stage::SpriteFrame> normalFrame;
    stage::RefPtr<stage::SpriteFrame> selectedFrame;
    stage::RefPtr<stage::Label> text;
};
