// One call from the core into the desktop host and back, and the length of a
// ten-minute recording as the recordings list asks for it.
#include <benchmark/benchmark.h>
#include <lame/lame.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/ZP_JniManage.h"
#include "host/desktop/native/HostJvm.h"
#include "host/desktop/native/HostNatives.h"
#include "stage/platform/LogCapture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDataDir = fs::path(GLISSANDO_BENCH_DIR) / "host-bench-data";
const fs::path kRecordings = kDataDir / "recordings";

// A ten-minute recording as the recorder writes it (48 kHz stereo, 128 kbps CBR), with
// the Info header or, as after a failed write, without it. Silence encodes fast and has
// as many frames as music.
void writeTenMinutes(const fs::path& path, bool infoHeader) {
    if (fs::exists(path)) return;
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, 48000);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 9);
    lame_set_bWriteVbrTag(lame, infoHeader ? 1 : 0);
    lame_init_params(lame);
    std::ofstream out(path, std::ios::binary);
    std::vector<short> silence(2 * 48000, 0);
    std::vector<unsigned char> mp3(48000 * 5 / 4 + 7200);
    for (int second = 0; second < 600; ++second) {
        int n = lame_encode_buffer_interleaved(lame, silence.data(), 48000, mp3.data(), static_cast<int>(mp3.size()));
        out.write(reinterpret_cast<const char*>(mp3.data()), n);
    }
    int n = lame_encode_flush(lame, mp3.data(), static_cast<int>(mp3.size()));
    out.write(reinterpret_cast<const char*>(mp3.data()), n);
    if (infoHeader) {
        size_t tag = lame_get_lametag_frame(lame, mp3.data(), mp3.size());
        out.seekp(0);
        out.write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(tag));
    }
    lame_close(lame);
}

ZP_JniManage* bridge() { return ZP_JniManage::sharedManage(); }

// The bridge logs every call; keep the captured lines from piling up.
void drain(stage::LogCapture& log, benchmark::IterationCount i) {
    if (i % 1024 == 0) log.clear();
}

void BM_GetGiftNum(benchmark::State& state) {
    stage::LogCapture log(true);
    benchmark::IterationCount i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bridge()->getStaticMethodWithInt_R(kAppActivityClass, "getGiftNum"));
        drain(log, ++i);
    }
}
BENCHMARK(BM_GetGiftNum);

void BM_GetSavePath(benchmark::State& state) {
    stage::LogCapture log(true);
    benchmark::IterationCount i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bridge()->getStaticMethodWithString_R(kAppActivityClass, "getSavePath"));
        drain(log, ++i);
    }
}
BENCHMARK(BM_GetSavePath);

void BM_GetRecordTimeTenMinutes(benchmark::State& state) {
    const char* name = state.range(0) ? "ten minutes.mp3" : "ten minutes, no header.mp3";
    writeTenMinutes(kRecordings / name, state.range(0) != 0);
    stage::LogCapture log(true);
    double seconds = 0;
    benchmark::IterationCount i = 0;
    for (auto _ : state) {
        seconds = bridge()->getStaticMethodWithDouble_PR(kAppActivityClass, "getRecordTime", name);
        drain(log, ++i);
    }
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_GetRecordTimeTenMinutes)->ArgName("infoHeader")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    fs::create_directories(kRecordings);
    HostNatives natives;
    {
        stage::LogCapture quiet(true);
        if (!HostJvm::start({kDataDir.string(), 0, GLISSANDO_HOST_JAR}, natives)) return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    HostJvm::shutdown();
    return 0;
}
