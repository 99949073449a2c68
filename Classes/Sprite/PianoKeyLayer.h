#pragma once
// One 88-key keyboard on a single key node, which the play screens move (pan) and
// stretch sideways (zoom). Turns every finger of the all-at-once touch events into
// presses, glides and releases of its keys.
#include <memory>
#include <string>
#include <vector>

#include "Classes/Sprite/PianoKey.h"
#include "stage/core/Layer.h"
#include "stage/core/RefPtr.h"
#include "stage/input/Touch.h"

class PianoKeyLayer : public stage::Layer {
public:
    static PianoKeyLayer* create();
    bool init() override;

    // Sprite-frame names of the released and pressed pictures: 1..4 for the white key
    // shapes of whiteKeyShapes, B for every black key.
    virtual std::string getNormalName1() const { return normalName1; }
    virtual std::string getSelectName1() const { return selectName1; }
    virtual void setNormalName1(const std::string& value) { normalName1 = value; }
    virtual void setSelectName1(const std::string& value) { selectName1 = value; }
    virtual std::string getNormalName2() const { return normalName2; }
    virtual std::string getSelectName2() const { return selectName2; }
    virtual void setNormalName2(const std::string& value) { normalName2 = value; }
    virtual void setSelectName2(const std::string& value) { selectName2 = value; }
    virtual std::string getNormalName3() const { return normalName3; }
    virtual std::string getSelectName3() const { return selectName3; }
    virtual void setNormalName3(const std::string& value) { normalName3 = value; }
    virtual void setSelectName3(const std::string& value) { selectName3 = value; }
    virtual std::string getNormalName4() const { return normalName4; }
    virtual std::string getSelectName4() const { return selectName4; }
    virtual void setNormalName4(const std::string& value) { normalName4 = value; }
    virtual void setSelectName4(const std::string& value) { selectName4 = value; }
    virtual std::string getNormalNameB() const { return normalNameB; }
    virtual std::string getSelectNameB() const { return selectNameB; }
    virtual void setNormalNameB(const std::string& value) { normalNameB = value; }
    virtual void setSelectNameB(const std::string& value) { selectNameB = value; }
    // y of every black key's bottom edge in the key node's space.
    virtual float getBlackKeyPosY() const { return blackKeyPosY; }
    virtual void setBlackKeyPosY(float value) { blackKeyPosY = value; }

    // Builds the key node and the keys, once the names and the black-key height are set.
    // A key whose picture is missing is logged and left out.
    void addPianoKey();
    // Zoom: stretches the keys sideways only; the labels get the same vertical stretch
    // so they keep their proportions.
    void setKeyNodeScale(float scale);
    float getKeyNodeSizeX() const { return keyNodeSizeX; }
    void setKeyNodePos(stage::Vec2 position);
    void setTextVist(bool visible);
    // Flips every label left to right. On a keyboard mirrored top to bottom the labels are
    // mirror writing; flipped this way as well they are turned half a turn, upright to the
    // player facing its keys.
    void setTextFlippedX(bool flipped);

    // A press from outside (`press.source` is no finger) holds the key `press.keyIndex`
    // down as a finger would; it sounds only when nothing held it already. The key goes
    // up when the last of its holders lets go, or passes to a finger resting on it. False
    // when the key did not sound (press) or when that source held no press of it (release).
    bool pressKey(const KeyPress& press);
    bool releaseKey(int keyIndex, KeyPress::Source source);
    // The MIDI channel (0..15) the keyboard's presses go out on; 0 unless set.
    void setChannel(int channel);
    int getChannel() const { return services->channel; }
    // Makes this a keyboard that notes from outside (a MIDI keyboard) play, those on the
    // channels of `channels` (bit n for channel n): each note A0..C8 presses its key at a
    // gain from its velocity, its note off lets it go; other notes are ignored.
    // Controller 64 is the sustain pedal (held from value 64 up), and 123 (all notes off)
    // lets go of every key notes hold; the damper decides what a released key's sound does.
    static constexpr unsigned kAllChannels = 0xFFFF;
    void listenForNotes(unsigned channels = kAllChannels);
    // Leaves the notes of `channels` to another keyboard.
    void leaveChannels(unsigned channels) { noteChannels &= ~channels; }
    // Leaving the screen lets go of every key still held: nothing could release it later.
    void onExit() override;

    stage::Node* getKeyNode() const { return keyNode.get(); }
    // Black keys high to low, then white keys high to low: a black key wins over the
    // white key beneath it.
    const std::vector<stage::RefPtr<PianoKey>>& getKeys() const { return keys; }
    // Every key a touch holds, each once, in the order they were pressed.
    const std::vector<stage::RefPtr<PianoKey>>& getPressedKeys() const { return pressedKeys; }

protected:
    PianoKeyLayer() = default;
    ~PianoKeyLayer() override;

private:
    void onTouchesBegan(const std::vector<stage::Touch*>& touches);
    void onTouchesMoved(const std::vector<stage::Touch*>& touches);
    void onTouchesEnded(const std::vector<stage::Touch*>& touches);
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches);
    void addWhiteKey(int index, std::vector<float>& rightEdges);
    void addBlackKey(int number, const std::vector<float>& rightEdges);
    const std::string& normalNameFor(int shape) const;
    const std::string& selectNameFor(int shape) const;
    PianoKey* findKey(int keyIndex) const;
    void controlNotes(int controller, int value);
    bool takesChannel(int channel) const;
    void moveTouch(const stage::Touch& touch, bool glideFill);
    void placeFinger(int touchId, stage::Vec2 position);
    // One step of a finger's move, to `position` in the key node's space.
    void slideTo(stage::Vec2 position, int touchId, float pressure);
    // Points between `from` and `to`, in order, one in each stretch of the way over which
    // the keys under the finger stay the same: a finger moved there step by step meets
    // every key on the way.
    std::vector<stage::Vec2> stepsBetween(stage::Vec2 from, stage::Vec2 to) const;
    bool isHeldKeyUnder(stage::Vec2 position, int touchId) const;
    PianoKey* takeKey(bool (PianoKey::*decision)(stage::Vec2, int, float), stage::Vec2 position, int touchId,
                      float pressure) const;
    static bool isOnKey(const PianoKey& key, stage::Vec2 position);
    // A finger down on `key` that holds no key, other than `leaving`; -1 for none.
    int findRestingFinger(const PianoKey& key, int leaving) const;
    bool holdsAKey(int touchId) const;
    // The pressed list follows the keys: those fingers hold, each once.
    void listFingerHeldKeys();

    std::string normalName1, selectName1;
    std::string normalName2, selectName2;
    std::string normalName3, selectName3;
    std::string normalName4, selectName4;
    std::string normalNameB, selectNameB;
    float blackKeyPosY = 0;
    std::vector<stage::RefPtr<PianoKey>> keys;
    std::vector<stage::RefPtr<PianoKey>> pressedKeys;
    stage::RefPtr<stage::Node> keyNode;  // also a child of this layer
    float keyNodeSizeX = 0;
    float baseWidth = 0;
    std::shared_ptr<KeyServices> services;
    unsigned noteChannels = 0;
    // Every finger down, at the key node's point of its last event, where the keys
    // judged it: a pan since moves the keys under it unseen.
    struct Finger {
        int id;
        stage::Vec2 at;
    };
    std::vector<Finger> fingers;
};
