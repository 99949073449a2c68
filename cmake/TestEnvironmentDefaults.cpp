// Every test process starts with the same environment, whether ctest or a person runs
// it: no sound card or display is needed, and tests can find the source and build trees.
#include <cstdlib>

namespace {

struct TestEnvironmentDefaults {
    TestEnvironmentDefaults() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("GLISSANDO_SOURCE_DIR", GLISSANDO_SOURCE_DIR, 0);
        setenv("GLISSANDO_BUILD_DIR", GLISSANDO_BUILD_DIR, 0);
    }
};

const TestEnvironmentDefaults defaults;

}  // namespace

// fontconfig keeps its configuration for the life of the process by design; that is
// not a leak of ours, and it would otherwise fail every sanitized test that draws text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
