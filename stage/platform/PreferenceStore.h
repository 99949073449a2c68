#pragma once
// The app's persistent key-value preferences, typed on the way in and out, kept in one
// XML file: <preferences><entry key="k" type="float">0.5</entry>...</preferences>.
// Every write replaces the file atomically, so a crash leaves the old file or the new.
// Two programs may share the file: a write takes the folder's lock, reads the file again
// and changes only the keys this store changed since its last write, so neither loses
// what the other wrote. A corrupt file is moved aside under a name no earlier one has
// ("<file>.corrupt", then "<file>.corrupt-2"...); the store keeps the entries that read
// well, and writes them back at once.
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
    using Entries = std::map<std::string, Entry>;
    void set(const std::string& key, Entry entry);
    const std::string* find(const std::string& key) const;
    void load();
    void removeLeftoverTemporaries() const;
    // The entries that read well, nothing when the bytes hold no preferences at all;
    // `whole` tells whether every entry read.
    static std::optional<Entries> parse(const std::string& bytes, bool& whole);
    static std::string serialise(const Entries& entries);

    // The locator is the saving stage's, taken on the main thread: the writer must not
    // ask for the current stage's, which another stage may have become by then. What the
    // store holds stands for the file when there is none to merge with.
    struct Write {
        FileLocator* locator;
        std::string path;
        Entries changes;
        Entries held;
    };
    static bool write(const Write& write);
    void writeHandedOn();
    // Until the writer has nothing left; the changes of its last write if that failed
    // are taken back into `changed`, where a newer change of a key wins.
    void waitForWriter();
    Write writeOfChanges();

    std::string filePath;
    Entries entries;
    Entries changed;  // since the last load, or the last write handed on

    std::mutex writerMutex;
    std::condition_variable writerSignal;
    std::optional<Write> pending;  // the changes of the saves not yet started
    bool writing = false;
    Entries failed;  // the changes of the last write, when it failed
    bool stopping = false;
    std::thread writer;  // started by the first save
};

}  // namespace stage
