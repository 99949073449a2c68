#pragma once
// A position and a size given as fractions of the parent's content size, kept until
// the layout pass (LayoutLoader::doLayout) knows the parent's size. Mixed into the
// node classes that layout files build.
#include <optional>

#include "stage/core/Geometry.h"

namespace stage {

class Node;

class PercentLayout {
public:
    virtual ~PercentLayout() = default;

    void setPercentPosition(Vec2 fractions) { percentPosition = fractions; }
    const std::optional<Vec2>& getPercentPosition() const { return percentPosition; }
    void setPercentSize(Vec2 fractions) { percentSize = fractions; }
    const std::optional<Vec2>& getPercentSize() const { return percentSize; }
    void copyPercentLayoutFrom(const PercentLayout& other) { *this = other; }

    // Gives `self` (the node this is mixed into) what the fractions of `parentSize` make.
    void applyPercentLayout(Node& self, const Size& parentSize) const;

private:
    std::optional<Vec2> percentPosition;
    std::optional<Vec2> percentSize;
};

}  // namespace stage
