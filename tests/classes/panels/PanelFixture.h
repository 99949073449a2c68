#pragma once
// The app fixture with a real recordings folder that the test host names, and the game
// scene of a play screen to open panels on.
#include <string>
#include <vector>

#include "Classes/Panels/RecordLayer.h"
#include "stage/core/Node.h"
#include "stage/ui/Widget.h"
#include "tests/support/AppTestEnvironment.h"

class PanelFixture : public AppTestEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder as the host returns it, with the trailing "/".
    std::string savePath() const { return folder + "/"; }
    void addFile(const std::string& name) const;
    void addFolder(const std::string& name) const;
    void emptyFolder() const;
    // Every entry's name, sorted.
    std::vector<std::string> folderEntries() const;

    // Runs the game scene with the play screen of `layoutIndex` (0 duel, 1 single,
    // 2 double) and returns the screen; host calls so far are dropped.
    stage::Node* runScreen(int layoutIndex = 1);
    // Adds a new list to the running screen and lets it pop in.
    RecordLayer* openList();
    // The running screen's panel, if one is open.
    static stage::Node* openPanel();

    // Each row's shown name, top to bottom.
    static std::vector<std::string> shownNames(RecordLayer* list);
    // The tags of a widget of every row ("Image" or a child of it).
    static std::vector<int> rowTags(RecordLayer* list, const std::string& widget);
    static stage::Widget* rowWidget(RecordLayer* list, size_t row, const std::string& widget);
    // Scrolls the list so that the row is in view.
    static void scrollToRow(RecordLayer* list, size_t row);
    // A tap on row `row`'s image at this fraction of its width, half way up.
    static void tapImageAt(RecordLayer* list, size_t row, float fraction);
    // Both scroll the row into view first.
    static void tapRowWidget(RecordLayer* list, size_t row, const std::string& widget);
    static void tapAt(stage::Vec2 point);

    std::string folder;
};
