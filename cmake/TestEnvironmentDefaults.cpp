// Every test process starts with the same environment, whether ctest or a person runs
// it: no sound card or display is needed, and tests can find the source and build trees.
// Each process also gets a home, XDG folders and a temporary folder of its own, made
// fresh and removed at its exit, so neither the test nor a program it runs can reach
// the person's own data, music or preferences, and parallel tests never share a file.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class TestEnvironmentDefaults {
public:
    TestEnvironmentDefaults() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("GLISSANDO_SOURCE_DIR", GLISSANDO_SOURCE_DIR, 0);
        setenv("GLISSANDO_BUILD_DIR", GLISSANDO_BUILD_DIR, 0);
        giveOwnFolders();
    }
    // A child forked from the test exits through here too: only the maker removes.
    ~TestEnvironmentDefaults() {
        std::error_code ignored;
        if (!root.empty() && ::getpid() == owner) fs::remove_all(root, ignored);
    }
    TestEnvironmentDefaults(const TestEnvironmentDefaults&) = delete;
    TestEnvironmentDefaults& operator=(const TestEnvironmentDefaults&) = delete;

private:
    void giveOwnFolders() {
        std::string pattern = (fs::temp_directory_path() / "glissando-test-process-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        const fs::path home = root / "home";
        own("HOME", home);
        own("XDG_DATA_HOME", home / ".local/share");
        own("XDG_CONFIG_HOME", home / ".config");
        own("XDG_CACHE_HOME", home / ".cache");
        own("XDG_STATE_HOME", home / ".local/state");
        own("XDG_MUSIC_DIR", home / "Music");
        own("TMPDIR", root / "tmp");
    }
    static void own(const char* variable, const fs::path& folder) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) std::abort();
        setenv(variable, folder.c_str(), 1);
    }

    fs::path root;
    pid_t owner = ::getpid();
};

const TestEnvironmentDefaults defaults;

}  // namespace

// fontconfig keeps its configuration for the life of the process by design; that is
// not a leak of ours, and it would otherwise fail every sanitized test that draws text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
