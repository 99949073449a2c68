// The stream between the mix and a slow consumer (an encoder on a busy machine).
#include "stage/platform/MixStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "stage/platform/MixerSoundPlayer.h"
#include "tests/support/RecordingSoundPlayer.h"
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

// A consumer that stalls (a frozen machine) makes the ring drop the mix: it is handed
// silence of exactly that length in its place, where the sound is missing, and told.
TEST_F(MixStreamTest, MixDroppedInAStallComesAsSilenceInItsPlace) {
    constexpr size_t kPeriod = 256;  // samples: 128 stereo frames
    RecordingSoundPlayer player;
    stage::MixStream stream(1024, kPeriod);
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false, released = false;
    std::vector<int16_t> heard;
    std::vector<size_t> gaps;
    stream.start(
        player,
        [&](const int16_t* samples, size_t count) {
            std::unique_lock held(lock);
            entered = true;
            changed.notify_all();
            changed.wait(held, [&] { return released; });
            heard.insert(heard.end(), samples, samples + count);
            changed.notify_all();
        },
        [&](size_t dropped) { gaps.push_back(dropped); });
    auto feed = [&](int16_t value) { player.feed(std::vector<int16_t>(kPeriod, value), int(kPeriod / 2)); };
    auto waitFor = [&](auto condition) {
        std::unique_lock held(lock);
        changed.wait(held, condition);
    };
    feed(1);
    waitFor([&] { return entered; });
    for (int16_t period = 2; period <= 7; ++period) feed(period);  // the ring takes four of them
    {
        std::lock_guard held(lock);
        released = true;
    }
    changed.notify_all();
    waitFor([&] { return heard.size() == 5 * kPeriod; });
    feed(8);
    feed(9);
    EXPECT_EQ(stream.stop(), 2 * kPeriod);
    std::vector<int16_t> expected;
    for (int16_t value : std::initializer_list<int16_t>{1, 2, 3, 4, 5, 0, 0, 8, 9})
        expected.insert(expected.end(), kPeriod, value);
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(gaps, std::vector<size_t>{2 * kPeriod});
}

// A sound device's clock runs on while the whole process stands still (SIGSTOP, a
// frozen machine): the time it ran on beyond the period before comes as silence between
// the two periods, told to the gap handler and counted in the stream's clock.
TEST_F(MixStreamTest, AStallOfTheProcessOnADeviceClockComesAsSilence) {
    constexpr size_t kPeriod = 480;  // samples: 240 stereo frames, 5 ms
    RecordingSoundPlayer player;
    player.setLosesStalledTime(true);
    stage::MixStream stream(48000, kPeriod);
    std::vector<int16_t> heard;
    std::vector<size_t> gaps;
    stream.start(
        player, [&](const int16_t* samples, size_t count) { heard.insert(heard.end(), samples, samples + count); },
        [&](size_t missing) { gaps.push_back(missing); });
    player.feed(std::vector<int16_t>(kPeriod, 1), int(kPeriod / 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    player.feed(std::vector<int16_t>(kPeriod, 2), int(kPeriod / 2));
    const size_t silence = stream.stop();
    // At least the time slept, less the first period's own 5 ms.
    EXPECT_GE(silence, size_t{2 * 48000 * 695 / 1000});
    EXPECT_EQ(gaps, std::vector<size_t>{silence});
    std::vector<int16_t> expected(kPeriod, 1);
    expected.resize(kPeriod + silence, 0);
    expected.resize(2 * kPeriod + silence, 2);
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(stream.getFramesHeard() * 2, heard.size());
}

// Offline the mix keeps the caller's clock, which stood still with the process: a hole
// in the wall clock there is no gap.
TEST_F(MixStreamTest, OfflineAStallOfTheProcessIsNoGap) {
    stage::MixerSoundPlayer player;
    player.setOffline(true);
    ASSERT_TRUE(player.open());
    stage::MixStream stream(48000, 960);
    size_t consumed = 0;
    stream.start(player, [&consumed](const int16_t*, size_t count) { consumed += count; });
    player.renderOfflineTo(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    player.renderOfflineTo(0.02);
    EXPECT_EQ(stream.stop(), 0u);
    EXPECT_EQ(consumed, size_t{2 * 960});
}

}  // namespace
