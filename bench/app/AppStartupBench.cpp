// The app's start as the desktop program makes it once its window shows the launch
// picture, JVM included: from the start of main to the first frame of the loading scene
// drawn, and to the first frame that shows the play screen, less the loading scene's
// fixed 2.0 s pause. Frames are paced at 60 per second as in the program, so the second
// figure is the longest sheet decode, up to a frame of waiting for the per-frame check,
// and the first half of the 0.3 s fade (0.15 s) in which the play screen is not yet
// drawn. A VM starts once per process, so the program runs itself once per sample and
// prints the median and the worst.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Shell/AppInit.h"
#include "Classes/Shell/GameScene.h"
#include "host/desktop/native/HostJvm.h"
#include "host/desktop/native/HostNatives.h"
#include "stage/core/Application.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/LogCapture.h"
#include "stage/platform/PreferenceStore.h"
#include "stage/render/OffscreenView.h"

namespace {

constexpr int kSamples = 9;
constexpr double kLoadingPauseMs = 2000.0;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kMaxFrames = 600;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A first run: an empty data folder of its own.
std::string freshDataFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("glissando-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

int measureOnce() {
    stage::LogCapture quiet(true);
    HostNatives natives;
    const Clock::time_point start = Clock::now();
    const std::string data = freshDataFolder();
    stage::FileLocator::getInstance().setDefaultRoot(GLISSANDO_RESOURCES_DIR);
    stage::PreferenceStore::getInstance().setFilePath(data + "/preferences.xml");
    JNIEnv* env = HostJvm::start({data, 0, GLISSANDO_HOST_JAR}, natives);
    if (!env) return 1;
    glissandoAppInit(env);
    stage::Application* app = stage::Application::getInstance();
    app->initSurfaceAttributes();
    std::unique_ptr<stage::OffscreenView> view = stage::OffscreenView::create(1280, 720);
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    manager.setView(view.get());
    app->applicationDidFinishLaunching();

    Clock::time_point next = Clock::now();
    manager.step(static_cast<float>(kFrameSeconds));
    view->waitForFrame();
    const double loadingFrame = millisecondsSince(start);
    for (int frame = 0; !dynamic_cast<GameScene*>(manager.getRunningScene()); ++frame) {
        if (frame == kMaxFrames) return 1;
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
        std::this_thread::sleep_until(next);
        manager.step(static_cast<float>(kFrameSeconds));
    }
    const double playFrame = millisecondsSince(start) - kLoadingPauseMs;
    HostJvm::shutdown();
    std::filesystem::remove_all(data);
    std::printf("%f %f\n", loadingFrame, playFrame);
    return 0;
}

struct Sample {
    double loading = 0;
    double play = 0;
};

bool runChild(const char* self, Sample& sample) {
    const std::string command = std::string("'") + self + "' --once";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return false;
    const bool read = std::fscanf(child, "%lf %lf", &sample.loading, &sample.play) == 2;
    return pclose(child) == 0 && read;
}

void printFigure(const char* what, const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("  %-44s median %7.1f ms, worst %7.1f ms\n", what, values[values.size() / 2], values.back());
    std::printf("FIGURE %s.median %.1f ms\nFIGURE %s.max %.1f ms\n", name, values[values.size() / 2], name,
                values.back());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--once") == 0) return measureOnce();
    std::vector<double> loading, play;
    for (int i = 0; i < kSamples; ++i) {
        Sample sample;
        if (!runChild(argv[0], sample)) {
            std::fprintf(stderr, "a measuring run failed\n");
            return 1;
        }
        loading.push_back(sample.loading);
        play.push_back(sample.play);
    }
    std::printf("App start-up (JVM, app init, offscreen 1280 x 720 frames at 60/s), %d runs\n", kSamples);
    printFigure("to the first frame of the loading scene:", "loading_frame", loading);
    printFigure("to the first play-screen frame, less 2.0 s:", "play_frame", play);
    return 0;
}
