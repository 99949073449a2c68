/*
 * Builds the keyboards, scroll bars and sustain button behaviour that play screens share. Both
 * createPlayedKeyboard and createSecondKeyboard start from createKeyboard and then add what sets
 * them apart: the computer keyboard for the first, a channel of its own for the second. The played
 * keyboard must exist before the second one is made, because making the second changes which
 * channels the first takes. DesktopHabits is read while a keyboard is being built, so turning it
 * on later does not alter keyboards already made.
 */
#include "Classes/Play/PlayScreenParts.h"

#include "Classes/Play/KeyboardPlacement.h"
#include "Classes/Play/PlayNotice.h"
#include "Classes/Settings/DesktopHabits.h"
#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Sprite/ComputerKeyMarks.h"
#include "Classes/Sprite/ComputerKeyboard.h"
#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/PianoKeyLayer.h"
#include "Classes/ZP/ZP_ControlLine.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/ScrollListener.h"
#include "stage/input/TouchPoint.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Button.h"

PianoKeyLayer* createKeyboard(const std::string& name, const std::string& prefix, float blackKeyPosY) {
    PianoKeyLayer* keyboard = PianoKeyLayer::create();
    if (!keyboard) return nullptr;
    keyboard->setName(name);
    // The picture numbers do not match the slot numbers: slots 1, 2, 3 and 4 take pictures 2, 3, 1
    // and 4. With the prefix "nor_key_", slot 1 gets "nor_key_w_2.png" and "nor_key_w_on_2.png".
    keyboard->setNormalName1(prefix + "w_2.png");
    keyboard->setSelectName1(prefix + "w_on_2.png");
    keyboard->setNormalName2(prefix + "w_3.png");
    keyboard->setSelectName2(prefix + "w_on_3.png");
    keyboard->setNormalName3(prefix + "w_1.png");
    keyboard->setSelectName3(prefix + "w_on_1.png");
    keyboard->setNormalName4(prefix + "w_4.png");
    keyboard->setSelectName4(prefix + "w_on_4.png");
    keyboard->setNormalNameB(prefix + "b.png");
    keyboard->setSelectNameB(prefix + "b_on.png");
    keyboard->setBlackKeyPosY(blackKeyPosY);
    // Comes after all the picture names and the black key height are set; a new setter belongs
    // above it.
    keyboard->addPianoKey();
    return keyboard;
}

namespace {

// Above the keys and their labels.
constexpr int kKeyMarksZOrder = 10;

void scrollWithTheWheel(PianoKeyLayer* keyboard) {
    stage::ScrollListener* wheel = stage::ScrollListener::create();
    wheel->onScroll = [keyboard](stage::Vec2 location, stage::Vec2 steps) {
        return scrollByWheel(keyboard, location, steps);
    };
    stage::SceneManager::getInstance().getEventDispatcher().addListener(wheel, keyboard);
}

// On the desktop: the mouse wheel scrolls the keyboard, the computer keyboard's letters
// show on the keys it plays, its octave and level moves show a notice, and a new octave
// is scrolled on screen.
void addDesktopHabits(PianoKeyLayer* keyboard, ComputerKeyboard* computer) {
    scrollWithTheWheel(keyboard);
    // Without marks the two hooks below are still set, so notices and scrolling do not depend on
    // the labels.
    if (ComputerKeyMarks* marks = ComputerKeyMarks::create(keyboard, computer))
        keyboard->addChild(marks, kKeyMarksZOrder);
    computer->setNoticeHook([](const std::string& text) { PlayNotice::showOnRunningScreen(text); });
    computer->setOctaveMovedHook([keyboard, computer] {
        // The marks are read when the hook runs, so they belong to the octave in force at that
        // moment. The first and last mark serve as the two ends of the range to show, which counts
        // on getMarks listing keys in order. The empty check comes first because front() and
        // back() are undefined on an empty vector.
        const std::vector<ComputerKeyMap::Mark> marks = computer->getMap().getMarks();
        if (!marks.empty()) bringKeysIntoView(keyboard, marks.front().keyIndex, marks.back().keyIndex);
    });
}

}  // namespace

