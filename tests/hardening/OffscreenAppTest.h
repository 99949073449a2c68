#pragma once
// A fixture for tests that run the app in-process: a fresh scene manager drawing into
// a 1280 × 720 offscreen view, empty picture caches, and a preference file of the
// test's own in a scratch folder. Each test then launches the app as it needs.
#include <gtest/gtest.h>

#include <memory>

#include "stage/core/SceneManager.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "tests/support/TempFolder.h"

class OffscreenAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.getPath().empty());
        stage::SceneManager& manager = stage::SceneManager::getInstance();
        manager.reset();
        view = stage::OffscreenView::create(1280, 720);
        ASSERT_NE(view, nullptr);
        manager.setView(view.get());
        stage::SpriteFrameCache::getInstance().removeAll();
        stage::TextureCache::getInstance().removeAll();
        stage::PreferenceStore::getInstance().setFilePath(scratch / "preferences.xml");
    }
    void TearDown() override {
        stage::TextureCache::getInstance().waitForAsyncLoads();
        stage::SceneManager::getInstance().reset();
        stage::PreferenceStore::getInstance().setFilePath("");
    }

    TempFolder scratch = TempFolder::inMemory();
    std::unique_ptr<stage::OffscreenView> view;
};
