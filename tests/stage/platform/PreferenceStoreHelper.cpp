// Writes the sample preferences into the file named by its argument, as a separate
// process, so the test can read them back in another. With a key and a count as well, it
// sets that key to 1, 2 ... count instead, saving after each, as a program sharing the
// file with others does.
#include "stage/platform/PreferenceStore.h"
#include "tests/stage/platform/PreferenceSamples.h"

#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) return 2;
    using namespace preference_samples;
    stage::PreferenceStore& store = stage::PreferenceStore::getInstance();
    store.setFilePath(argv[1]);
    if (argc == 4) {
        for (int i = 1; i <= std::stoi(argv[3]); ++i) {
            store.setInt(argv[2], i);
            store.save();
        }
        return store.flush() ? 0 : 1;
    }
    store.setFloat("single", kSingle);
    store.setFloat("tiny", kTiny);
    store.setFloat("negativeZero", kNegativeZero);
    store.setDouble("third", kThird);
    store.setDouble("huge", kHuge);
    store.setInt("lowest", kLowest);
    store.setBool("flag", kFlag);
    store.setString("text", kText);
    return store.flush() ? 0 : 1;
}
