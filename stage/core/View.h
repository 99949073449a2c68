#pragma once
// The drawing surface and its mapping from design space to pixels. A window or an
// offscreen image implements it; the scene manager draws each frame into it.
#include "stage/core/Geometry.h"

namespace stage {

class Canvas;
class Texture;

enum class ResolutionPolicy {
    ShowAll = 2,  // the whole design area, scaled uniformly, centred with empty strips
};

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class View {
public:
    virtual ~View() = default;

    // Pixel size of the surface.
    virtual Size getFrameSize() const = 0;
    // A canvas for one frame's drawing, cleared; endFrame() shows it.
    virtual Canvas& beginFrame() = 0;
    virtual void endFrame() = 0;
    // Asks for `texture` to be made ready to draw with the next frame, ahead of the frame
    // that first draws it.
    virtual void prepareTexture(Texture* /*texture*/) {}

    void setDesignResolution(const Size& design, ResolutionPolicy policy);
    const Size& getDesignResolution() const { return designSize; }
    // Where the design area lands on the surface, in pixels (origin at the top left).
    Rect getViewport() const;
    // A pixel position (origin at the top left, y down) in design coordinates (y up).
    Vec2 convertToDesign(Vec2 pixel) const;

    // The format every view asks its surface for; set before the first view is made.
    static void setSurfaceAttributes(const SurfaceAttributes& attributes);
    static const SurfaceAttributes& getSurfaceAttributes();

private:
    Size designSize{1280, 720};
    ResolutionPolicy policy = ResolutionPolicy::ShowAll;
};

}  // namespace stage
