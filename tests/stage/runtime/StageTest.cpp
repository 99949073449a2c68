#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "stage/actions/CallFunction.h"
#include "stage/actions/Delay.h"
#include "stage/core/ActionManager.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/KeyboardListener.h"
#include "stage/input/NoteListener.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/render/Texture.h"
#include "stage/render/TextureCache.h"
#include "stage/runtime/Stage.h"
#include "tests/support/TempFolder.h"

using namespace stage;

namespace {

constexpr float kFrame = 1.0f / 60;

// A running scene on the current stage that counts its frames and the keys it hears.
struct CountingScene {
    CountingScene() {
        scene = Scene::create();
        scene->schedule("count", 0, [this](float) { ++frames; });
        auto* keys = KeyboardListener::create();
        keys->onKeyPressed = [this](int code) { heard.push_back(code); };
        SceneManager& manager = SceneManager::getInstance();
        manager.getEventDispatcher().addListener(keys, scene);
        manager.runWithScene(scene);
        manager.step(0);
        frames = 0;
    }
    Scene* scene = nullptr;
    int frames = 0;
    std::vector<int> heard;
};

// Two stages side by side in one process, as two windows of one program would be:
// each steps, hears and loads on its own, and the accessors answer for the current one.
TEST(StageTest, TwoStagesInOneProcessRunApart) {
    Stage first;
    CountingScene one;
    first.getFileLocator().addSearchPath("first");
    Stage second;
    EXPECT_TRUE(second.isCurrent());
    EXPECT_EQ(&SceneManager::getInstance(), &second.getSceneManager());
    EXPECT_EQ(SceneManager::getInstance().getRunningScene(), nullptr) << "a new stage starts empty";
    EXPECT_TRUE(FileLocator::getInstance().getSearchPaths().empty());
    CountingScene two;

    first.getSceneManager().step(kFrame);
    first.getSceneManager().step(kFrame);
    second.getSceneManager().step(kFrame);
    first.getEventDispatcher().dispatchKey(6, true);
    EXPECT_EQ(one.frames, 2);
    EXPECT_EQ(two.frames, 1);
    EXPECT_EQ(one.heard, std::vector<int>{6});
    EXPECT_TRUE(two.heard.empty());

    // A picture decoded on the loader thread of the first stage arrives in its frame.
    first.makeCurrent();
    const char* source = std::getenv("GLISSANDO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    Texture* loaded = nullptr;
    TextureCache::getInstance().loadTextureAsync(std::string(source) + "/Resources/res/picture/loading.jpg",
                                                 [&](Texture* texture) { loaded = texture; });
    first.getTextureCache().waitForAsyncLoads();
    second.getSceneManager().step(kFrame);
    EXPECT_EQ(loaded, nullptr) << "the other stage's frame runs none of its completions";
    first.getSceneManager().step(kFrame);
    EXPECT_NE(loaded, nullptr);
    EXPECT_EQ(second.getTextureCache().getCachedCount(), 0u);
}

// Timers, actions and listeners started while another stage is current run with the
// tree the node is in, and so does what a node started before it joined that tree.
TEST(StageTest, ANodeUsesTheServicesOfTheTreeItIsIn) {
    Stage first;
    CountingScene one;
    Node* member = Node::create();
    one.scene->addChild(member);
    Stage second;
    CountingScene two;
    Node* joining = Node::create();

    int fired = 0;
    int called = 0;
    std::vector<int> heard;
    for (Node* node : {member, joining}) {
        node->schedule("tick", 0, [&](float) { ++fired; });
        node->runAction(CallFunction::create([&] { ++called; }));
        auto* keys = KeyboardListener::create();
        keys->onKeyPressed = [&](int code) { heard.push_back(code); };
        SceneManager::getInstance().getEventDispatcher().addListener(keys, node);
    }
    one.scene->addChild(joining);
    ASSERT_TRUE(second.isCurrent());
    second.getSceneManager().step(kFrame);
    second.getEventDispatcher().dispatchKey(7, true);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(second.getEventDispatcher().getListenerCount(), 1u) << "only its own scene's listener";

    first.getSceneManager().step(kFrame);
    first.getEventDispatcher().dispatchKey(7, true);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(called, 2);
    EXPECT_EQ(heard, (std::vector<int>{7, 7}));

    // Notes wait through a fade of their own stage's, not the current stage's.
    std::vector<int> played;
    auto* notes = NoteListener::create();
    notes->onNoteOn = [&](int note, int, int) { played.push_back(note); };
    first.getEventDispatcher().addListener(notes, one.scene);
    second.getSceneManager().replaceSceneWithFade(Scene::create(), 1);
    first.getEventDispatcher().dispatchNote(60, 100, 0);
    first.getSceneManager().replaceSceneWithFade(Scene::create(), 1);
    first.getEventDispatcher().dispatchNote(62, 100, 0);
    EXPECT_EQ(played, std::vector<int>{60});
}

// A node kept past the end of its stage holds nothing of it, and what it starts later
// goes to the current stage.
TEST(StageTest, ANodeKeptPastItsStageHoldsNothingOfIt) {
    Stage outer;
    RefPtr<Node> kept;
    {
        Stage inner;
        kept = Node::create();
        kept->runAction(Delay::create(1));
        inner.getEventDispatcher().addListener(KeyboardListener::create(), kept.get());
    }
    EXPECT_EQ(kept->getNumberOfRunningActions(), 0u);
    kept->runAction(Delay::create(1));
    EXPECT_EQ(outer.getSceneManager().getActionManager().getNumberOfRunningActions(kept.get()), 1u);
}

// A save hands its write to the store's thread; that write belongs to the stage that
// saved, though the main thread makes other stages current meanwhile (ThreadSanitizer
// saw the writer read the current stage as the main thread changed it).
TEST(StageTest, APreferenceWriteInFlightKeepsToItsOwnStage) {
    TempFolder folder;
    Stage first;
    PreferenceStore& store = first.getPreferenceStore();
    store.setFilePath(folder / "prefs.xml");
    for (int value = 0; value < 50; ++value) {
        store.setInt("k", value);
        store.save();
        Stage other;
    }
    EXPECT_TRUE(store.flush());
    EXPECT_NE(TempFolder::read(folder / "prefs.xml").find(">49<"), std::string::npos);
}

// Ending a stage ends its scenes and nodes and brings back the stage that was current.
TEST(StageTest, EndingAStageEndsItsNodesAndLeavesTheOneBefore) {
    Stage outer;
    CountingScene kept;
    size_t liveBefore = Node::getLiveNodeCount();
    {
        Stage inner;
        CountingScene ended;
        ended.scene->addChild(Node::create());
        EXPECT_GT(Node::getLiveNodeCount(), liveBefore);
    }
    EXPECT_EQ(Node::getLiveNodeCount(), liveBefore);
    EXPECT_TRUE(outer.isCurrent());
    EXPECT_EQ(SceneManager::getInstance().getRunningScene(), kept.scene);
    outer.getSceneManager().step(kFrame);
    EXPECT_EQ(kept.frames, 1);
}

}  // namespace
