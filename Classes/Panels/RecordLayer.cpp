/*
 * Lists the recordings in the host's save folder and plays, renames, deletes and shares them
 * through the host and RecordingPair. init scans the folder into recordNames, then addListView
 * fetches a length for each, so recordNames and recordLengths run in parallel and must change
 * together. The widgets of a row carry its index as their tag, which rowOf turns back into an
 * index; a deletion must therefore retag the rows. isPlaying, playingIndex and playingFile hold
 * the playback state. A rename spans two calls, and selectedIndex and selectedName keep the row
 * while the dialog is open.
 */
#include "Classes/Panels/RecordLayer.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "Classes/Common/GameManager.h"
#include "Classes/Common/LayoutRoot.h"
#include "Classes/Panels/MsgBoxManager.h"
#include "Classes/Panels/PanelMotion.h"
#include "Classes/Panels/RecordingPair.h"
#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/HostMethods.h"
#include "Classes/ZP/ZP_JniManage.h"
#include "stage/actions/CallFunction.h"
#include "stage/actions/Delay.h"
#include "stage/actions/FadeOut.h"
#include "stage/actions/Sequence.h"
#include "stage/core/SceneManager.h"
#include "stage/input/TouchPoint.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/Log.h"
#include "stage/ui/Panel.h"
#include "stage/ui/Text.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEnding = ".mp3";
// The desktop keeps a recording's notes beside it under the same name, as a MIDI file.
constexpr const char* kTakeEnding = ".mid";
// Names up to this many bytes are shown as they are; mySubstr measures only longer ones.
constexpr size_t kNameBytes = 40;
// What a row's name field holds, in the width units of mySubstr.
constexpr int kRowWidth = 600;
// Longer than any recording; what lies beyond (or is no number) the host cannot have meant.
constexpr double kLongestLength = 1e9;
// Touches that begin outside this rectangle, left of or below the card, close the list.
constexpr stage::Rect kCardArea(450, 120, 1280, 720);
constexpr stage::Color3B kPlayingTint{65, 239, 16};
constexpr uint8_t kPressedOpacity = 150;
constexpr int kLayoutTag = 111;
constexpr float kNoticeShown = 2.5f;
constexpr float kNoticeFade = 0.5f;

ZP_JniManage* host() { return ZP_JniManage::sharedManage(); }

// Asked of the host at each use. File names are appended to it in the log lines without a
// separator, so those paths read right only if it ends in a slash.
std::string savePath() { return host()->getStaticMethodWithString_R(kAppActivityClass, HostMethods::getSavePath.name); }

std::string fileNameOf(const std::string& name) { return name + kEnding; }

std::string takeFileNameOf(const std::string& name) { return name + kTakeEnding; }

// The comparison is exact, so a file ending in ".MP3" is not listed.
bool endsWithEnding(std::string_view file) { return file.ends_with(kEnding); }

