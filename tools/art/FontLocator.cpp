/*
 * Asks fontconfig through a shell pipe and accepts the answer if it names the wanted face and the
 * file exists; otherwise it tries one fixed path. Each failure ends in an empty string, which
 * callers must check.
 */
#include "tools/art/FontLocator.h"

#include <cstdio>
#include <filesystem>

namespace {

std::string askFontconfig(const std::string& style) {
    const std::string command = "fc-match -f '%{file}' 'Liberation Sans:style=" + style + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return "";
    }
    std::string path;
    char buffer[512];
    // The format prints the bare path without a newline, so nothing needs trimming. When the
    // command is missing, nothing arrives and the path stays empty.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        path.append(buffer, n);
    }
    pclose(pipe);
    // fontconfig answers with its best substitute when the family is missing.
    const bool isLiberation = path.find("LiberationSans-" + style) != std::string::npos;
    return isLiberation && std::filesystem::exists(path) ? path : "";
}

}  // namespace

std::string FontLocator::find(const std::string& style) {
    if (std::string path = askFontconfig(style); !path.empty()) {
        return path;
    }
    const std::string known = "/usr/share/fonts/truetype/liberation/LiberationSans-" + style + ".ttf";
    return std::filesystem::exists(known) ? known : "";
}
