/*
 * Resolves bare names to full paths by probing the disk with stat, and reads, writes, removes and
 * renames files. Paths that were found are remembered in a map, and one mutex guards it together
 * with the root, search paths and folders. Whatever may change an answer, new settings or a file
 * operation here, clears the map. The file operations take the mutex only after their system
 * calls, so a lookup never waits for an fsync.
 */
#include "stage/platform/FileLocator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "stage/platform/CurrentService.h"
#include "stage/platform/Log.h"
#include "stage/platform/SystemError.h"

namespace stage {

FileLocator& FileLocator::getInstance() { return CurrentService<FileLocator>::get(); }

namespace {

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string join(const std::string& folder, const std::string& name) {
    // An empty part adds no slash, so joining "" and "a.png" stays relative instead of becoming
    // "/a.png".
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d", so the result can always be
// opened as a folder name.
std::string parentFolder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// stat follows symbolic links, so a link to a regular file counts and a dangling one does not.
bool isRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// write() may take fewer bytes than asked, so the loop goes on from where it stopped. A signal's
// interruption is retried; a result of 0 counts as failure, since repeating it could loop forever.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename is kept in the folder's own data, which needs its own fsync to outlast a power cut.
// Failures are ignored here: the new file is already in place.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

void FileLocator::setDefaultRoot(const std::string& path) {
    std::lock_guard lock(mutex);
    defaultRoot = path;
    forgetLookups();
}

std::string FileLocator::getDefaultRoot() const {
    std::lock_guard lock(mutex);
    return defaultRoot;
}

void FileLocator::addSearchPath(const std::string& path) {
    std::lock_guard lock(mutex);
    addedPaths.push_back(path);
    forgetLookups();
}

std::vector<std::string> FileLocator::getSearchPaths() const {
    std::lock_guard lock(mutex);
    return searchPathsLocked();
}

// The caller holds the mutex, which is not recursive, so code under it must use this and not
// getSearchPaths(). Relative paths are joined on each call, so "hd" follows a later change of the
// default root.
std::vector<std::string> FileLocator::searchPathsLocked() const {
    std::vector<std::string> paths;
    if (!defaultRoot.empty()) paths.push_back(defaultRoot);
    for (const std::string& path : addedPaths) paths.push_back(isAbsolute(path) ? path : join(defaultRoot, path));
    return paths;
}

void FileLocator::setResolutionFolders(std::vector<std::string> folders) {
    std::lock_guard lock(mutex);
    resolutionFolders = std::move(folders);
    forgetLookups();
}

std::vector<std::string> FileLocator::getResolutionFolders() const {
    std::lock_guard lock(mutex);
    return resolutionFolders;
}

// Absolute names skip the mutex and the remembered answers; they are only checked for being a
// regular file.
std::string FileLocator::fullPathFor(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolute(name)) return isRegularFile(name) ? name : "";
    std::lock_guard lock(mutex);
    // A remembered answer stands while the file is still there (the host may delete
    // files behind our back).
    if (auto found = lookups.find(name); found != lookups.end()) {
        if (isRegularFile(found->second)) return found->second;
        // The file has gone, but another of that name may exist further down the order, so the
        // search runs again.
        lookups.erase(found);
    }
    std::string path = lookUp(name);
    // Only hits are remembered. A file that appears after a miss is therefore found by the next
    // call.
    if (!path.empty()) lookups[name] = path;
    return path;
}

// The caller holds the mutex. Search paths outrank folders: with paths A and B and folder hd,
// A/a.png is taken before B/hd/a.png.
std::string FileLocator::lookUp(const std::string& name) const {
    for (const std::string& searchPath : searchPathsLocked()) {
        for (const std::string& folder : resolutionFolders) {
            std::string candidate = join(join(searchPath, folder), name);
            if (isRegularFile(candidate)) return candidate;
        }
        std::string candidate = join(searchPath, name);
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

void FileLocator::forgetLookups() { lookups.clear(); }

bool FileLocator::isFileExist(const std::string& path) const { return !fullPathFor(path).empty(); }

// Resolution folders are not tried here and nothing is remembered. The empty name is refused
// first, because joined to a search path it would name that path itself.
bool FileLocator::isDirectory(const std::string& path) const {
    if (path.empty()) return false;
    if (isAbsolute(path)) return isFolder(path);
    std::lock_guard lock(mutex);
    for (const std::string& searchPath : searchPathsLocked())
        if (isFolder(join(searchPath, path))) return true;
    return false;
}

std::optional<std::string> FileLocator::readFile(const std::string& path) const {
    std::string full = fullPathFor(path);
    if (full.empty()) {
        logWarning("FileLocator: \"%s\" not found", path.c_str());
        return std::nullopt;
    }
    int error = 0;
    std::optional<std::string> bytes = readBytes(full, error);
    if (!bytes) logWarning("FileLocator: cannot read \"%s\": %s", full.c_str(), describeSystemError(error).c_str());
    return bytes;
}

// When fopen fails the loop is skipped and its errno is reported. A read error part way drops the
// bytes already read, so a caller never gets half a file.
std::optional<std::string> FileLocator::readBytes(const std::string& path, int& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string bytes;
    char buffer[65536];
    size_t count = 0;
    while (file && (count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
    const bool read = file && !std::ferror(file);
    // Taken before fclose, which may change errno. The value means something only when nothing is
    // returned.
    error = errno;
    if (file) std::fclose(file);
    return read ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

bool FileLocator::writeFileAtomically(const std::string& path, const std::string& bytes) {
    if (path.empty()) {
        logWarning("FileLocator: cannot write a file without a name");
        return false;
    }
    // The temporary file sits beside the target because rename works only within one file system.
    // mkstemp fills in the X's in place, so `temp` then holds the real name for the rename or the
    // unlink.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        logWarning("FileLocator: cannot write \"%s\": %s", path.c_str(), describeSystemError(errno).c_str());
        return false;
    }
    // mkstemp makes the file readable by its owner only, hence the fchmod. The fsync must come
    // before the rename, or a power cut could leave the new name on unfinished content.
    bool written = ::fchmod(fd, 0644) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    // close() stands first so that the descriptor is released even when writing failed.
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temp.c_str(), path.c_str()) == 0) {
        syncFolder(parentFolder(path));
        std::lock_guard lock(mutex);
        forgetLookups();
        return true;
    }
    // Still written at this point means the rename failed, so its errno replaces the one saved
    // before.
    if (written) error = errno;
    ::unlink(temp.c_str());
    logWarning("FileLocator: cannot write \"%s\": %s", path.c_str(), describeSystemError(error).c_str());
    return false;
}

bool FileLocator::removeFile(const std::string& path) {
    bool removed = ::unlink(path.c_str()) == 0;
    // Logging may change errno, so it is saved at once and put back last for the caller.
    const int why = errno;
    if (!removed) logWarning("FileLocator: cannot remove \"%s\": %s", path.c_str(), describeSystemError(why).c_str());
    std::lock_guard lock(mutex);
    forgetLookups();
    errno = why;
    return removed;
}

// Both names must be plain, which keeps source and target inside `folder`; "../a" is refused for
// its slash.
bool FileLocator::renameFile(const std::string& folder, const std::string& oldName, const std::string& newName) {
    if (!isPlainName(oldName) || !isPlainName(newName)) {
        logWarning("FileLocator: rename \"%s\" to \"%s\" refused: not a plain file name", oldName.c_str(),
                   newName.c_str());
        return false;
    }
    std::string from = join(folder, oldName), to = join(folder, newName);
    struct stat status {};
    // lstat does not follow links, so even a dangling link under the new name counts as existing.
    // EEXIST is set after the log line, which could otherwise change it.
    if (::lstat(to.c_str(), &status) == 0) {
        logWarning("FileLocator: rename to \"%s\" refused: it exists", to.c_str());
        errno = EEXIST;
        return false;
    }
    bool renamed = ::rename(from.c_str(), to.c_str()) == 0;
    const int why = errno;
    if (!renamed) logWarning("FileLocator: cannot rename \"%s\": %s", from.c_str(), describeSystemError(why).c_str());
    std::lock_guard lock(mutex);
    forgetLookups();
    errno = why;
    return renamed;
}

}  // namespace stage
