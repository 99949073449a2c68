/*
 * Works out the config, state and data folders and moves older files out of the data folder into
 * the other two. find() only computes paths and creates nothing; moveEarlierFiles() changes the
 * disk, using the paths find() set. How each move went is logged, not returned.
 */
#include "host/desktop/UserFolders.h"

#include <cstdlib>
#include <system_error>

#include "Classes/Settings/ProgramSettings.h"
#include "host/desktop/WindowSizeFile.h"
#include "stage/platform/Log.h"

namespace {

namespace fs = std::filesystem;

// An unset or empty HOME means the current folder, made absolute so that a later change of folder
// does not shift it.
fs::path home() {
    const char* home = std::getenv("HOME");
    return fs::absolute(home && *home ? home : ".");
}

fs::path baseFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    // An empty value is not absolute either, so it falls through to the home folder.
    if (value && fs::path(value).is_absolute()) return fs::path(value).lexically_normal() / "glissando";
    return home() / underHome / "glissando";
}

// Across file systems a rename cannot move the file: it is copied, then removed.
bool moveFile(const fs::path& from, const fs::path& to, std::error_code& error) {
    fs::rename(from, to, error);
    if (error != std::errc::cross_device_link) return !error;
    error.clear();
    // The original is removed only after the copy succeeded.
    return fs::copy_file(from, to, error) && fs::remove(from, error);
}

void moveEarlierFile(const fs::path& from, const fs::path& folder) {
    std::error_code error;
    if (!fs::exists(from, error)) return;
    const fs::path to = folder / from.filename();
    // Needed before the move, because a rename would silently replace the file already there.
    if (fs::exists(to, error))
        return stage::logWarning("\"%s\" is used; an earlier \"%s\" stays where it was", to.c_str(), from.c_str());
    // A failure here needs no test: the move then fails too and sets `error` for the warning.
    fs::create_directories(folder, error);
    if (moveFile(from, to, error))
        return stage::logPrint(stage::LogPriority::Info, "main", "moved \"%s\" to \"%s\"", from.c_str(), to.c_str());
    stage::logWarning("cannot move \"%s\" to \"%s\" (%s); it stays where it was", from.c_str(), to.c_str(),
                      error.message().c_str());
}

}  // namespace

UserFolders UserFolders::find(const std::string& dataDir) {
    UserFolders folders;
    if (!dataDir.empty()) {
        folders.data = fs::absolute(dataDir).lexically_normal();
        folders.config = folders.state = folders.data;
        return folders;
    }
    folders.config = baseFolder("XDG_CONFIG_HOME", ".config");
    folders.state = baseFolder("XDG_STATE_HOME", ".local/state");
    folders.data = baseFolder("XDG_DATA_HOME", ".local/share");
    return folders;
}

void UserFolders::moveEarlierFiles() const {
    // With one shared folder each file would meet itself as the target and be warned about.
    if (config == data && state == data) return;
    moveEarlierFile(data / kPreferencesFileName, config);
    moveEarlierFile(data / ProgramSettings::kFileName, config);
    moveEarlierFile(data / WindowSizeFile::kFileName, state);
}
