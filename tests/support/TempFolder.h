#pragma once
// A fresh folder of one test's own, removed with everything in it when the object goes.
// It lies under the temporary folder the test process was given, or with inMemory()
// in /dev/shm where the machine has that.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

class TempFolder {
public:
    TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
    // For tests that write thousands of times: the app syncs every preference write,
    // and on a disk such a run would wait on it for most of its time.
    static TempFolder inMemory() {
        std::error_code error;
        return std::filesystem::is_directory("/dev/shm", error) ? TempFolder("/dev/shm") : TempFolder();
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Leaves the folder and what it holds on the disk, for a failed run to be looked at.
    void keep() { path.clear(); }

    // Empty when the folder could not be made.
    const std::string& getPath() const { return path; }
    std::string operator/(const std::string& relative) const { return path + "/" + relative; }
    // Writes a file below the folder, making the folders on the way.
    std::string write(const std::string& relative, const std::string& bytes) const {
        std::string full = *this / relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    static std::string read(const std::string& full) {
        std::ifstream in(full, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    explicit TempFolder(const std::filesystem::path& base) {
        std::string pattern = (base / "glissando-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }

    std::string path;
};