// Links followed; an entry whose status cannot be read is none.
bool isRegularFile(int folder, const dirent& entry) {
    // The directory entry usually tells the type already, which saves a status call for each plain
    // file. Only links and file systems that report no type need the call below.
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat status {};
    return fstatat(folder, entry.d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

// Single bytes by how wide their glyphs run: digits and punctuation, capitals, the rest.
int byteWidth(signed char c) {
    // For example '7' counts 30, 'A' 21 and 'a' 17. A stray byte from 0x80 up is negative as a
    // signed char and so falls into the first group.
    if (c <= 64) return 30;
    if (c <= 96) return 21;
    return 17;
}

// Two-byte characters (Cyrillic, Greek, accented Latin) run about as wide as capitals;
// three- and four-byte ones (Chinese, Japanese, emoji) are drawn wide.
constexpr int kTwoByteWidth = 21;
constexpr int kWideWidth = 30;

struct Character {
    size_t bytes;
    int width;
};

// The character starting at `at`: its lead byte and the continuation bytes that follow
// it, so a cut never falls inside one. A broken sequence ends at its last good byte.
Character characterAt(const std::string& name, size_t at) {
    const auto lead = static_cast<unsigned char>(name[at]);
    // The lead byte promises the length: 0xD0 gives 2, 0xE4 gives 3, 0xF0 gives 4. A stray
    // continuation byte, below 0xC0, counts as a character of its own.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t bytes = 1;
    // The size test comes before the read, so a name that breaks off inside a character is not
    // read past its end.
    while (bytes < length && at + bytes < name.size() && (static_cast<unsigned char>(name[at + bytes]) & 0xC0) == 0x80)
        ++bytes;
    // The width follows the promised length and not the bytes found, so a truncated wide character
    // still counts as wide.
    const int width = length == 1   ? byteWidth(static_cast<signed char>(lead))
                      : length == 2 ? kTwoByteWidth
                                    : kWideWidth;
    return {bytes, width};
}

// Spaces alone show as a blank row, as an empty name would.
bool isBlank(const std::string& name) { return name.find_first_not_of(' ') == std::string::npos; }

// NaN fails both comparisons and is refused as well. The upper bound also keeps the casts to int
// in convertTimesToStr within range.
bool isSafeLength(double seconds) { return seconds >= 0 && seconds < kLongestLength; }

// Notes whose recording is gone (a kill between the two files' renames or deletes) stay
// as they are; a new recording or a rename never takes their name.
void logTakesWithoutRecording(const std::string& folder, const std::vector<std::string>& takes,
                              const std::vector<std::string>& names) {
    // The names must already be sorted in descending order, and the search needs the same
    // std::greater, or it would miss names that are there.
    for (const std::string& take : takes)
        if (!std::binary_search(names.begin(), names.end(), take, std::greater<>()))
            stage::log("%s%s has no recording %s beside it: kept as it is, paired with no other recording",
                       folder.c_str(), takeFileNameOf(take).c_str(), fileNameOf(take).c_str());
}

// A null parent, a missing child and a child of another type all give null, so lookups can be
// chained and tested once at the end.
template <class T>
T* childNamed(stage::Node* parent, const std::string& name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

}  // namespace

RecordLayer* RecordLayer::create() { return initialised(new RecordLayer()); }

bool RecordLayer::init() {
    if (!Layer::init()) return false;
    // playbackFinishedOnRunningScreen finds the list by this name.
    setName("haveWindows");
    // Scanned before the layout is loaded, because addListView needs the names to decide between
    // filling the list and emptying it.
    resetFileData();
    dim = stage::ColorLayer::create(stage::Color3B::black, 0);
    addChild(dim);
    // Added after the dim layer, so the card is drawn above it. It also sets panelNode, which
    // runPanelOpening needs.
    if (!loadLayout()) return false;
    addListView();

    listenForClosing(this, kCardArea, [this] { removeLayerAtion(); });
    runPanelOpening(dim, panelNode);
    listenForBackKey(this, [this] { removeLayerAtion(); });
    return true;
}

bool RecordLayer::loadLayout() {
    stage::Node* root = addLayoutRoot(this, "MusicLayer.csb", kLayoutTag);
    if (!root) return false;
    panelNode = root->getChildByName("Node_1");
    // A missing Node_1 gives a null list too, so the one test of listView covers both.
    listView = childNamed<stage::ListView>(panelNode, "ListView");
    if (!listView) stage::logWarning("RecordLayer: MusicLayer.csb has no Node_1/ListView");
    return listView != nullptr;
}

// --- the folder ------------------------------------------------------------------------

void RecordLayer::resetFileData() {
    const std::string folder = savePath();
    stage::log("遍历文件夹目录：%s", folder.c_str());
    recordNames = getFilePathAtVec(folder);
}

std::vector<std::string> RecordLayer::getFilePathAtVec(const std::string& folder) {
    // Straight from the directory: the standard library's iterator makes a path object of
    // every entry, which was most of a large folder's scan.
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(folder.c_str()), closedir);
    // The holder closes the directory on every way out and does not call closedir for a null one.
    if (!directory) {
        stage::log("cannot open %s", folder.c_str());
        return {};
    }
    std::vector<std::string> names;
    std::vector<std::string> takes;
    while (const dirent* entry = readdir(directory.get())) {  // NOLINT(concurrency-mt-unsafe): own stream
        const std::string_view file = entry->d_name;
        // Notes are collected only for the log below, so their file type is not checked.
        if (file.ends_with(kTakeEnding)) takes.emplace_back(file.substr(0, file.rfind('.')));
        if (!endsWithEnding(file) || !isRegularFile(dirfd(directory.get()), *entry)) continue;
        // Only the last ending goes: "a.b.mp3" becomes "a.b". The name is copied because the
        // entry's memory may be reused by the next readdir.
        names.emplace_back(file.substr(0, file.rfind('.')));
    }
    // std::string compares its bytes as unsigned values.
    std::sort(names.begin(), names.end(), std::greater<>());
    // Has to follow the sort, since it searches the names by halving.
    logTakesWithoutRecording(folder, takes, names);
    return names;
}

// --- the rows --------------------------------------------------------------------------

void RecordLayer::addListView() {
    if (recordNames.empty()) {
        // The layout brings a sample row along; without recordings it is taken out so that the
        // list shows empty.
        if (listView->getItemCount() > 0) listView->removeItem(0);
        return;
    }
    // The layout's first row serves as the pattern for all rows; without one there is nothing to
    // build from.
    stage::Widget* model = listView->getItem(0);
    if (!model) return;
    // One call into the host a recording, at every opening: the host reads each file.
    recordLengths.clear();
    for (const std::string& recordName : recordNames)
        recordLengths.push_back(getRecordMusciTimes(fileNameOf(recordName)));
    listView->setItemModel(model);
    // Binding and filling are kept apart because refillRow repeats only the filling; binding a row
    // again would add its listeners a second time.
    listView->bindItems(recordNames.size(), [this](stage::Widget* row, size_t index) {
        bindRow(row, static_cast<int>(index));
        fillRow(row, index);
    });
}

void RecordLayer::bindRow(stage::Widget* row, int rowTag) {
    auto* image = childNamed<stage::Widget>(row, "Image");
    if (!image) return;
    image->setCascadeOpacityEnabled(true);
    // The row's picture and its stop button share this handler, which tells them apart by the
    // widget's name.
    auto start = [this](stage::Ref* sender, int phase) { menuStartCallback(sender, phase); };
    image->addTouchEventListener(start);
    if (auto* stop = childNamed<stage::Widget>(image, "Button_stop")) stop->addTouchEventListener(start);
    const std::pair<const char*, stage::Widget::ClickHandler> clicks[] = {
        {"Button_edit", [this](stage::Ref* sender) { menuRenameCallback(sender); }},
        {"Button_share", [this](stage::Ref* sender) { menuShareCallback(sender); }},
        {"Button_delect", [this](stage::Ref* sender) { menuDeletCallback(sender); }},
    };
    for (const auto& [buttonName, handler] : clicks)
        if (auto* button = childNamed<stage::Widget>(image, buttonName)) button->addClickEventListener(handler);
    tagRow(row, rowTag);
}

void RecordLayer::tagRow(stage::Widget* row, int index) {
    auto* image = childNamed<stage::Widget>(row, "Image");
    if (!image) return;
    image->setTag(index);
    for (const char* button : {"Button_stop", "Button_edit", "Button_share", "Button_delect"})
        if (auto* widget = childNamed<stage::Widget>(image, button)) widget->setTag(index);
}

// After a removal the tags below the gap are one too high: with row 1 of four gone, tags 2 and 3
// must become 1 and 2, or a button would act on the wrong recording.
void RecordLayer::resetListViewTag() {
    for (stage::Widget* row : listView->getItems())
        if (const std::optional<size_t> index = listView->getItemIndex(row)) tagRow(row, static_cast<int>(*index));
}

void RecordLayer::fillRow(stage::Widget* row, size_t index) {
    auto* image = childNamed<stage::Widget>(row, "Image");
    // The index is not checked here, so it must lie within both recordNames and recordLengths.
    const std::string& recordName = recordNames[index];
    // A name entered in this list is in wholeNames and is shown in full, however long.
    if (auto* text = childNamed<stage::Text>(image, "Text_name"))
        text->setString(wholeNames.count(recordName) ? recordName : mySubstr(recordName, kNameBytes));
    if (auto* time = childNamed<stage::Text>(image, "Text_time"))
        time->setString(convertTimesToStr(recordLengths[index]));
    // Compared as int because playingIndex is -1 when no row is tinted, which no row's index
    // equals.
    if (auto* stop = childNamed<stage::Widget>(image, "Button_stop"))
        stop->setColor(static_cast<int>(index) == playingIndex ? kPlayingTint : stage::Color3B::white);
}

void RecordLayer::refillRow(size_t row) {
    if (stage::Widget* item = row < listView->getItemCount() ? listView->getItem(row) : nullptr) fillRow(item, row);
}

stage::Widget* RecordLayer::rowWidget(size_t row, const std::string& widgetName) const {
    if (row >= listView->getItemCount()) return nullptr;
    auto* image = childNamed<stage::Widget>(listView->getItem(row), "Image");
    return widgetName == "Image" ? image : childNamed<stage::Widget>(image, widgetName);
}

std::string RecordLayer::mySubstr(const std::string& name, size_t limit) {
    if (name.size() <= limit) return name;
    int width = 0;
    size_t taken = 0;
    // The character that crosses the limit is still kept. Of 50 lower-case letters, 35 measure 595
    // and the 36th makes 612, so 36 letters and the dots are shown. Of wide characters, 20 measure
    // exactly 600 and the 21st ends the name.
    while (taken < name.size()) {
        const Character character = characterAt(name, taken);
        width += character.width;
        taken += character.bytes;
        if (width > kRowWidth) return name.substr(0, taken) + "...";
    }
    // Many bytes need not be wide: 14 three-byte characters take 42 bytes but measure only 420, so
    // the name stays whole.
    return name;
}

float RecordLayer::getRecordMusciTimes(const std::string& fileName) {
    const double seconds =
        host()->getStaticMethodWithDouble_PR(kAppActivityClass, HostMethods::getRecordTime.name, fileName);
    // A length the host cannot give sensibly becomes 0, so the row shows "00:00" and recordLengths
    // still gets its entry.
    return isSafeLength(seconds) ? static_cast<float>(seconds) : 0.0f;
}

std::string RecordLayer::convertTimesToStr(double seconds) {
    if (!isSafeLength(seconds)) seconds = 0;
    // Fractions are dropped at each step: 3725.9 gives 1 hour, 2 minutes and 5 seconds, shown as
    // "01:02:05", while 59.9 gives "00:59".
    const int h = static_cast<int>(seconds / 3600);
    const int m = static_cast<int>((seconds - h * 3600) / 60);
    const int s = static_cast<int>(seconds - h * 3600 - m * 60);
    char text[32];
    if (h != 0)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", m, s);
    return text;
}

// --- play and stop ---------------------------------------------------------------------

void RecordLayer::menuStartCallback(stage::Ref* sender, int phase) {
    auto* widget = dynamic_cast<stage::Widget*>(sender);
    if (!widget) return;
    const bool isImage = widget->getName() == "Image";
    switch (static_cast<stage::TouchPhase>(phase)) {
        case stage::TouchPhase::Began: {
            if (!isImage) return;
            // Only the left part of a row plays; its right part holds the other buttons.
            const stage::Rect box = widget->getBoundingBox();
            const stage::Rect playArea(box.origin, stage::Size(box.size.width / 1.8f, box.size.height));
            isImagePressed = playArea.containsPoint(widget->convertToNodeSpace(widget->getTouchBeganPosition()));
            if (isImagePressed) widget->setOpacity(kPressedOpacity);
            return;
        }
        case stage::TouchPhase::Cancelled:
            if (!isImage) return;
            widget->setOpacity(255);
            isImagePressed = false;
            return;
        case stage::TouchPhase::Ended: {
            // isImagePressed was settled when the touch began, so a release after a press on the
            // row's right part does nothing. The stop button has no such condition.
            if (isImage && !isImagePressed) return;
            if (isImage) widget->setOpacity(255);
            size_t row = 0;
            // While something plays, a touch on whichever row only stops it; starting another
            // recording takes a second touch.
            if (rowOf(sender, row)) {
                if (isPlaying)
                    stopPlaying();
                else
                    startPlaying(row);
            }
            GameManager::getInstance()->playBtnEffect2();
            isImagePressed = false;
            return;
        }
        case stage::TouchPhase::Moved: return;
    }
}

void RecordLayer::startPlaying(size_t row) {
    // Kept with its ending, since playbackFinished compares it with the file name the host
    // reports.
    playingFile = fileNameOf(recordNames[row]);
    host()->getStaticMethodWithString_P(kAppActivityClass, HostMethods::initPlayerWithFile.name, playingFile);
    stage::log("%s", playingFile.c_str());
    // Set before the refill, because fillRow picks the tint by comparing the row with
    // playingIndex.
    playingIndex = static_cast<int>(row);
    refillRow(row);
    isPlaying = true;
}

void RecordLayer::stopPlaying() {
    // The state is cleared before the host is told, so a finish report that follows the stop finds
    // isPlaying false and is ignored.
    showStopped();
    host()->getStaticMethod(kAppActivityClass, HostMethods::stopMusic.name);
}

void RecordLayer::showStopped() {
    // The index is cleared before the row is filled again, or fillRow would tint it once more. It
    // is already -1 when the playing row was deleted, and then no row needs refilling.
    const int row = std::exchange(playingIndex, -1);
    if (row >= 0) refillRow(static_cast<size_t>(row));
    isPlaying = false;
}

void RecordLayer::playbackFinished(const std::string& fileName) {
    // The name is compared so that a late report about an earlier recording does not mark the
    // current one as stopped.
    if (isPlaying && fileName == playingFile) showStopped();
}

void RecordLayer::playbackFinishedOnRunningScreen(const std::string& fileName) {
    stage::log("playback finished: %s", fileName.c_str());
    stage::Scene* scene = stage::SceneManager::getInstance().getRunningScene();
    if (!scene) return;
    // The list hangs one level below a screen, hence the search among each screen's children. The
    // cast passes over the settings panel, which has the same name.
    for (const auto& screen : scene->getChildren())
        if (auto* list = dynamic_cast<RecordLayer*>(screen->getChildByName("haveWindows")))
            list->playbackFinished(fileName);
}

bool RecordLayer::rowOf(stage::Ref* sender, size_t& row) const {
    auto* node = dynamic_cast<stage::Node*>(sender);
    // Rejects unset, negative and outdated tags, so callers may index recordNames with the row
    // once this returns true; on false the row is left as it was.
    if (!node || node->getTag() < 0 || static_cast<size_t>(node->getTag()) >= recordNames.size()) return false;
    row = static_cast<size_t>(node->getTag());
    return true;
}

// --- rename, delete, share -------------------------------------------------------------

void RecordLayer::menuRenameCallback(stage::Ref* sender) {
    size_t row = 0;
    if (!rowOf(sender, row)) return;
    // The dialog answers in a later call, so the row and its name are remembered until then.
    selectedIndex = static_cast<int>(row);
    selectedName = recordNames[row];
    MsgBoxManager* box = MsgBoxManager::create();
    if (!box) return;
    box->setBoxInfo(this, &RecordLayer::reameRecordFile, selectedName, "Rename");
    box->initContentWithEditBox();
    // As a child of this layer the dialog does not outlast its target, which it does not own. The
    // order 999 puts it above the card.
    addChild(box, 999);
}

void RecordLayer::reameRecordFile(stage::Node* /*node*/, void* newName) {
    // The pointer is the dialog's text, valid during this call only, so it is copied first.
    const std::string recordName = newName ? static_cast<const char*>(newName) : "";
    stage::log("newName = %s", recordName.c_str());
    stage::log("selectFileName = %s", selectedName.c_str());
    const int row = selectedIndex;
    // Cleared before the tests, so every early return leaves no row selected and a second call
    // would stop at the range check.
    selectedIndex = -1;
    if (row < 0 || static_cast<size_t>(row) >= recordNames.size()) return;
    // The unchanged name is the file's own again: nothing to move, the name shown whole.
    if (recordName != selectedName && (!acceptName(recordName) || !renameFiles(recordName))) return;
    // Reached only when the files carry the new name or it was unchanged. The row keeps its place,
    // and the new name is sorted in at the next opening.
    recordNames[static_cast<size_t>(row)] = recordName;
    wholeNames.insert(recordName);
    refillRow(static_cast<size_t>(row));
}

bool RecordLayer::renameFiles(const std::string& newName) {
    // The reason comes back as text, and an empty one means success.
    const std::string why = RecordingPair(savePath(), selectedName).renameTo(newName);
    if (why.empty()) return true;
    showNotice("Could not rename \"" + selectedName + "\": " + why);
    return false;
}

bool RecordLayer::acceptName(const std::string& newName) {
    // The tests stop at the first that fails, so one notice is shown for each refused name.
    if (isBlank(newName)) {
        showNotice("A name cannot be empty");
        return false;
    }
    if (newName.find('/') != std::string::npos) {
        showNotice("A name cannot contain \"/\"");
        return false;
    }
    // Asked with the folder and not of recordNames, which is only as fresh as the scan made when
    // the list opened.
    if (RecordingPair::isNameTaken(savePath(), newName)) {
        showNotice("\"" + newName + "\" already exists");
        return false;
    }
    // This one concerns the old name: a recording still being written must not be moved.
    return !isBeingRecorded(selectedName);
}

bool RecordLayer::isBeingRecorded(const std::string& recording) {
    if (!RecordingPair(savePath(), recording).isBeingRecorded()) return false;
    showNotice("\"" + recording + "\" is being recorded: stop the recording first");
    return true;
}

void RecordLayer::menuDeletCallback(stage::Ref* sender) {
    size_t row = 0;
    if (!rowOf(sender, row)) return;
    const std::string recordName = recordNames[row];
    const std::string path = savePath() + fileNameOf(recordName);
    if (isBeingRecorded(recordName)) return;
    const RecordingPair::Removal removal = RecordingPair(savePath(), recordName).remove();
    stage::log(removal.removed ? "删除文件成功:%s" : "删除文件失败:%s", path.c_str());
    // A file someone else removed already is gone all the same; one still there keeps its row.
    if (!removal.why.empty()) {
        // Returning here, before the lists are touched, keeps row, name and length together for a
        // file that stays.
        showNotice("Could not delete \"" + recordName + "\": " + removal.why);
        return;
    }
    selectedIndex = static_cast<int>(row);
    // The name and the length go together; dropping just one would show later rows with their
    // neighbour's length.
    recordNames.erase(recordNames.begin() + static_cast<std::ptrdiff_t>(row));
    recordLengths.erase(recordLengths.begin() + static_cast<std::ptrdiff_t>(row));
    // A playing recording whose row goes plays on untinted; the next touch still stops it.
    if (playingIndex == selectedIndex)
        playingIndex = -1;
    else if (playingIndex > selectedIndex)
        --playingIndex;
    // The index of the playing row has moved along by now: with row 3 playing, deleting row 1
    // makes it 2, so the tint stays with its recording.
    listView->removeItem(row);
    // Must follow the removal, as the new tags come from the places the remaining rows now have.
    resetListViewTag();
    selectedIndex = -1;
}

void RecordLayer::menuShareCallback(stage::Ref* sender) {
    size_t row = 0;
    if (!rowOf(sender, row)) return;
    // The host gets the bare file name, without the folder, as it does for playing.
    const std::string file = fileNameOf(recordNames[row]);
    host()->getStaticMethodWithString_P(kAppActivityClass, HostMethods::shareRecord.name, file);
    stage::log("%s", file.c_str());
}

void RecordLayer::showNotice(const std::string& text) {
    // One notice at a time: a new one replaces the old instead of covering it.
    if (stage::Node* previous = panelNode->getChildByName("notice")) previous->removeFromParent();
    stage::Text* line = stage::Text::create(text, "Arial", 26);
    stage::Panel* notice = stage::Panel::create();
    notice->setName("notice");
    notice->setBackgroundColor(stage::Color4B{40, 30, 24, 230});
    // The text is created first so that it can be measured; the 48 leaves 24 on each side of it.
    notice->setContentSize(stage::Size(line->getContentSize().width + 48, 60));
    notice->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    // Without this the fade would act on the panel alone and leave the text at full strength.
    notice->setCascadeOpacityEnabled(true);
    line->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    line->setPosition(notice->getContentSize().width / 2, 30);
    notice->addChild(line);
    notice->setPosition(0, -240);
    panelNode->addChild(notice, 10);
    // The notice stands for 2.5 s, fades for 0.5 s and then removes itself. The action runs on the
    // notice, so the captured pointer is good when the call comes.
    notice->runAction(stage::Sequence::create({stage::Delay::create(kNoticeShown), stage::FadeOut::create(kNoticeFade),
                                               stage::CallFunction::create([notice] { notice->removeFromParent(); })}));
}

// --- closing ---------------------------------------------------------------------------

void RecordLayer::removeLayerAtion() {
    // Sent whether or not a row is tinted, so a recording whose row was deleted while it played
    // falls silent too.
    host()->getStaticMethod(kAppActivityClass, HostMethods::stopMusic.name);
    // Finish reports that arrive during the slide are ignored from here on.
    isPlaying = false;
    runPanelClosing(this, dim, [this] { removeNode(this); });
}

void RecordLayer::removeNode(stage::Node* node) {
    if (node) node->removeFromParent();
}
