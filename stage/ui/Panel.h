#pragma once
// A container widget: an optional fill colour or background picture over its box,
// children drawn above it, no clipping. Takes no touches unless asked to.
#include <optional>

#include "stage/core/RefPtr.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Picture.h"
#include "stage/ui/Widget.h"

namespace stage {

class Panel : public Widget {
public:
    static Panel* create();

    void setBackgroundColor(const Color4B& value) { backgroundColor = value; }
    void clearBackgroundColor() { backgroundColor.reset(); }
    const std::optional<Color4B>& getBackgroundColor() const { return backgroundColor; }
    // Stretched over the box; false (logged) when it cannot be found.
    bool setBackgroundPicture(const Picture& picture);
    const Picture& getBackgroundPicture() const { return picture; }
    Sprite* getBackgroundRenderer() const { return sprite.get(); }

protected:
    Panel() = default;
    void updateRenderers() override;
    void drawRenderers(Canvas& canvas, const AffineTransform& nodeToWorld, uint8_t opacity) override;
    Widget* createCloneInstance() const override;
    void copyPropertiesFrom(const Widget& model) override;

private:
    std::optional<Color4B> backgroundColor;
    Picture picture;
    RefPtr<Sprite> sprite;
};

}  // namespace stage
