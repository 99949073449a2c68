#pragma once
// A stage of its own around each test, with a running scene to build on.
#include <gtest/gtest.h>

#include <optional>

#include "stage/core/AutoreleasePool.h"
#include "stage/core/Node.h"
#include "stage/core/SceneManager.h"
#include "stage/runtime/Stage.h"

class StageFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override { baselineNodes = stage::Node::getLiveNodeCount(); }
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

    // Made before the fixtures built on this one make anything.
    std::optional<stage::Stage> testStage{std::in_place};
    size_t baselineNodes = 0;
};
