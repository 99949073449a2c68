#include "stage/platform/PreferenceStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>
#include <utility>

#include "stage/platform/CurrentService.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/Log.h"
#include "stage/platform/SystemError.h"

namespace stage {

PreferenceStore& PreferenceStore::getInstance() { return CurrentService<PreferenceStore>::get(); }

namespace {

constexpr const char* kTypes[] = {"bool", "int", "float", "double", "string"};

bool isKnownType(const std::string& type) {
    for (const char* known : kTypes)
        if (type == known) return true;
    return false;
}

bool isBlankText(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata &&
           std::string_view(node.value()).find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Whole-text number parsing: "12abc" is not a number. Range errors are not checked:
// denormals set ERANGE yet read back exactly, and ints are range-checked by the caller.
template <class T, class Parse>
bool parseNumber(const std::string& text, Parse parse, T& out) {
    // Without this an empty text would pass the end check below and read as 0, because the parser
    // stops where it began.
    if (text.empty()) return false;
    char* end = nullptr;
    auto value = parse(text.c_str(), &end);
    // Only trailing characters are refused here; the strto* functions themselves skip leading
    // white space, so " 12" reads as 12.
    if (end != text.c_str() + text.size()) return false;
    out = static_cast<T>(value);
    return true;
}

// Under a name no earlier corrupt file has, so none is lost.
std::optional<std::string> moveAside(const std::string& path) {
    for (int n = 1;; ++n) {
        const std::string aside = path + ".corrupt" + (n == 1 ? "" : "-" + std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno != EEXIST) return std::nullopt;
    }
}

void setAside(const std::string& path, size_t kept) {
    const std::optional<std::string> aside = moveAside(path);
    const int error = errno;
    const std::string keeping =
        kept > 0 ? "keeping the " + std::to_string(kept) + " entries that read well" : std::string("starting empty");
    if (aside)
        logWarning("PreferenceStore: \"%s\" is corrupt, moved aside to \"%s\"; %s", path.c_str(), aside->c_str(),
                   keeping.c_str());
    else
        logWarning("PreferenceStore: \"%s\" is corrupt and cannot be moved aside (%s); %s", path.c_str(),
                   describeSystemError(error).c_str(), keeping.c_str());
}

// Two programs' writes of the same folder's files, one at a time. The lock is the
// folder's own, so it leaves no file behind; it ends with the object.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder)
        : fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd >= 0) ::flock(fd, LOCK_EX);
    }
    ~FolderLock() {
        if (fd >= 0) ::close(fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd;
};

std::string format(const char* pattern, auto value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

}  // namespace

// A write already handed on is still finished, since the writer looks at pending before it obeys
// stopping. Changes made since the last save() or flush() are not written here.
PreferenceStore::~PreferenceStore() {
    if (!writer.joinable()) return;
    {
        // Under the lock, so the flag cannot change between the writer's check and its sleep,
        // which would lose the wakeup.
        std::lock_guard lock(writerMutex);
        stopping = true;
    }
    writerSignal.notify_all();
    writer.join();
}

void PreferenceStore::setFilePath(const std::string& path) {
    waitForWriter();
    // Absolute, so the locator never looks the name up in its search paths.
    std::error_code error;
    filePath = path.empty() ? path : std::filesystem::absolute(path, error).string();
    entries.clear();
    changed.clear();
    if (filePath.empty()) return;
    removeLeftoverTemporaries();
    load();
}

void PreferenceStore::load() {
    int error = 0;
    const std::optional<std::string> bytes = FileLocator::readBytes(filePath, error);
    if (!bytes && (error == ENOENT || error == ENOTDIR)) return;
    bool whole = false;
    if (std::optional<Entries> read = bytes ? parse(*bytes, whole) : std::nullopt) entries = std::move(*read);
    if (whole) return;
    setAside(filePath, entries.size());
    if (entries.empty()) return;
    changed = entries;
    flush();
}

// A writer killed between creating its temporary file and renaming it over the store
// leaves that file behind; nothing else would ever remove it. Another program's writer
// holds the lock while its own is there.
void PreferenceStore::removeLeftoverTemporaries() const {
    const std::filesystem::path store(filePath);
    const FolderLock lock(store.parent_path());
    const std::string prefix = store.filename().string() + ".tmp-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(store.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (std::filesystem::remove(entry.path(), error))
            logWarning("PreferenceStore: removed \"%s\", left by an interrupted save", name.c_str());
    }
}

std::optional<PreferenceStore::Entries> PreferenceStore::parse(const std::string& bytes, bool& whole) {
    // By default the parser drops a value made only of spaces and turns "\r\n" into
    // "\n": a string must read back as it was set.
    constexpr unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;
    whole = false;
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size(), options)) return std::nullopt;
    pugi::xml_node root = document.child("preferences");
    if (!root) return std::nullopt;
    Entries read;
    whole = true;
    for (pugi::xml_node node : root.children()) {
        if (isBlankText(node)) continue;  // what an empty store laid out over lines holds
        std::string type = node.attribute("type").value();
        if (std::strcmp(node.name(), "entry") == 0 && node.attribute("key") && isKnownType(type))
            read[node.attribute("key").value()] = {type, node.child_value()};
        else
            whole = false;
    }
    return read;
}

std::string PreferenceStore::serialise(const Entries& entries) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("preferences");
    for (const auto& [key, entry] : entries) {
        pugi::xml_node node = root.append_child("entry");
        node.append_attribute("key") = key.c_str();
        node.append_attribute("type") = entry.type.c_str();
        if (!entry.text.empty()) node.append_child(pugi::node_pcdata).set_value(entry.text.c_str());
    }
    std::ostringstream out;
    document.save(out, "  ");
    return out.str();
}

