#pragma once
// One key of the keyboard: a picture switching between its released and pressed frame,
// an optional note label (a child), the sample it plays and the touch that holds it.
// Positions handed to the touch decisions are in the parent's space, so the hit area
// follows the keyboard's pan and zoom.
#include <memory>
#include <string>

#include "Classes/Sprite/KeyPress.h"
#include "Classes/Sprite/KeyServices.h"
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

    void setNormalFrame(stage::SpriteFrame* spriteFrame) { normalFrame = spriteFrame; }
    void setSelectedFrame(stage::SpriteFrame* spriteFrame) { selectedFrame = spriteFrame; }

    // Adds the label as a child, low on the key; the caller sets its anchor.
    void setText(stage::Label* label);
    stage::Label* getText() const { return text.get(); }
    void setTextVisable(bool visible);

    void setSelect(bool value);
    bool isSelected() const { return selected; }
    int getTouchesId() const { return touchesId; }
    int getIndex() const { return keyIndex; }
    const char* getSound() const { return sound; }

    // Where a touch presses the key, in the parent's space. A white key's is its picture's
    // box without a 5-point strip on the left and at the bottom, reaching 5 points above
    // the top: fingers landing between two keys or on the front edge are not taken for a
    // press. A black key's is its whole picture, and as far above: it lies over the white
    // keys, and a finger on it must never play the white key beneath.
    stage::Rect getHitArea() const;

    // Each answers whether this key took the touch. With touch velocity on, a press
    // sounds louder towards the key's front edge, and the harder the finger presses
    // (`pressure`, 0..1, 0 where the device reports none).
    bool touchesBegin(stage::Vec2 position, int touchId, float pressure = 0);
    bool touchesMove(stage::Vec2 position, int touchId, float pressure = 0);
    bool touchesEnd(stage::Vec2 position, int touchId);

    // A press no finger makes (`press.source` is not a finger): the key shows pressed
    // and stays so until each such press has its release. Only the press that finds the
    // key up sounds and is reported: true then. No touch takes the key meanwhile.
    bool pressWithoutTouch(const KeyPress& press);
    // Ends one press from `source`; false when none holds the key. The key goes up, with
    // its release reported, once nothing holds it.
    bool releaseWithoutTouch(KeyPress::Source source);
    // Ends every press from `source`.
    void releaseAllWithoutTouch(KeyPress::Source source);
    // Ends whatever holds the key, as when its keyboard leaves the screen.
    void releaseHold();

    // Every press starts a new play; nothing stops one, so a released key rings on. A
    // press softer than full sounds duller too, as a hammer that strikes slower.
    void playSound(float volume);

    // The keyboard's services, in place of those current when the key was made.
    void setServices(std::shared_ptr<const KeyServices> value) { services = std::move(value); }

protected:
    explicit PianoKey(int index);

private:
    bool isInHitArea(stage::Vec2 position) const;
    // What a finger's press at `position` is heard as: with touch velocity on, from where
    // on the key it lands and how hard.
    KeyPress fingerPress(stage::Vec2 position, float pressure) const;
    void press(KeyPress keyPress);
    // The finger `leaving` no longer holds the key: another holder keeps it down, or a
    // finger resting on it takes it over, or it goes up.
    void endFingerHold(int leaving);
    void releaseIfFree(int leaving);
    void letGo();
    int& holdsOf(KeyPress::Source source);
    void playSample(float volume, float gain);

    style keyStyle = white;
    int touchesId = -1;  // the finger holding the key; -1 for none
    // Presses without a finger holding the key, per source.
    int computerKeyHolds = 0;
    int noteHolds = 0;
    int keyIndex;
    const char* sound;  // points into keySoundNames, which outlives every key
    bool selected = false;
    int voice = -1;  // the sound player's voice of the last press's sound
    stage::RefPtr<stage::SpriteFrame> normalFrame;
    stage::RefPtr<stage::SpriteFrame> selectedFrame;
    stage::RefPtr<stage::Label> text;
    std::shared_ptr<const KeyServices> services;
};
