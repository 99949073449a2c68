#pragma once
// The app's preference file read on its own, not through the app's store, to judge
// what the app's writers left in it.
#include <map>
#include <optional>
#include <string>

class PreferenceFile {
public:
    struct Entry {
        std::string type;
        std::string text;
    };

    // Nullopt when the file is missing or is not a whole preference file.
    static std::optional<PreferenceFile> read(const std::string& path);

    const std::map<std::string, Entry>& getEntries() const { return entries; }
    // Nullopt when the key is missing or is no float.
    std::optional<float> getFloat(const std::string& key) const;

    // "" when every value is one the app's writers can produce and none of the keys the
    // first run writes is missing; otherwise the first offending key and value. Scroll
    // positions lie within their bar's range 0..1, zooms within the smallest and the
    // largest zoom, the layout index is 0..2, the switches are bools.
    std::string findImplausible() const;

private:
    std::map<std::string, Entry> entries;
};
