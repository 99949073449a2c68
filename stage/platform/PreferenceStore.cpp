#include "stage/platform/PreferenceStore.h"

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
    if (text.empty()) return false;
    char* end = nullptr;
    auto value = parse(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return false;
    out = static_cast<T>(value);
    return true;
}

std::string format(const char* pattern, auto value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

}  // namespace

PreferenceStore::~PreferenceStore() {
    if (!writer.joinable()) return;
    {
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
    dirty = false;
    if (filePath.empty()) return;
    removeLeftoverTemporaries();
    if (!FileLocator::getInstance().isFileExist(filePath)) return;
    std::optional<std::string> bytes = FileLocator::getInstance().readFile(filePath);
    if (bytes && load(*bytes)) return;
    entries.clear();
    std::string aside = filePath + ".corrupt";
    if (std::rename(filePath.c_str(), aside.c_str()) == 0)
        logWarning("PreferenceStore: \"%s\" is corrupt, moved aside to \"%s\"; starting empty", filePath.c_str(),
                   aside.c_str());
    else
        logWarning("PreferenceStore: \"%s\" is corrupt and cannot be moved aside (%s); starting empty",
                   filePath.c_str(), describeSystemError(errno).c_str());
}

// A writer killed between creating its temporary file and renaming it over the store
// leaves that file behind; nothing else would ever remove it.
void PreferenceStore::removeLeftoverTemporaries() const {
    const std::filesystem::path store(filePath);
    const std::string prefix = store.filename().string() + ".tmp-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(store.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (std::filesystem::remove(entry.path(), error))
            logWarning("PreferenceStore: removed \"%s\", left by an interrupted save", name.c_str());
    }
}

bool PreferenceStore::load(const std::string& bytes) {
    // By default the parser drops a value made only of spaces and turns "\r\n" into
    // "\n": a string must read back as it was set.
    constexpr unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size(), options)) return false;
    pugi::xml_node root = document.child("preferences");
    if (!root) return false;
    for (pugi::xml_node node : root.children()) {
        if (isBlankText(node)) continue;  // what an empty store laid out over lines holds
        std::string type = node.attribute("type").value();
        if (std::strcmp(node.name(), "entry") != 0 || !node.attribute("key") || !isKnownType(type)) return false;
        entries[node.attribute("key").value()] = {type, node.child_value()};
    }
    return true;
}

std::string PreferenceStore::serialise() const {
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

bool PreferenceStore::flush() {
    if (waitForWriter()) dirty = true;
    if (!dirty || filePath.empty()) return true;
    if (!FileLocator::getInstance().writeFileAtomically(filePath, serialise())) {
        logWarning("PreferenceStore: cannot save \"%s\"; the values stay in memory", filePath.c_str());
        return false;
    }
    dirty = false;
    return true;
}

void PreferenceStore::save() {
    std::unique_lock lock(writerMutex);
    if (writeFailed) dirty = true;
    writeFailed = false;
    if (!dirty || filePath.empty()) return;
    pending = Write{&FileLocator::getInstance(), filePath, serialise()};
    dirty = false;
    if (!writer.joinable()) writer = std::thread([this] { writeHandedOn(); });
    lock.unlock();
    writerSignal.notify_all();
}

// The writer thread: one write at a time, the newest save first.
void PreferenceStore::writeHandedOn() {
    std::unique_lock lock(writerMutex);
    for (;;) {
        writerSignal.wait(lock, [this] { return pending || stopping; });
        if (!pending) return;
        Write write = std::move(*pending);
        pending.reset();
        writing = true;
        lock.unlock();
        const bool written = write.locator->writeFileAtomically(write.path, write.bytes);
        if (!written) logWarning("PreferenceStore: cannot save \"%s\"; the values stay in memory", write.path.c_str());
        lock.lock();
        writing = false;
        // A newer save carries these values too.
        writeFailed = !written && !pending;
        writerSignal.notify_all();
    }
}

bool PreferenceStore::waitForWriter() {
    std::unique_lock lock(writerMutex);
    writerSignal.wait(lock, [this] { return !pending && !writing; });
    return std::exchange(writeFailed, false);
}

// --- typed access ----------------------------------------------------------------------

void PreferenceStore::set(const std::string& key, Entry entry) {
    auto it = entries.find(key);
    if (it != entries.end() && it->second == entry) return;
    entries[key] = std::move(entry);
    dirty = true;
}

const std::string* PreferenceStore::find(const std::string& key) const {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second.text;
}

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

void PreferenceStore::setFloat(const std::string& key, float value) {
    set(key, {"float", format("%.9g", static_cast<double>(value))});
}

void PreferenceStore::setDouble(const std::string& key, double value) { set(key, {"double", format("%.17g", value)}); }

void PreferenceStore::setString(const std::string& key, const std::string& value) { set(key, {"string", value}); }

}  // namespace stage