// Under the folder's lock, so that another program's write between reading the file and
// replacing it cannot be lost. A file that holds no preferences (none yet, or a corrupt
// one, set aside) gives way to what this store holds. A folder that is gone is made
// again, or the warning says why it cannot be (rather than that the file is missing).
bool PreferenceStore::write(const Write& write) {
    const std::filesystem::path folder = std::filesystem::path(write.path).parent_path();
    std::error_code made;
    if (!folder.empty()) std::filesystem::create_directories(folder, made);
    if (made) {
        logWarning("PreferenceStore: cannot save \"%s\": cannot make its folder (%s); the values stay in memory",
                   write.path.c_str(), made.message().c_str());
        return false;
    }
    const FolderLock lock(folder);
    int error = 0;
    const std::optional<std::string> bytes = FileLocator::readBytes(write.path, error);
    bool whole = false;
    std::optional<Entries> merged = bytes ? parse(*bytes, whole) : std::nullopt;
    if (bytes && !whole) setAside(write.path, 0);
    if (!whole) merged = write.held;
    for (const auto& [key, entry] : write.changes) (*merged)[key] = entry;
    if (write.locator->writeFileAtomically(write.path, serialise(*merged))) return true;
    logWarning("PreferenceStore: cannot save \"%s\"; the values stay in memory", write.path.c_str());
    return false;
}

PreferenceStore::Write PreferenceStore::writeOfChanges() {
    return Write{&FileLocator::getInstance(), filePath, changed, entries};
}

bool PreferenceStore::flush() {
    waitForWriter();
    if (changed.empty() || filePath.empty()) return true;
    if (!write(writeOfChanges())) return false;
    changed.clear();
    return true;
}

void PreferenceStore::save() {
    std::unique_lock lock(writerMutex);
    changed.merge(failed);
    failed.clear();
    if (changed.empty() || filePath.empty()) return;
    if (pending) {
        for (auto& [key, entry] : changed) pending->changes[key] = std::move(entry);
        pending->held = entries;
    } else {
        pending = writeOfChanges();
    }
    changed.clear();
    if (!writer.joinable()) writer = std::thread([this] { writeHandedOn(); });
    lock.unlock();
    writerSignal.notify_all();
}

// The writer thread: one write at a time, of every change handed on meanwhile.
void PreferenceStore::writeHandedOn() {
    std::unique_lock lock(writerMutex);
    for (;;) {
        writerSignal.wait(lock, [this] { return pending || stopping; });
        if (!pending) return;
        Write handedOn = std::move(*pending);
        pending.reset();
        writing = true;
        lock.unlock();
        const bool written = write(handedOn);
        lock.lock();
        writing = false;
        // A newer save carries them on; its own changes of a key are newer still.
        if (!written) (pending ? pending->changes : failed).merge(handedOn.changes);
        writerSignal.notify_all();
    }
}

void PreferenceStore::waitForWriter() {
    std::unique_lock lock(writerMutex);
    writerSignal.wait(lock, [this] { return !pending && !writing; });
    changed.merge(failed);
    failed.clear();
}

// --- typed access ----------------------------------------------------------------------

// Even a value this store holds already is written: another program may have changed
// the file since, and this is the newer choice.
void PreferenceStore::set(const std::string& key, Entry entry) {
    changed[key] = entry;
    entries[key] = std::move(entry);
}

// The pointer leads into the map and holds only until that entry is changed or the map is cleared.
const std::string* PreferenceStore::find(const std::string& key) const {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second.text;
}

// The getters go by the text and ignore the stored type: an int saved as "5" reads as 5.0 through
// getFloat(), but here anything except "true" and "false" gives the default.
bool PreferenceStore::getBool(const std::string& key, bool defaultValue) const {
    const std::string* text = find(key);
    if (!text) return defaultValue;
    if (*text == "true") return true;
    if (*text == "false") return false;
    return defaultValue;
}

int PreferenceStore::getInt(const std::string& key, int defaultValue) const {
    const std::string* text = find(key);
    long value = 0;
    if (!text ||
        !parseNumber(
            *text, [](const char* s, char** e) { return std::strtol(s, e, 10); }, value) ||
        value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

float PreferenceStore::getFloat(const std::string& key, float defaultValue) const {
    const std::string* text = find(key);
    float value = 0;
    if (!text || !parseNumber(
                     *text, [](const char* s, char** e) { return std::strtof(s, e); }, value))
        return defaultValue;
    return value;
}

double PreferenceStore::getDouble(const std::string& key, double defaultValue) const {
    const std::string* text = find(key);
    double value = 0;
    if (!text || !parseNumber(
                     *text, [](const char* s, char** e) { return std::strtod(s, e); }, value))
        return defaultValue;
    return value;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& defaultValue) const {
    const std::string* text = find(key);
    return text ? *text : defaultValue;
}

void PreferenceStore::setBool(const std::string& key, bool value) { set(key, {"bool", value ? "true" : "false"}); }

void PreferenceStore::setInt(const std::string& key, int value) { set(key, {"int", std::to_string(value)}); }

// Nine significant digits are enough for any finite float to read back exactly: 0.1f is stored as
// "0.100000001".
void PreferenceStore::setFloat(const std::string& key, float value) {
    set(key, {"float", format("%.9g", static_cast<double>(value))});
}

// A double needs 17 significant digits for the same exact return.
void PreferenceStore::setDouble(const std::string& key, double value) { set(key, {"double", format("%.17g", value)}); }

void PreferenceStore::setString(const std::string& key, const std::string& value) { set(key, {"string", value}); }

}  // namespace stage
