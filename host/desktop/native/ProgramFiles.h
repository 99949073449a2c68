#pragma once
// Where the program's own files lie: beside the executable in a build, or under
// ../share/glissando when it is installed, whatever the working folder.
#include <filesystem>

class ProgramFiles {
public:
    static std::filesystem::path getExecutableFolder();
    // <prefix>/share/glissando for an executable in <prefix>/bin.
    static std::filesystem::path getShareFolder();
};
