#pragma once
// A fixture that sets the app up as on the device, but offscreen and stepped by hand.
// Derive a test's fixture from it; on top of the stage and temporary folder of its
// base (StageFixture.h), every test gets:
//   - the file locator rooted at the source tree's Resources/ ($GLISSANDO_SOURCE_DIR),
//     with the search path "res" and the resolution folders "fonts", "res/sounds",
//     "res/picture", "res/picture/ask", so bare resource names resolve as in the app
//     (Start::AsLaunched leaves it as a new stage has it, for the app's launch to set up);
//   - the scene manager designed for 1280 × 720 show-all at 1/60 s, drawing into a
//     1280 × 720 offscreen view (getView() reads its pixels);
//   - a preference file of its own in the temporary folder, so every test starts as a
//     first run;
//   - the sheets "gameLayer", "pianoKey" and "starLayer" in the sprite-frame cache, so
//     screens can be built directly (Start::WithoutSheets and Start::AsLaunched leave
//     the texture and frame caches empty instead, e.g. to watch the loading scene fill
//     them);
//   - a RecordingSoundPlayer installed as the sound player (`sounds`);
//   - the JVM test host (tests/support/TestJvm.h) reset: host calls are recorded, read
//     them with TestJvm::takeCalls(), program results with TestJvm::setGiftNum() etc.;
//   - the log captured in `logs` (muted on stderr).
// Time moves only when the test steps: nothing here sleeps or reads the clock.
//
// Link the CMake target glissando_app_test_env (it brings the JVM test host along) and
// register the binary with JVM.
#include <memory>
#include <string>
#include <vector>

#include "stage/core/Node.h"
#include "stage/platform/LogCapture.h"
#include "stage/render/OffscreenView.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/StageFixture.h"

class AppTestEnvironment : public StageFixture {
public:
    // The bare-name lookup order the app sets up.
    static const std::vector<std::string>& resolutionFolders();
    // The three sheets' base names, in load order.
    static const std::vector<std::string>& sheetNames();

protected:
    enum class Start { WithSheets, WithoutSheets, AsLaunched };
    explicit AppTestEnvironment(Start start = Start::WithSheets);

    void SetUp() override;
    void TearDown() override;

    // Whole frames of kFrame, the last one shortened so exactly `seconds` pass.
    static void stepSeconds(double seconds);

    // A finger down and up at the node's world centre, in the same instant: no frame
    // runs in between or after, so step to see what follows.
    static void tapNode(stage::Node* node, int touchId = 0);
    // Press and release of a key (the Android back key is stage::KeyCode::Back).
    static void clickKey(int keyCode);

    // The running scene's first child: the play screen, the start menu or the loading
    // layer. Null when no scene runs or it has no child.
    static stage::Node* runningScreen();
    // Each name among the direct children of the node found before, starting at the
    // running screen's layout root (its child with tag 111). Null at the first miss.
    static stage::Node* findByPath(const std::vector<std::string>& path);
    // The same from any node.
    static stage::Node* findByPath(stage::Node* from, const std::vector<std::string>& path);

    // The three sheets' frames added to the sprite-frame cache, decoded synchronously.
    static void loadSheets();

    const std::string& getPreferencePath() const { return preferencePath; }
    stage::OffscreenView& getView() { return *view; }

    RecordingSoundPlayer sounds;
    stage::LogCapture logs{true};

private:
    static void configureFileLocator();

    Start start;
    std::string preferencePath;
    std::unique_ptr<stage::OffscreenView> view;
};
