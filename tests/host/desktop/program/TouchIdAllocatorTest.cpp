/*
 * Checks that finger ids of arbitrary size map to small touch ids counted from 0, that release
 * returns the id it frees, and that unknown fingers yield an empty value.
 */
#include <gtest/gtest.h>

#include "host/desktop/program/TouchIdAllocator.h"

using namespace desktop;

namespace {

// Fingers are numbered as Android numbers pointers: the smallest free id, reused.
TEST(TouchIdAllocatorTest, GivesTheSmallestFreeIdAndReusesIt) {
    TouchIdAllocator ids;
    EXPECT_EQ(ids.acquire(9001), 0);
    EXPECT_EQ(ids.acquire(42), 1);
    EXPECT_EQ(ids.acquire(7), 2);
    EXPECT_EQ(ids.acquire(42), 1) << "a finger already down keeps its id";
    EXPECT_EQ(ids.release(9001), 0);
    EXPECT_EQ(ids.acquire(5), 0) << "the freed smallest id comes back first";
    EXPECT_EQ(ids.release(7), 2);
    EXPECT_EQ(ids.release(42), 1);
    // Ids 1 and 2 are both free here, and 1 must win though 2 was freed first.
    EXPECT_EQ(ids.acquire(6), 1);
    EXPECT_EQ(ids.find(5), 0);
    EXPECT_EQ(ids.find(7), std::nullopt);
    EXPECT_EQ(ids.release(7), std::nullopt) << "an unknown finger frees nothing";
    EXPECT_EQ(ids.getActiveCount(), 2u);
}

}  // namespace
