#include "host/desktop/WindowSizeFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "stage/platform/Log.h"

namespace {

bool isSide(int side) { return side > 0 && side <= WindowSizeFile::kMaxSide; }

}  // namespace

std::optional<WindowSizeFile::Size> WindowSizeFile::load() const {
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return std::nullopt;
    std::ifstream in(path);
    Size size;
    std::string rest;
    if (in >> size.width >> size.height && !(in >> rest) && isSide(size.width) && isSide(size.height)) return size;
    stage::logWarning("WindowSizeFile: \"%s\" holds no window size; the window opens at its usual size", path.c_str());
    return std::nullopt;
}

bool WindowSizeFile::save(Size size) const {
    const std::filesystem::path written = path.string() + ".new";
    {
        std::ofstream out(written, std::ios::trunc);
        out << size.width << ' ' << size.height << '\n';
        out.close();
        if (!out) {
            stage::logWarning("WindowSizeFile: cannot write \"%s\"; the window size is not kept", written.c_str());
            std::error_code ignored;
            std::filesystem::remove(written, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(written, path, error);
    if (!error) return true;
    stage::logWarning("WindowSizeFile: cannot replace \"%s\": %s", path.c_str(), error.message().c_str());
    std::filesystem::remove(written, error);
    return false;
}
