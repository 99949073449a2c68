#pragma once
// The recordings list: one row per ".mp3" file in the host's recordings folder, with
// its name and length, to play or stop, rename, share and delete. A play screen adds a
// new one at z-order 999 on every opening; it takes every touch while it is shown and
// closes on a tap left of or below its card, or on the back key.
//
// The list shows the folder as it was scanned, changed by this panel's own renames and
// deletes. Playback and sharing belong to the host; this panel only names the file.
#include <string>
#include <unordered_set>
#include <vector>

#include "stage/core/ColorLayer.h"
#include "stage/core/Layer.h"
#include "stage/ui/ListView.h"

class RecordLayer : public stage::Layer {
public:
    static RecordLayer* create();
    bool init() override;

    // The host's folder, scanned into the names.
    void resetFileData();
    // The names of the regular ".mp3" files (links followed) in `folder`, without the
    // ending, in descending byte order. Empty, logged, when the folder cannot be read.
    static std::vector<std::string> getFilePathAtVec(const std::string& folder);
    // One row per name, from the layout's template row. Only the rows around the view
    // exist, each bound to its recording as it comes in; every recording's length is asked
    // of the host here, once.
    void addListView();
    // Gives the widgets of every row that exists its item's index as tag, from 0.
    void resetListViewTag();
    // The name as a row shows it: whole when it is at most `limit` bytes long, otherwise
    // cut where its estimated width passes a row's, followed by "...".
    static std::string mySubstr(const std::string& name, size_t limit);
    // The host's length of the recording `fileName` (name and ".mp3"), in seconds.
    float getRecordMusciTimes(const std::string& fileName);
    // "mm:ss", or "hh:mm:ss" from one hour on.
    static std::string convertTimesToStr(double seconds);

    // Touch handler of a row's "Image" and "Button_stop": phase 0 began, 1 moved,
    // 2 ended inside, 3 cancelled.
    void menuStartCallback(stage::Ref* sender, int phase);
    void menuRenameCallback(stage::Ref* sender);
    void menuDeletCallback(stage::Ref* sender);
    void menuShareCallback(stage::Ref* sender);
    // The rename dialog's OK: `newName` is the entered text as a C string.
    void reameRecordFile(stage::Node* node, void* newName);

    void removeLayerAtion();
    void removeNode(stage::Node* node);

    // The host says the recording `fileName` played to its end: shown stopped, as the
    // list's own stop shows it, if it is the one this list plays; nothing otherwise.
    void playbackFinished(const std::string& fileName);
    // The same for the list open on the running play screen, if any.
    static void playbackFinishedOnRunningScreen(const std::string& fileName);

    // The card "Node_1", which the duel screen moves.
    stage::Node* getPanelNode() const { return panelNode; }
    stage::ListView* getListView() const { return listView; }
    const std::vector<std::string>& getRecordNames() const { return recordNames; }
    bool getIsPlaying() const { return isPlaying; }
    // The row of the rename in progress; -1 when none.
    int getSelectedIndex() const { return selectedIndex; }

private:
    RecordLayer() = default;

    bool loadLayout();
    void bindRow(stage::Widget* row, int tag);
    // "Image" and its four buttons carry the row's index.
    static void tagRow(stage::Widget* row, int index);
    // Shows recording `index` on the row: its name, its length if known, its play tint.
    void fillRow(stage::Widget* row, size_t index);
    void refillRow(size_t row);
    // The widget `name` of row `row`: its "Image" or a child of it; null when missing.
    stage::Widget* rowWidget(size_t row, const std::string& name) const;
    // The row a click came from, when it still shows a recording.
    bool rowOf(stage::Ref* sender, size_t& row) const;
    void startPlaying(size_t row);
    void stopPlaying();
    // The play tint off and nothing taken to play.
    void showStopped();
    // Whether `newName` may replace the name being changed; tells the user why not.
    bool acceptName(const std::string& newName);
    // A recording a recorder still writes keeps its name and its files; the user is told.
    bool isBeingRecorded(const std::string& recording);
    // Moves the recording being renamed (and its take) to `newName`; false, told, if it cannot.
    bool renameFiles(const std::string& newName);
    // A short line on the card that fades away.
    void showNotice(const std::string& text);

    std::vector<std::string> recordNames;
    std::vector<float> recordLengths;            // by row, as the host gave them at opening
    std::unordered_set<std::string> wholeNames;  // renamed here: shown uncut
    std::string selectedName;
    int selectedIndex = -1;
    int playingIndex = -1;    // the row tinted while its recording plays; -1 when none
    std::string playingFile;  // what the host was asked to play last
    bool isPlaying = false;
    bool isImagePressed = false;
    stage::ColorLayer* dim = nullptr;  // children: owned by the graph
    stage::Node* panelNode = nullptr;
    stage::ListView* listView = nullptr;
};
