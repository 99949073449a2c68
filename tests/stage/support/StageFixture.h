#pragma once
// A fresh scene manager around each test, with a running scene to build on.
#include <gtest/gtest.h>

#include "stage/core/AutoreleasePool.h"
#include "stage/core/Node.h"
#include "stage/core/SceneManager.h"

class StageFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        manager().reset();
        baselineNodes = stage::Node::getLiveNodeCount();
    }
    void TearDown() override { manager().reset(); }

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

    size_t baselineNodes = 0;
};
