#pragma once
// A picture stretched over the widget's box; the box is the picture's size unless one
// is given. Takes no touches unless asked to (setTouchEnabled).
#include "stage/core/RefPtr.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Picture.h"
#include "stage/ui/Widget.h"

namespace stage {

class ImageView : public Widget {
public:
    static ImageView* create(const Picture& picture = {});

    // False (logged) when the picture cannot be found; the image then shows none.
    bool setPicture(const Picture& picture);
    const Picture& getPicture() const { return picture; }
    // Null without a picture.
    Sprite* getRenderer() const { return sprite.get(); }

protected:
    ImageView();
    void updateRenderers() override;
    void drawRenderers(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t opacity) override;
    Widget* createCloneInstance() const override;
    void copyPropertiesFrom(const Widget& model) override;

private:
    Picture picture;
    RefPtr<Sprite> sprite;
};

}  // namespace stage
