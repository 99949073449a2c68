/*
 * Gives the panel tests a real recordings folder on disk, a test host that names it, and a running
 * game scene to open panels on. A test fills the folder first, then calls runScreen and openList,
 * and reaches the rows through helpers that find a widget by row index and name. Taps end as
 * touches in the scene manager's dispatcher at world points, so a row has to be scrolled into view
 * before its point is worked out.
 */
#include "tests/classes/panels/PanelFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Classes/Settings/UserData.h"
#include "Classes/Shell/GameScene.h"
#include "stage/input/EventDispatcher.h"
#include "stage/ui/Text.h"
#include "tests/support/TestJvm.h"

namespace fs = std::filesystem;

void PanelFixture::SetUp() {
    AppTestEnvironment::SetUp();
    UserData::getInstance()->isHaveSaveFile();
    folder = tempFolder / "recordings";
    ASSERT_TRUE(fs::create_directory(folder));
    TestJvm::setSavePath(savePath());
}

// A test may leave the folder closed; the temporary folder could not be removed then.
void PanelFixture::TearDown() {
    AppTestEnvironment::TearDown();
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, ignored);
}

void PanelFixture::addFile(const std::string& name) const { std::ofstream(folder + "/" + name) << "ID3"; }

void PanelFixture::addFolder(const std::string& name) const { fs::create_directory(folder + "/" + name); }

void PanelFixture::emptyFolder() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

std::vector<std::string> PanelFixture::folderEntries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

stage::Node* PanelFixture::runScreen(int layoutIndex) {
    // Set before createScene, since the scene takes its play screen from this index.
    UserData::getInstance()->setCurIndex(layoutIndex);
    manager().runWithScene(GameScene::createScene());
    step();
    TestJvm::takeCalls();
    sounds.clear();
    return runningScreen();
}

RecordLayer* PanelFixture::openList() {
    RecordLayer* list = RecordLayer::create();
    runningScreen()->addChild(list, 999);
    stepSeconds(0.5);
    return list;
}

stage::Node* PanelFixture::openPanel() {
    stage::Node* screen = runningScreen();
    return screen ? screen->getChildByName("haveWindows") : nullptr;
}

std::vector<std::string> PanelFixture::shownNames(RecordLayer* list) {
    std::vector<std::string> names;
    for (size_t row = 0; row < list->getListView()->getItemCount(); ++row) {
        auto* text = dynamic_cast<stage::Text*>(rowWidget(list, row, "Text_name"));
        // A row without the text widget gives a marker instead of a null access, and the test's
        // comparison then shows which row it was.
        names.push_back(text ? text->getString() : "<no Text_name>");
    }
    return names;
}

std::vector<int> PanelFixture::rowTags(RecordLayer* list, const std::string& widget) {
    std::vector<int> tags;
    for (size_t row = 0; row < list->getListView()->getItemCount(); ++row) {
        stage::Widget* found = rowWidget(list, row, widget);
        // Row tags count from 0, so -100 cannot be mistaken for one.
        tags.push_back(found ? found->getTag() : -100);
    }
    return tags;
}

stage::Widget* PanelFixture::rowWidget(RecordLayer* list, size_t row, const std::string& widget) {
    // The image is a child of the row and the other widgets are looked up directly below the
    // image. The result is null when that child is missing or is no Widget.
    stage::Node* image = list->getListView()->getItem(row)->getChildByName("Image");
    return dynamic_cast<stage::Widget*>(widget == "Image" ? image : image->getChildByName(widget));
}

void PanelFixture::scrollToRow(RecordLayer* list, size_t row) {
    stage::ListView* view = list->getListView();
    float top = 0;
    // Adds up the rows above: row 2 gives the heights of rows 0 and 1 plus two margins, row 0
    // gives 0.
    for (size_t i = 0; i < row; ++i) top += view->getItem(i)->getContentSize().height + view->getItemsMargin();
    view->setScrollOffset(top);
}

void PanelFixture::tapImageAt(RecordLayer* list, size_t row, float fraction) {
    scrollToRow(list, row);
    stage::Widget* image = rowWidget(list, row, "Image");
    const stage::Size size = image->getContentSize();
    tapAt(image->convertToWorldSpace({size.width * fraction, size.height / 2}));
}

void PanelFixture::tapRowWidget(RecordLayer* list, size_t row, const std::string& widget) {
    scrollToRow(list, row);
    tapNode(rowWidget(list, row, widget));
}

void PanelFixture::tapAt(stage::Vec2 point) {
    stage::EventDispatcher& dispatcher = manager().getEventDispatcher();
    // Both events use touch id 0 and the same point with no frame between them, so the tap is
    // complete on return.
    dispatcher.touchDown(0, point);
    dispatcher.touchUp(0, point);
}
