#pragma once
// The app's content as the app finds it, on a stage of the test's own: the file locator
// rooted at the source tree's Resources/ with the search path and resolution folders the
// app sets up, a 1280 × 720 design space, and the three sheets in the sprite-frame
// cache. Every log line written from the start of SetUp is captured (muted) in `logs`,
// so a test can show what the engine said about the content.
#include <map>
#include <string>
#include <vector>

#include "stage/core/Node.h"
#include "stage/core/RefPtr.h"
#include "stage/platform/LogCapture.h"
#include "tests/support/StageFixture.h"

class ContentFixture : public StageFixture {
public:
    static const std::vector<std::string>& sheetNames();
    // The source tree's Resources folder.
    static std::string resourcesFolder();

    // Follows `path` from `from`, each name among the direct children of the node found
    // before, as the app looks widgets up. Null at the first name that is missing or
    // that more than one sibling bears (the app would get whichever comes first), with
    // what went wrong in `problem`.
    static stage::Node* findPath(stage::Node* from, const std::vector<std::string>& path, std::string& problem);
    static std::string joinPath(const std::vector<std::string>& path);

protected:
    void SetUp() override;
    void TearDown() override;

    // The layout as a screen sets it up: its root given the visible size and laid out.
    // Loaded once per test and kept alive by the fixture; null when it cannot be loaded.
    stage::Node* loadLayout(const std::string& name);

    // The captured lines, one per line, for failure messages.
    std::string loggedText() const;

    stage::LogCapture logs{true};

private:
    static void configureFileLocator();
    static void loadSheets();

    std::map<std::string, stage::RefPtr<stage::Node>> layouts;
};
