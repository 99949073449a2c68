#pragma once
// A touchable picture with three looks: normal, pressed (while a touch is held on
// it) and disabled. Its size is the normal picture's unless one is given; pictures
// are stretched over it. Colour tints and opacity fades the pictures.
//
// While idle the button shows what the two image switches say: by default the
// normal picture and not the pressed one; a toggle can hide the normal picture and
// show the pressed one to look "on" at rest.
#include "stage/core/RefPtr.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Picture.h"
#include "stage/ui/Widget.h"

namespace stage {

class Button : public Widget {
public:
    // Empty names leave a look without a picture.
    static Button* create(const Picture& normal = {}, const Picture& pressed = {}, const Picture& disabled = {});

    // False (logged) when the picture cannot be found; the look then has none.
    bool setNormalPicture(const Picture& picture);
    bool setPressedPicture(const Picture& picture);
    bool setDisabledPicture(const Picture& picture);
    const Picture& getNormalPicture() const { return normal.picture; }
    const Picture& getPressedPicture() const { return pressed.picture; }
    const Picture& getDisabledPicture() const { return disabled.picture; }

    void setNormalImageVisible(bool value);
    bool isNormalImageVisible() const { return normalImageVisible; }
    void setPressedImageVisible(bool value);
    bool isPressedImageVisible() const { return pressedImageVisible; }

    // The sprites that draw each look (null without a picture); visible when shown.
    Sprite* getNormalRenderer() const { return normal.sprite.get(); }
    Sprite* getPressedRenderer() const { return pressed.sprite.get(); }
    Sprite* getDisabledRenderer() const { return disabled.sprite.get(); }

protected:
    Button();
    void updateRenderers() override;
    void drawRenderers(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t opacity) override;
    Widget* createCloneInstance() const override;
    void copyPropertiesFrom(const Widget& model) override;

private:
    struct Look {
        Picture picture;
        RefPtr<Sprite> sprite;
    };
    bool load(Look& look, const Picture& picture);
    void place(Sprite* sprite, bool shown);

    Look normal, pressed, disabled;
    bool normalImageVisible = true;
    bool pressedImageVisible = false;
};

}  // namespace stage
