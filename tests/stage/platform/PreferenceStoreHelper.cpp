// Writes the sample preferences into the file named by its argument, as a separate
// process, so the test can read them back in another.
#include "stage/platform/PreferenceStore.h"
#include "tests/stage/platform/PreferenceSamples.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    using namespace preference_samples;
    stage::PreferenceStore& store = stage::PreferenceStore::getInstance();
    store.setFilePath(argv[1]);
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
