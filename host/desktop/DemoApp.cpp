/*
 * Builds one scene with two rows of touchable keys and runs it. The search folders are set first,
 * because the key sheet is then asked for by bare file name. loadKeyLook picks the pictures once
 * for both rows, makeKeyRow lays out the keys in the row's own coordinates, and makeTouchable
 * gives each key a listener that swaps its picture and plays its sample. Scale and position alone
 * turn the second row into a mirror of the first.
 */
#include "host/desktop/DemoApp.h"

#include <SDL.h>

#include <string>

#include "stage/core/ColorLayer.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/TouchOneByOneListener.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/Log.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/render/Label.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"

using namespace stage;

namespace {

constexpr int kKeyCount = 7;
const char* const kNoteNames[kKeyCount] = {"C4", "D4", "E4", "F4", "G4", "A4", "B4"};
// C4 is the 24th white key from A0.
constexpr int kFirstSample = 24;

// A white key drawn in memory, for when the key sheet is not there.
SpriteFrame* plainKeyFrame() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 120, 300, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 250, 250, 245, 255));
    return SpriteFrame::createWithTexture(Texture::createWithSurface(surface, "plain key"));
}

struct KeyLook {
    RefPtr<SpriteFrame> normal, lit;
};

KeyLook loadKeyLook() {
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("pianoKey.plist");
    KeyLook look{frames.getSpriteFrameByName("dou_key_w_1.png"), frames.getSpriteFrameByName("dou_key_w_on_1.png")};
    if (!look.normal) {
        log("Demo: no key sheet; drawing plain keys");
        look.normal = plainKeyFrame();
    }
    // This comes after the plain key is chosen, so without the sheet both pictures are the plain
    // key and a touch changes nothing on screen.
    if (!look.lit) look.lit = look.normal;
    return look;
}

// Lights the key while a finger is on it, and sounds its note.
void makeTouchable(Sprite* key, const KeyLook& look, const std::string& sample) {
    auto* listener = TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    // look and sample are captured by value because the callbacks run long after the caller's
    // locals are gone.
    listener->onTouchBegan = [key, look, sample](Touch* touch) {
        // Testing in the key's own coordinates lets one rectangle serve both rows, whatever their
        // scale or flip.
        Vec2 local = key->convertTouchToNodeSpace(touch);
        const Size& size = key->getContentSize();
        if (!Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
        key->setSpriteFrame(look.lit.get());
        SoundPlayer::getInstance().playEffect(sample, false, 1, 0, 1);
        return true;
    };
    listener->onTouchEnded = [key, look](Touch*) { key->setSpriteFrame(look.normal.get()); };
    // A cancelled touch must restore the picture too, or the key would stay lit.
    listener->onTouchCancelled = listener->onTouchEnded;
    SceneManager::getInstance().getEventDispatcher().addListener(listener, key);
}

// A row of keys standing on `baseline`; mirrored rows hang from it upside down.
Node* makeKeyRow(const KeyLook& look, const std::string& namePrefix) {
    Node* row = Node::create();
    for (int i = 0; i < kKeyCount; ++i) {
        Sprite* key = Sprite::createWithSpriteFrame(look.normal.get());
        float width = key->getContentSize().width;
        key->setAnchorPoint(Vec2(0.5f, 0));
        // The keys are centred on x = 640 with gaps of 4. For a width of 120 the step is 124, so
        // key 0 stands at 640 - 3 * 124 = 268, key 3 at 640 and key 6 at 1012.
        key->setPosition(640 + (i - (kKeyCount - 1) / 2.0f) * (width + 4), 0);
        key->setName(namePrefix + std::to_string(i));
        Label* note = Label::createWithSystemFont(kNoteNames[i], "Arial", 35);
        note->setTextColor(Color4B{0, 0, 0, 255});
        note->setPosition(width / 2, 40);
        key->addChild(note);
        makeTouchable(key, look, "w_" + std::to_string(kFirstSample + i) + ".mp3");
        row->addChild(key);
    }
    return row;
}

}  // namespace

bool DemoApp::applicationDidFinishLaunching() {
    FileLocator::getInstance().setResolutionFolders({"fonts", "res/sounds", "res/picture"});
    SceneManager& manager = SceneManager::getInstance();
    manager.setDesignResolution(Size(1280, 720), ResolutionPolicy::ShowAll);

    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color3B{24, 40, 72}, 255));
    KeyLook look = loadKeyLook();

    Node* lower = makeKeyRow(look, "key");
    lower->setScale(0.8f);
    // Scaling moves the row's centre from 640 to 512, and 128 more brings it back to 640.
    lower->setPosition(128, 0);
    scene->addChild(lower);
    // The second player's row: flipped about the screen's middle, keys facing down.
    Node* upper = makeKeyRow(look, "top");
    upper->setScale(0.8f, -0.8f);
    // The negative scale makes the keys grow downwards from the top edge: one 300 high reaches
    // from 720 to 720 - 240 = 480.
    upper->setPosition(128, 720);
    scene->addChild(upper);

    Label* title = Label::createWithSystemFont("Glissando 钢琴", "Arial", 48);
    title->setPosition(640, 360);
    scene->addChild(title);

    manager.runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() { SceneManager::getInstance().stopAnimation(); }

void DemoApp::applicationWillEnterForeground() { SceneManager::getInstance().startAnimation(); }
