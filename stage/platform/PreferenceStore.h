#pragma once
// The app's persistent key-value preferences, typed on the way in and out, kept in one
// XML file: <preferences><entry key="k" type="float">0.5</entry>...</preferences>.
// Every write replaces the file atomically, so a crash leaves the old file or the new.
// A corrupt file is moved aside to "<file>.corrupt" and the store starts empty.
// Main thread only; the store's own writer thread does the writes save() hands it.
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace stage {

class FileLocator;

class PreferenceStore {
public:
    // The app's preferences. A program keeps settings of its own in a store of its own.
    // The current stage's (see Stage).
    static PreferenceStore& getInstance();
    PreferenceStore() = default;
    // Waits for the writer to finish what it was handed.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Loads the file ("" keeps the values in memory only, the state at start), once the
    // writes handed on for the previous file are done.
    // A missing file means an empty store.
    void setFilePath(const std::string& path);
    const std::string& getFilePath() const { return filePath; }

    bool contains(const std::string& key) const { return find(key) != nullptr; }
    // A missing key, or a value that does not read as the type asked for, gives the default.
    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0) const;
    double getDouble(const std::string& key, double defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;

    // Change memory only; save() or flush() writes. Floats and doubles read back bit-exact.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);

    // Writes the file if anything changed since the last write, once what save() handed
    // on is written. False (logged) when the file cannot be written; the values stay in
    // memory and the next save or flush retries.
    bool flush();
    // Like flush(), but the writer thread writes, so the caller waits for no disk. Saves
    // the writer has not started yet are replaced by the newest. A failed write is
    // logged, and the next save or flush retries.
    void save();

private:
    struct Entry {
        std::string type;
        std::string text;
        bool operator==(const Entry&) const = default;
    };
    void set(const std::string& key, Entry entry);
    const std::string* find(const std::string& key) const;
    bool load(const std::string& bytes);
    void removeLeftoverTemporaries() const;
    std::string serialise() const;

    // The locator is the saving stage's, taken on the main thread: the writer must not
    // ask for the current stage's, which another stage may have become by then.
    struct Write {
        FileLocator* locator;
        std::string path;
        std::string bytes;
    };
    void writeHandedOn();
    // Until the writer has nothing left; true when its last write failed (forgotten then).
    bool waitForWriter();

    std::string filePath;
    std::map<std::string, Entry> entries;
    bool dirty = false;  // changed since the last load, or the last write handed on

    std::mutex writerMutex;
    std::condition_variable writerSignal;
    std::optional<Write> pending;  // the newest save, not yet started
    bool writing = false;
    bool writeFailed = false;
    bool stopping = false;
    std::thread writer;  // started by the first save
};

}  // namespace stage
