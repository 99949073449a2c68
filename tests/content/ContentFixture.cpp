/*
 * Prepares a stage that reads layouts and sheet pictures from the source tree, and finds nodes in
 * them by a path of names. SetUp sets the file locator before loading the sheets, since their
 * files are found through it. Layouts are then loaded on demand and held by name until TearDown.
 */
#include "tests/content/ContentFixture.h"

#include <cstdlib>

#include "stage/core/SceneManager.h"
#include "stage/platform/FileLocator.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/ui/LayoutLoader.h"

const std::vector<std::string>& ContentFixture::sheetNames() {
    static const std::vector<std::string> names{"gameLayer", "pianoKey", "starLayer"};
    return names;
}

std::string ContentFixture::resourcesFolder() {
    const char* source = std::getenv("GLISSANDO_SOURCE_DIR");
    // Empty when the variable is unset; SetUp stops on that before the locator is given a root.
    return source ? std::string(source) + "/Resources" : std::string();
}

void ContentFixture::configureFileLocator() {
    stage::FileLocator& locator = stage::FileLocator::getInstance();
    locator.setDefaultRoot(resourcesFolder());
    locator.addSearchPath("res");
    locator.setResolutionFolders({"fonts", "res/sounds", "res/picture", "res/picture/ask"});
}

void ContentFixture::loadSheets() {
    for (const std::string& base : sheetNames()) {
        // The texture comes first because the frames in the list of the same base name are cut
        // from it.
        stage::Texture* texture = stage::TextureCache::getInstance().getTexture(base + ".png");
        // A failed ASSERT leaves this function at once, so later sheets stay unloaded; as a fatal
        // failure during SetUp it also keeps the test body from running.
        ASSERT_NE(texture, nullptr) << "sheet picture " << base << ".png cannot be loaded";
        ASSERT_TRUE(stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(base + ".plist", texture))
            << "frame list " << base << ".plist adds no frames";
    }
}

void ContentFixture::SetUp() {
    StageFixture::SetUp();
    ASSERT_FALSE(resourcesFolder().empty()) << "GLISSANDO_SOURCE_DIR is not set";
    configureFileLocator();
    manager().setDesignResolution({1280, 720}, stage::ResolutionPolicy::ShowAll);
    loadSheets();
}

// The layouts go before the stage their nodes belong to.
void ContentFixture::TearDown() {
    layouts.clear();
    StageFixture::TearDown();
}

stage::Node* ContentFixture::loadLayout(const std::string& name) {
    auto known = layouts.find(name);
    if (known != layouts.end()) return known->second.get();
    stage::Node* root = stage::LayoutLoader::loadLayout(name);
    if (root) {
        // The size must be set before doLayout, which arranges the children within it.
        root->setContentSize(stage::SceneManager::getInstance().getVisibleSize());
        stage::LayoutLoader::doLayout(root);
    }
    // A null root is stored too, so a layout that failed is not tried again in the same test.
    layouts.emplace(name, root);
    return root;
}

stage::Node* ContentFixture::findPath(stage::Node* from, const std::vector<std::string>& path, std::string& problem) {
    for (size_t depth = 0; depth < path.size() && from; ++depth) {
        const std::string& name = path[depth];
        int bearers = 0;
        // Counts all bearers instead of stopping at the first, so that a shared name is reported
        // as a problem.
        for (const auto& child : from->getChildren()) bearers += child->getName() == name ? 1 : 0;
        // The names already followed, for the message: if "c" is missing from a, b, c, it reads:
        // no child "c" under a → b.
        std::vector<std::string> reached(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
        if (bearers != 1) {
            problem = (bearers == 0 ? "no child \"" : "several children named \"") + name + "\" under " +
                      (reached.empty() ? std::string("the root") : joinPath(reached));
            return nullptr;
        }
        from = from->getChildByName(name);
    }
    // An empty path gives back `from` itself; a null `from` gives null and leaves `problem`
    // untouched.
    return from;
}

std::string ContentFixture::joinPath(const std::vector<std::string>& path) {
    std::string joined;
    for (const std::string& name : path) joined += (joined.empty() ? "" : " → ") + name;
    return joined;
}

std::string ContentFixture::loggedText() const {
    std::string text;
    for (const std::string& line : logs.getLines()) text += line + "\n";
    return text;
}
