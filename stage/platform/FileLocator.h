#pragma once
// Finds the app's files by bare name and does the few file operations the engine and
// the app need. Names resolve through the search paths (the default root first, then
// the added ones) and, inside each, the resolution folders in order, then the search
// path itself. Failures log a line and return false, "" or nothing; no exceptions.
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace stage {

class FileLocator {
public:
    // The current stage's (see Stage).
    static FileLocator& getInstance();
    FileLocator() = default;

    // The folder the program's content lives in (the desktop: the Resources folder).
    void setDefaultRoot(const std::string& path);
    std::string getDefaultRoot() const;
    // Appended after the default root and earlier paths; a relative path is taken
    // below the default root.
    void addSearchPath(const std::string& path);
    // Full paths in lookup order: the default root (when set), then the added paths.
    std::vector<std::string> getSearchPaths() const;
    // Replaces the order of the folders tried inside each search path.
    void setResolutionFolders(std::vector<std::string> folders);
    std::vector<std::string> getResolutionFolders() const;

    // The first existing file for `name`: <searchPath>/<folder>/<name> for each
    // folder, then <searchPath>/<name>, search path by search path. An absolute name
    // stands for itself. "" when nothing exists (callers log).
    std::string fullPathFor(const std::string& name) const;

    // Absolute paths are taken as they are; relative ones are looked up as above.
    bool isFileExist(const std::string& path) const;
    bool isDirectory(const std::string& path) const;
    // The whole file's bytes; nothing (logged) when it cannot be read.
    std::optional<std::string> readFile(const std::string& path) const;
    // The whole file at `path` as it is named, without a search or a log line; nothing,
    // with `error` set to errno's value, when it cannot be read. Any thread.
    static std::optional<std::string> readBytes(const std::string& path, int& error);

    // Paths below are used as given (relative to the working directory if relative).
    // Writes a temporary file in the same folder, syncs it and renames it over `path`,
    // so readers see the old content or the new, never a torn file.
    bool writeFileAtomically(const std::string& path, const std::string& bytes);
    // False with errno telling why, as for the renames below.
    bool removeFile(const std::string& path);
    // Renames within one folder. Refuses empty names, names with '/', "." and "..",
    // and never overwrites an existing file (errno EEXIST).
    bool renameFile(const std::string& folder, const std::string& oldName, const std::string& newName);

private:
    std::vector<std::string> searchPathsLocked() const;
    std::string lookUp(const std::string& name) const;
    void forgetLookups();

    mutable std::mutex mutex;  // the texture loader thread looks files up too
    std::string defaultRoot;
    std::vector<std::string> addedPaths;  // as given
    std::vector<std::string> resolutionFolders;
    mutable std::unordered_map<std::string, std::string> lookups;  // name → path found
};

}  // namespace stage
