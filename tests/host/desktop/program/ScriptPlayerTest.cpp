/*
 * Plays short scripts through the script player and checks which touches, keys, text and pictures
 * come out, and when. Each script is parsed into commands and handed to a player tied to the
 * fixture's event dispatcher, where a recorder listens on the running scene. Time moves only by
 * hand: `advance` gives the script one frame, `runDueBy` runs what falls due between frames, and
 * `step` draws the frame, which is also when a requested screenshot gets written. That order
 * matters, because a pending screenshot holds back the commands behind it until a frame has been
 * drawn.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <filesystem>

#include "host/desktop/program/InputTranslator.h"
#include "host/desktop/program/ScriptPlayer.h"
#include "host/desktop/program/ScriptReader.h"
#include "stage/core/ColorLayer.h"
#include "stage/input/KeyCode.h"
#include "stage/input/TouchAllAtOnceListener.h"
#include "stage/platform/LogCapture.h"
#include "stage/render/OffscreenView.h"
#include "tests/host/desktop/program/InputRecorder.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempFolder.h"

using namespace desktop;
using namespace stage;

namespace {

class ScriptPlayerTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        scene = runScene();
        // The recorder needs the running scene, so it stays empty until this point instead of
        // being built with the fixture.
        recorder.emplace(scene);
    }

    ScriptPlayer load(const std::string& script, InputTranslator* input = nullptr, RendererView* view = nullptr,
                      const std::string& folder = ".") {
        // A parse error only marks the test as failed, since a gtest ASSERT cannot be used in a
        // function that returns a value. The player is then built from the commands the reader
        // gave back.
        auto read = ScriptReader::parse(script);
        EXPECT_TRUE(read.error.empty()) << read.error;
        return ScriptPlayer(read.commands, folder, manager().getEventDispatcher(), input, view);
    }

    // Frames as the loop runs them: the script's turn, then the frame itself. Returns
    // what arrived in each frame that heard anything, as "frame: line".
    std::vector<std::string> play(ScriptPlayer& player, int maxFrames = 600) {
        std::vector<std::string> heard;
        // `isFinished` is looked at before a frame, so the frame in which the script ends is still
        // recorded and drawn.
        for (int frame = 1; frame <= maxFrames && !player.isFinished(); ++frame) {
            player.advance(kFrame);
            // The recorder is emptied before the frame is drawn, so each line carries the number
            // of the frame whose `advance` sent it.
            for (const std::string& line : recorder->take()) heard.push_back(std::to_string(frame) + ": " + line);
            step();
        }
        return heard;
    }

    Node* addBox(Node* parent, const std::string& name, Rect box, int z = 0) {
        Node* node = Node::create();
        node->setName(name);
        // With the anchor at the origin, the position is the corner of the box, and its centre is
        // simply the origin plus half the size.
        node->setAnchorPoint(Vec2());
        node->setPosition(box.origin);
        node->setContentSize(box.size);
        parent->addChild(node, z);
        return node;
    }

    Scene* scene = nullptr;
    std::optional<InputRecorder> recorder;
};

TEST_F(ScriptPlayerTest, CommandsRunOnTheScriptClock) {
    using V = std::vector<std::string>;
    // The first command runs in frame 1. Waiting 0.05 s takes three frames, so the next two run in
    // frame 4, and 0.5 s more is thirty frames, hence 34. Commands with no wait between them share
    // a frame, and the touch after `quit` must never be heard.
    ScriptPlayer player = load(
        "down 0 100 200\n"
        "wait 0.05\n"  // three frames of 1/60 s
        "move 0 110 200\n"
        "down 1 5 5\n"
        "wait 0.5\n"
        "up 0 110 200\n"
        "cancel 1 5 5\n"
        "key back\n"
        "key enter\n"
        "quit\n"
        "down 2 0 0\n");
    EXPECT_EQ(play(player),
              (V{"1: began 0 100,200", "4: moved 0 110,200", "4: began 1 5,5", "34: ended 0 110,200",
                 "34: cancelled 1 5,5", "34: key down 6", "34: key up 6", "34: key down 35", "34: key up 35"}));
    EXPECT_TRUE(player.isQuitRequested());
    EXPECT_TRUE(player.getError().empty());
}

// Between frames the paced program runs each command when it falls due; every input
// tells the moment it was due, and the frames keep their own clock.
TEST_F(ScriptPlayerTest, CommandsDueBetweenFramesRunThenAndTellWhenTheyWereDue) {
    using V = std::vector<std::string>;
    ScriptPlayer player = load("wait 0.01\ndown 0 1 1\nkey back\nwait 0.015\nup 0 1 1\nquit\n");
    V dues;
    // The hook is called with the due time before an input and with nothing once it has been
    // delivered, so every input leaves a pair in `dues`. The touch and the key are both due at
    // 16.7 + 10 = 26.7 ms, giving two pairs of "27 ms". The lift is due 15 ms later, at 41.7 ms,
    // which rounds to 42.
    player.setInputTimeHook([&](std::optional<double> due) {
        dues.push_back(due ? std::to_string(std::lround(*due * 1000)) + " ms" : "done");
    });
    player.advance(kFrame);  // the script starts at 16.7 ms
    EXPECT_TRUE(recorder->take().empty());
    EXPECT_NEAR(player.getNextDueTime(), double(kFrame) + 0.01, 1e-6);
    player.runDueBy(player.getNextDueTime());
    EXPECT_EQ(recorder->take(), (V{"began 0 1,1", "key down 6", "key up 6"}));
    EXPECT_NEAR(player.getNextDueTime(), double(kFrame) + 0.025, 1e-6) << "the wait counts from the moment it began";
    player.advance(kFrame);  // to 33.3 ms, not to 26.7 ms plus a frame
    // Had `runDueBy` moved the frame clock too, this frame would have reached 43.3 ms and let the
    // lift, due at 41.7 ms, out too early.
    EXPECT_TRUE(recorder->take().empty());
    player.runDueBy(player.getNextDueTime());
    EXPECT_EQ(recorder->take(), (V{"ended 0 1,1"}));
    EXPECT_EQ(dues, (V{"27 ms", "done", "27 ms", "done", "42 ms", "done"}));
    EXPECT_TRUE(player.isQuitRequested());
    // An infinite due time means that nothing is left to run between frames.
    EXPECT_TRUE(std::isinf(player.getNextDueTime()));
}

// Taps go to the centre of the topmost visible running node of that name, and hold
// for a tenth of a second.
TEST_F(ScriptPlayerTest, TapHitsTheTopmostVisibleNodeOfThatName) {
    using V = std::vector<std::string>;
    Node* panel = addBox(scene, "panel", Rect(0, 0, 1280, 720), 5);
    addBox(scene, "ok", Rect(0, 0, 100, 100), 1);     // under the panel
    addBox(panel, "ok", Rect(200, 100, 100, 40));     // on the panel: the one to hit
    addBox(panel, "ok", Rect(900, 100, 10, 10), -1);  // drawn before the panel itself
    addBox(panel, "hidden", Rect(0, 0, 10, 10))->setVisible(false);
    Node* moved = addBox(panel, "deep", Rect(0, 0, 40, 20));
    moved->setScale(-1, 1);  // mirrored: its centre lies left of its position
    moved->setPosition(600, 300);

    ScriptPlayer player = load("tap ok\ntap deep\n");
    // A tenth of a second is six frames, so the first tap lifts in frame 7. The second waits for
    // that lift and then begins in the same frame. The mirrored box reaches from x 600 down to
    // 560, which puts its centre at 580, and half its height above 300 is 310.
    EXPECT_EQ(play(player),
              (V{"1: began 0 250,120", "7: ended 0 250,120", "7: began 0 580,310", "13: ended 0 580,310"}));
    EXPECT_TRUE(player.getError().empty());
    EXPECT_EQ(ScriptPlayer::findTopmostNamed(scene, "hidden"), nullptr);
}

TEST_F(ScriptPlayerTest, TapOnANameNobodyHasStopsTheScriptNamingTheLine) {
    LogCapture log(true);
    ScriptPlayer player = load("wait 0.1\n# look for it\ntap nowhere\nquit\n");
    play(player);
    EXPECT_TRUE(player.isFinished());
    EXPECT_FALSE(player.isQuitRequested());
    EXPECT_NE(player.getError().find("line 3"), std::string::npos) << player.getError();
    EXPECT_NE(player.getError().find("nowhere"), std::string::npos);
    EXPECT_TRUE(log.contains("line 3"));
}

TEST_F(ScriptPlayerTest, TypeGoesToTheTextEntry) {
    auto view = OffscreenView::create(64, 36);
    InputTranslator input(*view, manager().getEventDispatcher());
    std::string typed;
    // The text is gathered piece by piece, so the test holds whether the translator delivers it in
    // one event or in several.
    input.setTextInputHandler([&](const TextInputEvent& e) {
        typed += e.text;
        return true;
    });
    ScriptPlayer player = load("type 第一首 song\n", &input);
    play(player);
    EXPECT_EQ(typed, "第一首 song");
}

// Keys go the way the keyboard's would, through the translator, held until let go.
TEST_F(ScriptPlayerTest, KeyDownAndKeyUpPressAndReleaseAKeyByItsName) {
    auto view = OffscreenView::create(64, 36);
    InputTranslator input(*view, manager().getEventDispatcher());
    // `z` is still down when space goes down, so two keys are held at once. `escape` arrives as
    // the Back key.
    ScriptPlayer player = load("keydown z\nwait 0.05\nkeydown space\nkeyup z\nkeyup space\nkeydown escape\n", &input);
    const std::string z = std::to_string(KeyCode::letter('Z')), space = std::to_string(KeyCode::Space);
    EXPECT_EQ(play(player),
              (std::vector<std::string>{"1: key down " + z, "4: key down " + space, "4: key up " + z,
                                        "4: key up " + space, "4: key down " + std::to_string(KeyCode::Back)}));

    // `keydown` has no other way in than the translator. Without one the script stops at that line
    // with an error, instead of skipping the key.
    ScriptPlayer inputless = load("wait 0.05\nkeydown z\n");
    play(inputless);
    EXPECT_EQ(inputless.getError(), "script line 2: no input to send keys to");
}

TEST_F(ScriptPlayerTest, ScreenshotIsWrittenBesideTheScriptByTheNextFrame) {
    TempFolder temporary;
    const std::filesystem::path folder = temporary.getPath();
    auto view = OffscreenView::create(128, 72);
    manager().setView(view.get());
    scene->addChild(ColorLayer::create(Color3B{255, 0, 0}, 255));

    ScriptPlayer player = load("screenshot first.png\nquit\n", nullptr, view.get(), folder.string());
    // This turn only asks for the picture. `step` draws the frame and writes the file, and the
    // following turn gets as far as `quit`.
    player.advance(kFrame);
    EXPECT_FALSE(player.isFinished()) << "quit waits until the frame with the screenshot is drawn";
    EXPECT_TRUE(std::isinf(player.getNextDueTime())) << "nothing can run before that frame";
    step();
    player.advance(kFrame);
    EXPECT_TRUE(player.isQuitRequested());

    SDL_Surface* shot = IMG_Load((folder / "first.png").c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 128);
    SDL_FreeSurface(shot);
    // The manager was given a plain pointer, so it must let go of the view before the view is
    // destroyed at the end of the test.
    manager().setView(nullptr);
}

// Paced, the screenshot falls due between frames: the frame after it shows the finger
// still down, and the lift right behind it in the script waits until that frame is drawn.
TEST_F(ScriptPlayerTest, ScreenshotBetweenFramesShowsEveryCommandBeforeItAndNoneAfter) {
    TempFolder temporary;
    const std::filesystem::path folder = temporary.getPath();
    auto view = OffscreenView::create(128, 72);
    manager().setView(view.get());
    ColorLayer* layer = ColorLayer::create(Color3B{0, 0, 0}, 255);
    scene->addChild(layer);
    auto* touches = TouchAllAtOnceListener::create();
    // The layer is red exactly while a finger is down, so the colour in the picture tells which
    // touches came before it.
    touches->onTouchesBegan = [layer](const auto&) { layer->setColor(Color3B{255, 0, 0}); };
    touches->onTouchesEnded = [layer](const auto&) { layer->setColor(Color3B{0, 0, 0}); };
    manager().getEventDispatcher().addListener(touches, layer);

    ScriptPlayer player =
        load("down 0 5 5\nwait 0.02\nscreenshot held.png\nup 0 5 5\nquit\n", nullptr, view.get(), folder.string());
    while (!player.isFinished()) {
        player.advance(kFrame);
        step();
        // The screenshot falls due at 16.7 + 20 = 36.7 ms, between the second and third frames.
        // The due time is infinite while the picture is pending and after the script has ended,
        // and then there is nothing to run here.
        if (std::isfinite(player.getNextDueTime())) player.runDueBy(player.getNextDueTime());
    }
    EXPECT_TRUE(player.isQuitRequested());

    SDL_Surface* shot = IMG_Load((folder / "held.png").c_str());
    ASSERT_NE(shot, nullptr);
    // The loaded picture may have another pixel layout. In RGBA32 the first byte is red whatever
    // the byte order of the machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* pixel = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_EQ(int(pixel[0]), 255) << "the picture shows the finger down";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    manager().setView(nullptr);
}

// `waitfor` holds the script frame by frame until the node shows, and fails it, naming
// the line, when the node never comes.
TEST_F(ScriptPlayerTest, WaitForHoldsTheScriptUntilTheNodeShows) {
    ScriptPlayer player = load("waitfor late\nkey back\nwaitfor never\n");
    // No frame is drawn here, because looking for the node takes only the script's own turn.
    for (int frame = 0; frame < 5; ++frame) player.advance(kFrame);
    EXPECT_TRUE(recorder->take().empty());
    EXPECT_TRUE(std::isinf(player.getNextDueTime())) << "only a frame can bring the node";
    addBox(scene, "late", Rect(0, 0, 10, 10));
    player.advance(kFrame);
    // The key goes out in the same turn that finds the node, with no frame lost in between.
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"key down 6", "key up 6"}));
    // The limit is in seconds, so it is turned into frames, with two spare for the cut-off
    // fraction and the turn that gives up.
    play(player, int(ScriptPlayer::kWaitForLimit / double(kFrame)) + 2);
    EXPECT_TRUE(player.isFinished());
    EXPECT_NE(player.getError().find("line 3"), std::string::npos) << player.getError();
    EXPECT_NE(player.getError().find("never"), std::string::npos);
}

}  // namespace
