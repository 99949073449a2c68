/*
 * Checks how the design area is fitted into window sizes of different shape, and that window
 * pixels convert back to design coordinates through the resulting viewport.
 */
#include <gtest/gtest.h>

#include "tests/support/RecordingView.h"

using namespace stage;

namespace {

TEST(ViewTest, ShowAllKeepsTheWholeDesignAreaCentredAndUndistorted) {
    struct Case {
        const char* what;
        Size frame;
        Rect viewport;
    };
    // The smaller ratio sets the scale. For 1024 by 768 it is 0.8, giving a height of 576 and
    // strips of (768 - 576) / 2 = 96; for 2340 by 1080 it is 1.5, a width of 1920 and strips of
    // 210.
    const Case cases[] = {
        {"16:9, same size", {1280, 720}, {0, 0, 1280, 720}},
        {"4:3, strips above and below", {1024, 768}, {0, 96, 1024, 576}},
        {"19.5:9, strips left and right", {2340, 1080}, {210, 0, 1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingView view(c.frame);
        view.setDesignResolution(Size(1280, 720), ResolutionPolicy::ShowAll);
        EXPECT_EQ(view.getViewport(), c.viewport);
        // Pixels run y down from the top left; design space y up from the bottom left.
        Vec2 topLeft = view.convertToDesign(c.viewport.origin);
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, 720, 1e-3);
        Vec2 centre = view.convertToDesign(Vec2(c.frame.width / 2, c.frame.height / 2));
        EXPECT_NEAR(centre.x, 640, 1e-3);
        EXPECT_NEAR(centre.y, 360, 1e-3);
    }
}

}  // namespace