PianoKeyLayer* createPlayedKeyboard(const std::string& prefix, float blackKeyPosY) {
    PianoKeyLayer* keyboard = createKeyboard("keyLayer1", prefix, blackKeyPosY);
    if (!keyboard) return nullptr;
    ComputerKeyboard* computer = ComputerKeyboard::create(keyboard);
    keyboard->addChild(computer);
    if (computer && DesktopHabits::isEnabled()) addDesktopHabits(keyboard, computer);
    keyboard->listenForNotes();
    return keyboard;
}

PianoKeyLayer* createSecondKeyboard(PianoKeyLayer* played, const std::string& prefix, float blackKeyPosY) {
    constexpr int kChannel = 1;  // MIDI's channel 2
    PianoKeyLayer* keyboard = createKeyboard("keyLayer2", prefix, blackKeyPosY);
    // Leaving here keeps the channels of the played keyboard as they were, so the notes of channel
    // 2 are not given up to a keyboard that does not exist.
    if (!keyboard) return nullptr;
    keyboard->setChannel(kChannel);
    if (DesktopHabits::isEnabled()) scrollWithTheWheel(keyboard);
    // The mask has one bit for each channel: 1u << 1 is 2, the second channel alone. The same mask
    // goes to both calls, so what this keyboard takes is exactly what the other one leaves.
    keyboard->listenForNotes(1u << kChannel);
    played->leaveChannels(1u << kChannel);
    return keyboard;
}

void bindSustainButton(stage::Node* node) {
    // The cast gives null both for a null node and for a node that is not a button, so a layout
    // without the button needs no check by the caller.
    auto* button = dynamic_cast<stage::Button*>(node);
    if (!button) return;
    button->setVisible(ProgramSettings::getInstance()->getDamper());
    button->addTouchEventListener([](stage::Ref*, int phase) {
        const auto touch = static_cast<stage::TouchPhase>(phase);
        // A finger sliding on the button must not change sustain. Of the remaining phases, Began
        // holds it and any other lets it go; without this return the first small movement would
        // release it.
        if (touch == stage::TouchPhase::Moved) return;
        Damper::getInstance()->setSustain(Damper::SustainSource::Screen, touch == stage::TouchPhase::Began);
    });
}

void showSustainButton(stage::Node* screen, bool visible) {
    // Each step down the tree passes a null on to the next, so a null screen or a missing level
    // ends in doing nothing.
    stage::Node* root = screen ? screen->getChildByTag(kBarLayoutTag) : nullptr;
    stage::Node* bar = root ? root->getChildByName("Image_1") : nullptr;
    if (stage::Node* button = bar ? bar->getChildByName("Button_sustain") : nullptr) button->setVisible(visible);
}

ZP_ControlLine* addScrollBar(stage::Node* screen, const std::string& name, stage::Vec2 centre, int zOrder,
                             stage::Control::Handler onValueChanged) {
    ZP_ControlLine* bar =
        ZP_ControlLine::create(stage::Sprite::createWithSpriteFrameName("piano_t.png"),
                               stage::Sprite::createWithSpriteFrameName("btn_icon_slide_select_piano.png"),
                               stage::Sprite::createWithSpriteFrameName("btn_icon_slide_select_piano.png"));
    if (!bar) {
        stage::logWarning("play screen: scroll bar %s left out, its pictures are missing", name.c_str());
        return nullptr;
    }
    bar->setPosition(centre);
    screen->addChild(bar, zOrder);
    bar->setName(name);
    // Attached last, so placing and naming the bar cannot reach the handler, while a value set by
    // the caller afterwards does.
    bar->addTargetWithActionForControlEvents(std::move(onValueChanged), stage::Control::ValueChanged);
    return bar;
}

void restoreScrollBar(ZP_ControlLine* bar, float scale, float value) {
    if (!bar) return;
    bar->setScale(scale);
    bar->setValue(value);
}
