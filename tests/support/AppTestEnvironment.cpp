#include "tests/support/AppTestEnvironment.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "stage/input/EventDispatcher.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/platform/SoundPlayer.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "tests/support/TestJvm.h"

namespace {

constexpr int kLayoutRootTag = 111;

std::string makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glissando-test-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

const std::vector<std::string>& AppTestEnvironment::resolutionFolders() {
    static const std::vector<std::string> folders{"fonts", "res/sounds", "res/picture", "res/picture/ask"};
    return folders;
}

const std::vector<std::string>& AppTestEnvironment::sheetNames() {
    static const std::vector<std::string> names{"gameLayer", "pianoKey", "starLayer"};
    return names;
}

AppTestEnvironment::AppTestEnvironment(bool loadSheetsUpFront) : loadSheetsUpFront(loadSheetsUpFront) {}

void AppTestEnvironment::configureFileLocator() {
    const char* source = std::getenv("GLISSANDO_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "GLISSANDO_SOURCE_DIR is not set";
    stage::FileLocator& locator = stage::FileLocator::getInstance();
    locator.reset();
    locator.setDefaultRoot(std::string(source) + "/Resources");
    locator.addSearchPath("res");
    locator.setResolutionFolders(resolutionFolders());
}

void AppTestEnvironment::SetUp() {
    configureFileLocator();

    tempFolder = makeTempFolder();
    ASSERT_FALSE(tempFolder.empty()) << "cannot make a temporary folder";
    preferencePath = tempFolder + "/preferences.xml";
    stage::PreferenceStore::getInstance().setFilePath(preferencePath);

    manager().reset();
    manager().setDesignResolution({1280, 720}, stage::ResolutionPolicy::ShowAll);
    manager().setAnimationInterval(kFrame);
    manager().setDisplayStats(false);
    view = stage::OffscreenView::create(1280, 720);
    ASSERT_NE(view, nullptr);
    manager().setView(view.get());

    stage::SoundPlayer::setInstance(&sounds);
    TestJvm::reset();

    if (loadSheetsUpFront) {
        loadSheets();
    } else {
        stage::SpriteFrameCache::getInstance().removeAll();
        stage::TextureCache::getInstance().removeAll();
    }
}

void AppTestEnvironment::TearDown() {
    // A decode still in flight would otherwise complete into the next test.
    stage::TextureCache::getInstance().waitForAsyncLoads();
    manager().reset();
    stage::SoundPlayer::setInstance(nullptr);
    stage::PreferenceStore::getInstance().setFilePath("");
    std::error_code ignored;
    if (!tempFolder.empty()) std::filesystem::remove_all(tempFolder, ignored);
}

void AppTestEnvironment::stepSeconds(double seconds) {
    const double frames = seconds / kFrame;
    const int whole = static_cast<int>(std::floor(frames + 1e-6));
    stepFrames(whole);
    const double rest = seconds - whole * static_cast<double>(kFrame);
    if (rest > 1e-6) manager().step(static_cast<float>(rest));
}

void AppTestEnvironment::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) manager().step(kFrame);
}

void AppTestEnvironment::tapNode(stage::Node* node, int touchId) {
    ASSERT_NE(node, nullptr) << "no node to tap";
    const stage::Size size = node->getContentSize();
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
    for (const std::string& name : path) {
        if (!from) return nullptr;
        from = from->getChildByName(name);
    }
    return from;
}

void AppTestEnvironment::loadSheets() {
    for (const std::string& base : sheetNames()) {
        stage::Texture* texture = stage::TextureCache::getInstance().getTexture(base + ".png");
        ASSERT_NE(texture, nullptr) << "sheet picture " << base << ".png is missing";
        ASSERT_TRUE(stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(base + ".plist", texture))
            << "sheet " << base << ".plist added no frames";
    }
}
