/*
 * Carries computer key events to the sound: the map turns a key code into an effect, and apply()
 * acts on it by pressing or releasing a key of the parent keyboard, setting sustain, saving the
 * level or telling the screen. Key downs, key ups and the last releases in onExit() take that same
 * path, so which keys are held is kept in the map and not here. The level lives in both the map
 * and the program settings, and the two are brought together on each key down.
 */
#include "Classes/Sprite/ComputerKeyboard.h"

#include <algorithm>
#include <cmath>

#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/KeyVelocity.h"
#include "Classes/Sprite/NoteVelocity.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/KeyboardListener.h"

ComputerKeyboard::ComputerKeyboard(PianoKeyLayer* keys)
    : keyboard(keys), map(ProgramSettings::getInstance()->getKeyboardLevel(), ProgramSettings::kKeyboardLevelSteps) {}

ComputerKeyboard* ComputerKeyboard::create(PianoKeyLayer* keyboard) {
    return initialised(new ComputerKeyboard(keyboard));
}

bool ComputerKeyboard::init() {
    if (!Node::init()) return false;
    stage::KeyboardListener* listener = stage::KeyboardListener::create();
    listener->onKeyPressed = [this](int keyCode) {
        // The program's settings panel may have set the level since the last key.
        map.setLevelStep(ProgramSettings::getInstance()->getKeyboardLevel());
        apply(map.keyDown(keyCode));
    };
    // A release passes on just a key index and its source, so the level is not read again here.
    listener->onKeyReleased = [this](int keyCode) { apply(map.keyUp(keyCode)); };
    stage::SceneManager::getInstance().getEventDispatcher().addListener(listener, this);
    return true;
}

// The screen is going: it will hear no more key ups, nor the lift of a finger on its
// sustain button.
void ComputerKeyboard::onExit() {
    for (const ComputerKeyMap::Effect& effect : map.releaseAll()) apply(effect);
    // The damper outlives this node, so a source left down here would go on sustaining on the next
    // screen.
    Damper::getInstance()->setSustain(Damper::SustainSource::Screen, false);
    Node::onExit();
}

// Sent on as MIDI at the velocity of its loudness with touch velocity on; otherwise at the
// map's level, full being every finger's velocity.
KeyPress ComputerKeyboard::pressOf(int keyIndex) const {
    // Level 0.5 is 15 dB below full, a gain of about 0.18; with touch velocity off it goes out as
    // velocity 50, and level 0 as 1, since MIDI takes a note-on of velocity 0 for a note-off.
    KeyPress press{keyIndex, KeyVelocity::getGain(map.getLevel()), 0, 0, KeyPress::Source::computerKey};
    press.velocity = ProgramSettings::getInstance()->getTouchVelocity()
                         ? NoteVelocity::getVelocity(press.gain)
                         : std::max(1, static_cast<int>(std::lround(map.getLevel() * KeyPress::kFullVelocity)));
    return press;
}

void ComputerKeyboard::apply(const ComputerKeyMap::Effect& effect) {
    using Kind = ComputerKeyMap::Effect::Kind;
    switch (effect.kind) {
        case Kind::None: return;
        case Kind::Press: keyboard->pressKey(pressOf(effect.keyIndex)); return;
        case Kind::Release: keyboard->releaseKey(effect.keyIndex, KeyPress::Source::computerKey); return;
        case Kind::SustainOn:
        case Kind::SustainOff:
            Damper::getInstance()->setSustain(Damper::SustainSource::ComputerKeyboard, effect.kind == Kind::SustainOn);
            return;
        case Kind::LevelChanged:
            // Saved at once, or the next key down would read the old step from the settings and
            // undo the change.
            ProgramSettings::getInstance()->setKeyboardLevel(map.getLevelStep());
            tell("Keyboard level " + std::to_string(map.getLevelStep()) + " of " +
                 std::to_string(ProgramSettings::kKeyboardLevelSteps));
            return;
        case Kind::OctaveChanged:
            tell("Z plays " + map.getLowestNoteName());
            if (octaveMovedHook) octaveMovedHook();
            return;
    }
}

void ComputerKeyboard::tell(const std::string& text) const {
    // Calling an empty std::function throws, so a screen that set no hook is passed over.
    if (noticeHook) noticeHook(text);
}
