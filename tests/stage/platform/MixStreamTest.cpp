// The stream between the mix and a slow consumer (an encoder on a busy machine).
#include "stage/platform/MixStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "stage/platform/MixerSoundPlayer.h"
#include "tests/support/StageFixture.h"

namespace {

class MixStreamTest : public StageFixture {};

// Offline the mix comes as fast as the caller makes it: a consumer that cannot keep up
// makes the caller wait, and the file it writes keeps every second of the run.
TEST_F(MixStreamTest, OfflineASlowConsumerLosesNothing) {
    stage::MixerSoundPlayer player;
    player.setOffline(true);
    ASSERT_TRUE(player.open());
    // A ring of a tenth of a second, far less than what is mixed.
    stage::MixStream stream(9600, 960);
    std::atomic<size_t> consumed{0};
    stream.start(player, [&consumed](const int16_t*, size_t count) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        consumed += count;
    });
    for (int frame = 1; frame <= 100; ++frame) player.renderOfflineTo(frame * 0.01);
    EXPECT_EQ(stream.stop(), 0u);
    EXPECT_EQ(consumed.load(), size_t{48000 * 2});
}

}  // namespace
