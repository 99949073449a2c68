/*
 * Keeps the window size as text, and checks it when reading rather than when writing.
 */
#include "host/desktop/WindowSizeFile.h"

#include <fstream>
#include <string>
#include <system_error>

#include "stage/platform/FileLocator.h"
#include "stage/platform/Log.h"

namespace {

bool isSide(int side) { return side > 0 && side <= WindowSizeFile::kMaxSide; }

}  // namespace

std::optional<WindowSizeFile::Size> WindowSizeFile::load() const {
    std::error_code ignored;
    // Tested first so that a first run, with no file, gives no warning.
    if (!std::filesystem::exists(path, ignored)) return std::nullopt;
    std::ifstream in(path);
    Size size;
    std::string rest;
    // Reading another word must fail: "1280 720" passes, "1280 720 5" does not.
    if (in >> size.width >> size.height && !(in >> rest) && isSide(size.width) && isSide(size.height)) return size;
    stage::logWarning("WindowSizeFile: \"%s\" holds no window size; the window opens at its usual size", path.c_str());
    return std::nullopt;
}

bool WindowSizeFile::save(Size size) const {
    const std::string line = std::to_string(size.width) + ' ' + std::to_string(size.height) + '\n';
    return stage::FileLocator::getInstance().writeFileAtomically(path, line);
}
