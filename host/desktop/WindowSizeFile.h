#pragma once
// The window's size between runs, in a file of the program's own (the preferences keep
// only the app's keys): one line, "WIDTH HEIGHT" in window coordinates.
#include <filesystem>
#include <optional>

class WindowSizeFile {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };

    explicit WindowSizeFile(std::filesystem::path filePath) : path(std::move(filePath)) {}

    // Nothing when there is no file yet; nothing, with a warning, when it holds no size.
    std::optional<Size> load() const;
    // Replaces the file whole, so a failed write leaves the last size; false with a
    // warning when it cannot.
    bool save(Size size) const;

    static constexpr int kMaxSide = 16384;
    // In the state folder (see UserFolders).
    static constexpr const char* kFileName = "window-size.txt";

private:
    std::filesystem::path path;
};
