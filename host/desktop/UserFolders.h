#pragma once
// Where the program keeps the person's files, after the XDG base directories: the
// preferences and settings in $XDG_CONFIG_HOME/glissando, the window's size in
// $XDG_STATE_HOME/glissando, the recordings in $XDG_DATA_HOME/glissando/recordings.
// --data-dir keeps all of them in the one folder it names, as it always has.
#include <filesystem>
#include <string>

class UserFolders {
public:
    // In the config folder, beside ProgramSettings::kFileName.
    static constexpr const char* kPreferencesFileName = "preferences.xml";

    // `dataDir` is --data-dir, "" when not given. A variable that is unset or relative
    // gives way to the folder under $HOME the XDG rules name.
    static UserFolders find(const std::string& dataDir);

    const std::filesystem::path& getConfigFolder() const { return config; }
    const std::filesystem::path& getStateFolder() const { return state; }
    // The recordings are in its "recordings".
    const std::filesystem::path& getDataFolder() const { return data; }

    // Earlier versions kept the preferences, the settings and the window's size in the
    // data folder: each goes to its place, once, and never over a file already there
    // (logged, and both kept, then).
    void moveEarlierFiles() const;

private:
    std::filesystem::path config;
    std::filesystem::path state;
    std::filesystem::path data;
};
