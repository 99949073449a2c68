/*
 * Puts the app's singletons into a known state around each test and gives the test hands to drive
 * them. SetUp builds on the base stage: resource lookup, preferences, scene manager and view,
 * sound recorder and JVM host, and last the sprite sheets, whose bare file names need the lookup
 * set first. The remaining helpers advance frames, inject touches and keys through the event
 * dispatcher, and walk the running scene's node tree.
 */
#include "tests/support/AppTestEnvironment.h"

#include <cmath>
#include <cstdlib>

#include "stage/input/EventDispatcher.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "tests/support/TestJvm.h"

namespace {

constexpr int kLayoutRootTag = 111;

}  // namespace

const std::vector<std::string>& AppTestEnvironment::resolutionFolders() {
    static const std::vector<std::string> folders{"fonts", "res/sounds", "res/picture", "res/picture/ask"};
    return folders;
}

const std::vector<std::string>& AppTestEnvironment::sheetNames() {
    static const std::vector<std::string> names{"gameLayer", "pianoKey", "starLayer"};
    return names;
}

AppTestEnvironment::AppTestEnvironment(Start startAt) : start(startAt) {}

void AppTestEnvironment::configureFileLocator() {
    const char* source = std::getenv("GLISSANDO_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "GLISSANDO_SOURCE_DIR is not set";
    stage::FileLocator& locator = stage::FileLocator::getInstance();
    locator.setDefaultRoot(std::string(source) + "/Resources");
    locator.addSearchPath("res");
    locator.setResolutionFolders(resolutionFolders());
}

void AppTestEnvironment::SetUp() {
    StageFixture::SetUp();
    if (start != Start::AsLaunched) configureFileLocator();

    preferencePath = tempFolder / "preferences.xml";
    stage::PreferenceStore::getInstance().setFilePath(preferencePath);

    manager().setDesignResolution({1280, 720}, stage::ResolutionPolicy::ShowAll);
    manager().setAnimationInterval(kFrame);
    manager().setDisplayStats(false);
    view = stage::OffscreenView::create(1280, 720);
    ASSERT_NE(view, nullptr);
    // The manager gets a bare pointer; the fixture's unique_ptr keeps ownership of the view.
    manager().setView(view.get());

    stage::SoundPlayer::setInstance(&sounds);
    TestJvm::reset();

    if (start == Start::WithSheets) loadSheets();
}

void AppTestEnvironment::TearDown() {
    // A decode still in flight finishes on this stage, not half-way through its end.
    stage::TextureCache::getInstance().waitForAsyncLoads();
    StageFixture::TearDown();
}

void AppTestEnvironment::stepSeconds(double seconds) {
    // The small allowance keeps rounding from losing a frame: 0.05 s at 1/60 s may divide to just
    // under 3 and still counts as 3. For 0.04 s the quotient is 2.4, so two whole frames run and
    // the remaining 0.0067 s or so goes in one shorter step. A remainder of a microsecond or less
    // is dropped.
    const double frames = seconds / double(kFrame);
    const int whole = static_cast<int>(std::floor(frames + 1e-6));
    step(whole);
    const double rest = seconds - whole * static_cast<double>(kFrame);
    if (rest > 1e-6) manager().step(static_cast<float>(rest));
}

void AppTestEnvironment::tapNode(stage::Node* node, int touchId) {
    ASSERT_NE(node, nullptr) << "no node to tap";
    const stage::Size size = node->getContentSize();
    // The middle is taken in the node's own coordinates, (50, 20) for a 100 × 40 node, and then
    // converted, because the dispatcher is handed world positions.
    const stage::Vec2 centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
    stage::EventDispatcher& dispatcher = manager().getEventDispatcher();
    dispatcher.touchDown(touchId, centre);
    dispatcher.touchUp(touchId, centre);
}

void AppTestEnvironment::clickKey(int keyCode) { manager().getEventDispatcher().keyClick(keyCode); }

stage::Node* AppTestEnvironment::runningScreen() {
    stage::Scene* scene = manager().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front().get();
}

stage::Node* AppTestEnvironment::findByPath(const std::vector<std::string>& path) {
    stage::Node* screen = runningScreen();
    return screen ? findByPath(screen->getChildByTag(kLayoutRootTag), path) : nullptr;
}

stage::Node* AppTestEnvironment::findByPath(stage::Node* from, const std::vector<std::string>& path) {
    // The null check comes before each lookup, so a miss ends the walk at the next name and a miss
    // on the last name is returned as null. An empty path gives back the starting node.
    for (const std::string& name : path) {
        if (!from) return nullptr;
        from = from->getChildByName(name);
    }
    return from;
}

void AppTestEnvironment::loadSheets() {
    for (const std::string& base : sheetNames()) {
        // The texture comes first because the frames are registered against it. A failed assertion
        // leaves the function at once, so the sheets after it stay unloaded.
        stage::Texture* texture = stage::TextureCache::getInstance().getTexture(base + ".png");
        ASSERT_NE(texture, nullptr) << "sheet picture " << base << ".png is missing";
        ASSERT_TRUE(stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(base + ".plist", texture))
            << "sheet " << base << ".plist added no frames";
    }
}
