#pragma once
// The base of every fixture: a stage of its own around each test, so no engine state
// reaches from one test into the next, with a running scene to build on, and a
// temporary folder of the test's own.
#include <gtest/gtest.h>

#include <optional>

#include "stage/core/AutoreleasePool.h"
#include "stage/core/Node.h"
#include "stage/core/SceneManager.h"
#include "stage/runtime/Stage.h"
#include "tests/support/TempFolder.h"

class StageFixture : public ::testing::Test {
protected:
    // One frame at 60 frames a second, the app's interval.
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        ASSERT_FALSE(tempFolder.getPath().empty()) << "cannot make a temporary folder";
        baselineNodes = stage::Node::getLiveNodeCount();
    }
    // Its scenes end while the test's own state still stands: their touches are cancelled.
    void TearDown() override { testStage.reset(); }

    static stage::SceneManager& manager() { return stage::SceneManager::getInstance(); }
    static void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) manager().step(dt);
    }
    // A new scene, running after one frame of dt 0.
    stage::Scene* runScene() {
        stage::Scene* scene = stage::Scene::create();
        manager().runWithScene(scene);
        manager().step(0);
        return scene;
    }
    // Nodes alive beyond those alive when the test began.
    size_t extraNodes() const { return stage::Node::getLiveNodeCount() - baselineNodes; }

    // Outlives the stage, whose preference store may still be writing into it.
    TempFolder tempFolder;
    // Made before the fixtures built on this one make anything.
    std::optional<stage::Stage> testStage{std::in_place};
    size_t baselineNodes = 0;
};
