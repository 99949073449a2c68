/*
 * Paths are found from the /proc/self/exe link, not the working folder; if the link cannot be
 * read, "." stands in for the executable's folder.
 */
#include "host/desktop/native/ProgramFiles.h"

#include <system_error>

std::filesystem::path ProgramFiles::getExecutableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : executable.parent_path();
}

std::filesystem::path ProgramFiles::getShareFolder() {
    return (getExecutableFolder() / ".." / "share" / "glissando").lexically_normal();
}
