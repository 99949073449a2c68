// Arbitrary bytes as the preference file, then a string written through the store and
// read back from the file it saved. Beyond "no crash": a file that does not load whole is
// kept aside as it was (what still reads is written back in its place), and whatever key
// and text a writer sets is what a later start reads.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "stage/platform/LogCapture.h"
#include "stage/platform/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// In memory where the machine has it: every flush syncs the file, which on a disk
// holds the fuzzer to a few hundred runs a second.
const TempFolder& scratchFolder() {
    static const TempFolder folder = TempFolder::inMemory();
    fuzzCheck(!folder.getPath().empty(), "a scratch folder can be made");
    return folder;
}

// The store speaks C strings, and a file cannot hold NUL: no writer can set one.
std::string withoutNul(std::string text) {
    std::erase(text, '\0');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Corrupt files are the usual case here: keep their lines off the terminal.
    static stage::LogCapture quiet(true);
    const fs::path file = scratchFolder() / "prefs.xml";
    const fs::path aside = file.string() + ".corrupt";
    fs::remove(aside);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;

    stage::PreferenceStore& store = stage::PreferenceStore::getInstance();
    store.setFilePath(file.string());
    const fs::path kept = fs::exists(aside) ? aside : file;
    fuzzCheck(TempFolder::read(kept.string()) == bytes, "the file loads in place or is kept aside as it was");

    FuzzedDataProvider provider(data, size);
    const std::string key = withoutNul(provider.ConsumeRandomLengthString(64));
    const std::string text = withoutNul(provider.ConsumeRemainingBytesAsString());
    store.setString(key, text);
    fuzzCheck(store.flush(), "the scratch folder takes the file");
    fs::remove(aside);
    store.setFilePath(file.string());
    fuzzCheck(!fs::exists(aside), "a file the store wrote loads again");
    fuzzCheck(store.getString(key, "\x01missing") == text, "a string reads back as it was set");

    store.setFilePath("");
    quiet.clear();
    return 0;
}
