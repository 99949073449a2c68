#pragma once
// A fixture for tests that run the app in-process: on a stage of the test's own, the
// scene manager drawing into a 1280 × 720 offscreen view, and a preference file of the
// test's own in a scratch folder in memory. Each test then launches the app as it needs.
#include <memory>

#include "stage/platform/PreferenceStore.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/TextureCache.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempFolder.h"

class OffscreenAppTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        ASSERT_FALSE(scratch.getPath().empty());
        view = stage::OffscreenView::create(1280, 720);
        ASSERT_NE(view, nullptr);
        manager().setView(view.get());
        stage::PreferenceStore::getInstance().setFilePath(scratch / "preferences.xml");
    }
    void TearDown() override {
        stage::TextureCache::getInstance().waitForAsyncLoads();
        StageFixture::TearDown();
    }

    TempFolder scratch = TempFolder::inMemory();
    std::unique_ptr<stage::OffscreenView> view;
};
