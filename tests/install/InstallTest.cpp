/*
 * Installs the built program into a temporary prefix with CMake, then checks the files that arrive
 * and runs the installed copy. The install happens once for the suite, and its folder and exit
 * code are shared through static members. Each test first checks that exit code and shows the
 * install log if it is not zero. The tests also share the prefix itself, so a file that one
 * removes is gone for whichever runs after it.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// search in its content.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        temporary.emplace();
        // `prefix()` is built from `folder`, so this has to be set before the install command is
        // put together.
        folder = temporary->getPath();
        installExitCode = exitCodeOf("cmake --install '" + std::string(GLISSANDO_BUILD_DIR) + "' --prefix '" +
                                     prefix().string() + "' >'" + (folder / "install.txt").string() + "' 2>&1");
    }
    static void TearDownTestSuite() { temporary.reset(); }
    void SetUp() override { ASSERT_EQ(installExitCode, 0) << readAll(folder / "install.txt"); }

    static fs::path prefix() { return folder / "prefix"; }

    static inline std::optional<TempFolder> temporary;
    static inline fs::path folder;
    // It starts out as a failure, so no test passes its set-up unless the install really ran and
    // returned 0.
    static inline int installExitCode = -1;
};

TEST_F(InstallTest, PutsTheProgramItsFilesTheDesktopEntryIconsAndManPageInPlace) {
    for (const char* file :
         {"bin/glissando", "share/glissando/glissando-host.jar", "share/glissando/res/sounds/w_1.mp3",
          "share/glissando/res/GameSingle.csb", "share/man/man1/glissando.1.gz"})
        EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;

    const std::string entry = readAll(prefix() / "share/applications/org.glissando.Glissando.desktop");
    // The line breaks on both sides make these match whole lines: "Exec=glissando" followed by an
    // option would not pass. The group header has none in front because it may open the file.
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=glissando\n", "\nIcon=glissando\n",
                             "\nCategories=AudioVideo;Audio;Music;\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << " in\n" << entry;

    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        SDL_Surface* icon = IMG_Load((prefix() / "share/icons/hicolor" / size / "apps/glissando.png").c_str());
        // The size is read from the surface next, so a missing icon has to end the test here.
        ASSERT_NE(icon, nullptr) << size;
        EXPECT_EQ(icon->w, side);
        EXPECT_EQ(icon->h, side);
        SDL_FreeSurface(icon);
    }
    const fs::path manPage = folder / "glissando.1";
    ASSERT_EQ(exitCodeOf("gzip -dc '" + (prefix() / "share/man/man1/glissando.1.gz").string() + "' >'" +
                         manPage.string() + "'"),
              0);
    EXPECT_NE(readAll(manPage).find("glissando " GLISSANDO_VERSION), std::string::npos);
    for (const char* file : {"share/doc/glissando/copyright", "share/doc/glissando/changelog.gz",
                             "share/metainfo/org.glissando.Glissando.metainfo.xml"})
        EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
}

// From a folder that is neither the build nor the prefix, the installed program finds
// its host and its pictures in the prefix: a picture taken out of the installed copy is
// missed, though the source tree still has it.
TEST_F(InstallTest, RunsAnOffscreenScriptFromAnotherFolderWithTheInstalledFiles) {
    fs::remove(prefix() / "share/glissando/res/picture/loading.jpg");
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    // In real time, once the play screen is up, so the finger lands on a key.
    std::ofstream(elsewhere / "script.txt")
        << "waitfor SingleLayer\nwait 0.5\nscreenshot shot.png\ndown 0 300 100\nup 0 300 100\nquit\n";

    // The program starts inside `elsewhere`, so the relative names of the script, data folder, log
    // and screenshot are resolved there. Both display variables are removed to show that an
    // offscreen run needs no display server.
    const int exitCode = exitCodeOf("cd '" + elsewhere.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                    (prefix() / "bin/glissando").string() +
                                    "' --verbose --offscreen --script script.txt --data-dir data 2>log.txt");
    // The log is read before the exit code is checked, so that a failed run can print it.
    const std::string log = readAll(elsewhere / "log.txt");
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_TRUE(fs::is_regular_file(elsewhere / "shot.png"));
    EXPECT_NE(log.find("D/AppActivity: showEnterAd"), std::string::npos) << log;
    EXPECT_NE(log.find("D/stage: break"), std::string::npos) << log;
    EXPECT_NE(log.find("W/stage: TextureCache: cannot find \"loading.jpg\""), std::string::npos) << log;
}

}  // namespace
