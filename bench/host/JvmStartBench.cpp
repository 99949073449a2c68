// What the JVM adds to the desktop program's start: starting it with the host jar
// (HostJvm::start) and the first host call, which loads and initialises AppActivity.
// A VM starts once per process, so the program runs itself once per sample and
// prints the median and the worst of them.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/ZP_JniManage.h"
#include "host/desktop/native/HostJvm.h"
#include "host/desktop/native/HostNatives.h"
#include "stage/platform/LogCapture.h"

namespace {

// Must stay at least 1, since the median and the worst are read from the sorted samples unchecked;
// an odd count gives a true middle one.
constexpr int kSamples = 15;
constexpr double kBudgetMs = 150.0;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs in the child process: its return value becomes the exit status and its printed line the
// result, both of which runChild checks.
int measureOnce() {
    stage::LogCapture quiet(true);
    HostNatives natives;
    // Taken after the natives are constructed, so their construction is not in the figure.
    const Clock::time_point start = Clock::now();
    if (!HostJvm::start({"/tmp", 0, GLISSANDO_HOST_JAR}, natives)) return 1;
    const double vm = millisecondsSince(start);
    const Clock::time_point call = Clock::now();
    ZP_JniManage::sharedManage()->getStaticMethodWithInt_R(kAppActivityClass, "getGiftNum");
    const double firstCall = millisecondsSince(call);
    std::printf("%f %f\n", vm, firstCall);
    return 0;
}

struct Sample {
    double vm = 0;
    double firstCall = 0;
    // Leaves out the child's own launch and the shell's, as both clocks run inside measureOnce.
    double total() const { return vm + firstCall; }
};

bool runChild(const char* self, Sample& sample) {
    // The quotes keep a path with spaces one word for the shell that popen starts.
    const std::string command = std::string("'") + self + "' --once";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return false;
    // Kept in a variable so that pclose still reaps the child when the two numbers could not be
    // read.
    const bool read = std::fscanf(child, "%lf %lf", &sample.vm, &sample.firstCall) == 2;
    return pclose(child) == 0 && read;
}

}  // namespace

int main(int argc, char** argv) {
    // Checked before the loop, or every child would start children of its own.
    if (argc > 1 && std::strcmp(argv[1], "--once") == 0) return measureOnce();
    std::vector<Sample> samples;
    for (int i = 0; i < kSamples; ++i) {
        Sample sample;
        if (!runChild(argv[0], sample)) {
            std::fprintf(stderr, "a measuring run failed\n");
            return 1;
        }
        samples.push_back(sample);
    }
    // Sorting whole samples by total keeps the two parts of each printed line from the same run.
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.total() < b.total(); });
    // With 15 samples this is index 7, with seven runs on either side.
    const Sample& median = samples[samples.size() / 2];
    const Sample& worst = samples.back();
    std::printf("JVM start with the desktop host, %d runs\n", kSamples);
    std::printf("  median: %.1f ms (VM and natives %.1f ms, first host call %.1f ms)\n", median.total(), median.vm,
                median.firstCall);
    std::printf("  worst:  %.1f ms (VM and natives %.1f ms, first host call %.1f ms)\n", worst.total(), worst.vm,
                worst.firstCall);
    // Compares the unrounded median, so 150.04 prints as 150.0 ms yet reads OVER; the exit status
    // stays 0 either way.
    std::printf("  budget: %.0f ms -> %s\n", kBudgetMs, median.total() <= kBudgetMs ? "within" : "OVER");
    std::printf("FIGURE jvm_start.median %.1f ms\nFIGURE jvm_start.max %.1f ms\n", median.total(), worst.total());
    return 0;
}
