/*
 * Pins down the edge rules of rectangles and the order, inversion and box mapping of affine
 * transforms, using values small enough to check by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "stage/core/Geometry.h"

using namespace stage;

namespace {

TEST(RectTest, ContainsIntersectsAndUnion) {
    Rect r(10, 20, 100, 50);
    struct Case {
        Vec2 point;
        bool inside;
    };
    for (Case c : {Case{{10, 20}, true}, Case{{110, 70}, true}, Case{{60, 45}, true}, Case{{9.9f, 30}, false},
                   Case{{50, 70.1f}, false}})
        EXPECT_EQ(r.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;

    EXPECT_TRUE(r.intersectsRect(Rect(110, 70, 5, 5)));  // touching corners count
    EXPECT_FALSE(r.intersectsRect(Rect(111, 20, 5, 5)));
    // The union runs from -10 to 110 across and from 0 to 70 up, hence 120 by 70.
    EXPECT_EQ(r.unionWithRect(Rect(-10, 0, 5, 5)), Rect(-10, 0, 120, 70));
}

TEST(AffineTransformTest, ConcatAppliesThisThenTheOther) {
    AffineTransform scale{2, 0, 0, 3, 0, 0};
    AffineTransform move{1, 0, 0, 1, 10, 20};
    EXPECT_EQ(scale.concat(move).apply(Vec2(1, 1)), Vec2(12, 23));
    // Here the move comes first: (1, 1) becomes (11, 21), then doubles and triples to (22, 63).
    EXPECT_EQ(move.concat(scale).apply(Vec2(1, 1)), Vec2(22, 63));
}

TEST(AffineTransformTest, InverseUndoesMirroredAndScaledTransforms) {
    for (AffineTransform t : {AffineTransform{2, 0, 0, -1, 5, 720}, AffineTransform{-0.5f, 0, 0, 4, -3, 2}}) {
        Vec2 p = t.inverse().apply(t.apply(Vec2(13, -7)));
        EXPECT_NEAR(p.x, 13, 1e-4);
        EXPECT_NEAR(p.y, -7, 1e-4);
    }
}

TEST(AffineTransformTest, CollapsedTransformMapsToNoPoint) {
    Vec2 p = AffineTransform{0, 0, 0, 0, 5, 5}.inverse().apply(Vec2(5, 5));
    // A NaN fails every ordered comparison, so a collapsed node cannot be hit by accident.
    EXPECT_TRUE(std::isnan(p.x));
    EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint(p));
}

TEST(AffineTransformTest, BoxOfMirroredRectIsProper) {
    // The edges at y 10 and 30 map to 90 and 70; the box must start at the lower one.
    Rect box = AffineTransform{1, 0, 0, -1, 0, 100}.apply(Rect(0, 10, 50, 20));
    EXPECT_EQ(box, Rect(0, 70, 50, 20));
}

}  // namespace
