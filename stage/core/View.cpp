/*
 * Fits the design area into the surface and maps pixels back to design coordinates. The way back
 * builds on getViewport(), which is worked out afresh from the current frame size.
 */
#include "stage/core/View.h"

#include <algorithm>

namespace stage {
namespace {
SurfaceAttributes surfaceAttributes;
}  // namespace

void View::setDesignResolution(const Size& design, ResolutionPolicy value) {
    designSize = design;
    policy = value;
}

Rect View::getViewport() const {
    Size frame = getFrameSize();
    if (designSize.width <= 0 || designSize.height <= 0) return {Vec2(), frame};
    // Show-all: the largest uniform scale at which the whole design area fits.
    float scale = std::min(frame.width / designSize.width, frame.height / designSize.height);
    Size shown(designSize.width * scale, designSize.height * scale);
    // A 1280x720 design on a 1920x1200 frame has scale 1.5, so it shows at 1920x1080 with strips
    // of 60 pixels above and below.
    return {(frame.width - shown.width) / 2, (frame.height - shown.height) / 2, shown.width, shown.height};
}

Vec2 View::convertToDesign(Vec2 pixel) const {
    Rect viewport = getViewport();
    if (viewport.size.width <= 0 || viewport.size.height <= 0) return {};
    float scale = viewport.size.width / designSize.width;
    // In that frame, pixel y 60 gives design y 720 and pixel y 0 gives 760, so the strips map
    // outside the design area.
    return {(pixel.x - viewport.origin.x) / scale, designSize.height - (pixel.y - viewport.origin.y) / scale};
}

void View::setSurfaceAttributes(const SurfaceAttributes& attributes) { surfaceAttributes = attributes; }

const SurfaceAttributes& View::getSurfaceAttributes() { return surfaceAttributes; }

}  // namespace stage
