// Opening the recordings list: the folder scan, one "getRecordTime" a recording over real
// JNI of the desktop host (which reads the MP3's length), the rows around the view made from
// the layout's template, and the first frame that shows the panel. Recordings are short
// MP3s as the recorder writes them, so the host's length reading is the real one.
#include <benchmark/benchmark.h>
#include <lame/lame.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Panels/RecordLayer.h"
#include "host/desktop/native/HostJvm.h"
#include "host/desktop/native/HostNatives.h"
#include "stage/core/Scene.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/LogCapture.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"

namespace fs = std::filesystem;

namespace {

// The host is started with this folder as its data folder, and main deletes it whole at the end,
// so nothing worth keeping may go in it.
const fs::path kDataDir = fs::path(GLISSANDO_BENCH_DIR) / "record-list-data";
const fs::path kRecordings = kDataDir / "recordings";

// Half a second of silence, 48 kHz stereo at 128 kbps with the Info header.
std::string shortRecording() {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, 48000);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 9);
    lame_init_params(lame);
    std::vector<short> silence(2 * 24000, 0);
    // LAME's worst case is 1.25 bytes a sample plus 7200, here 30000 + 7200 = 37200 bytes, so the
    // encode and the flush behind it both fit.
    std::vector<unsigned char> mp3(48000 + 7200);
    int n = lame_encode_buffer_interleaved(lame, silence.data(), 24000, mp3.data(), static_cast<int>(mp3.size()));
    n += lame_encode_flush(lame, mp3.data() + n, static_cast<int>(mp3.size()) - n);
    std::string bytes(reinterpret_cast<const char*>(mp3.data()), static_cast<size_t>(n));
    // The encoder put a placeholder frame first; its real contents are known only after the flush
    // and must be fetched before lame_close. They overwrite the same number of bytes, so the
    // length stays as it was, and a tag of 0 bytes changes nothing. The buffer can be reused
    // because its audio is already copied into the string.
    const size_t tag = lame_get_lametag_frame(lame, mp3.data(), mp3.size());
    bytes.replace(0, tag, reinterpret_cast<const char*>(mp3.data()), tag);
    lame_close(lame);
    return bytes;
}

// Encodes once and writes the same bytes under every name, so a folder of 10000 costs one encode.
void fillFolder(int count) {
    // Files of an earlier call would add to the count, for instance 2000 left over when 500 are
    // wanted.
    fs::remove_all(kRecordings);
    fs::create_directories(kRecordings);
    const std::string bytes = shortRecording();
    // Starting at 100000 keeps the number six digits long: 0 gives 100000 and 9999 gives 109999,
    // so names are unique and sort in the order they were made.
    for (int i = 0; i < count; ++i)
        std::ofstream(kRecordings / ("2026-01-01 12.00." + std::to_string(100000 + i) + ".mp3"), std::ios::binary)
            << bytes;
}

// The folder is filled before the loop and stays out of the time. The library may call this
// several times for one size to settle the iteration count, and each call fills the folder afresh.
void BM_OpenRecordList(benchmark::State& state) {
    fillFolder(static_cast<int>(state.range(0)));
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    stage::LogCapture quiet(true);
    size_t rows = 0;
    for (auto _ : state) {
        RecordLayer* list = RecordLayer::create();
        manager.getRunningScene()->addChild(list, 999);
        // The panel's first frame is part of the cost, so this step is timed along with the
        // creation.
        manager.step(1.0f / 60);
        rows = list->getListView()->getItemCount();
        // Taking the panel away and drawing the scene without it happen off the clock, so each
        // iteration opens the list on an empty scene.
        state.PauseTiming();
        list->removeFromParent();
        manager.step(1.0f / 60);
        quiet.clear();
        state.ResumeTiming();
    }
    // Taken from the last iteration, to set beside the number of recordings.
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenRecordList)->ArgName("recordings")->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The search paths come first, since the sheets below are asked for by bare file name. The manager
// gets only a raw pointer to the view, so the caller must keep it alive while frames are drawn.
bool setUpStage(std::unique_ptr<stage::OffscreenView>& view) {
    stage::FileLocator& locator = stage::FileLocator::getInstance();
    locator.setDefaultRoot(GLISSANDO_RESOURCES_DIR);
    locator.addSearchPath("res");
    locator.setResolutionFolders({"fonts", "res/sounds", "res/picture", "res/picture/ask"});
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    manager.setDesignResolution({1280, 720}, stage::ResolutionPolicy::ShowAll);
    view = stage::OffscreenView::create(1280, 720);
    if (!view) return false;
    manager.setView(view.get());
    for (const char* sheet : {"gameLayer", "pianoKey", "starLayer"}) {
        stage::Texture* texture = stage::TextureCache::getInstance().getTexture(std::string(sheet) + ".png");
        if (!texture ||
            !stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(sheet) + ".plist", texture))
            return false;
    }
    // The benchmark adds its panel to the running scene, so one has to be running before the first
    // iteration.
    manager.runWithScene(stage::Scene::create());
    manager.step(1.0f / 60);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::create_directories(kRecordings);
    std::unique_ptr<stage::OffscreenView> view;
    HostNatives natives;
    {
        stage::LogCapture quiet(true);
        if (!HostJvm::start({kDataDir.string(), 0, GLISSANDO_HOST_JAR}, natives) || !setUpStage(view)) return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The host goes down before the folder it was given is deleted.
    HostJvm::shutdown();
    fs::remove_all(kDataDir);
    return 0;
}
