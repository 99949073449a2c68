/*
 * Keeps the program's settings as text in a store and checks that text on every read, with no copy
 * held elsewhere. A getter that meets an unusable value repairs it in memory only; a setter writes
 * its key and flushes.
 */
#include "Classes/Settings/ProgramSettings.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "stage/platform/Log.h"

namespace {

constexpr const char* kDamperKey = "damper";
constexpr const char* kTouchVelocityKey = "touchVelocity";
constexpr const char* kKeyboardLevelKey = "keyboardLevel";
constexpr const char* kGlideFillKey = "glideFill";

// A stored value of the wrong type or out of range (edited by hand, written by another
// build) reads as the setting's first-run value, with one warning: the repair takes its
// place in memory and goes with the next save.
void warnUnusable(stage::PreferenceStore& store, const char* key, const std::string& firstRun) {
    stage::logWarning("ProgramSettings: \"%s\" holds \"%s\", which is not a value of it; using %s", key,
                      store.getString(key).c_str(), firstRun.c_str());
}

bool readBool(stage::PreferenceStore& store, const char* key, bool firstRun = false) {
    // An absent key comes back as the first-run text, so it passes without a warning. Only the
    // exact words count: "1" or "True" is repaired.
    const std::string text = store.getString(key, firstRun ? "true" : "false");
    if (text == "true" || text == "false") return text == "true";
    // The warning quotes the stored text, so it has to come before the repair overwrites it.
    warnUnusable(store, key, firstRun ? "true" : "false");
    store.setBool(key, firstRun);
    return firstRun;
}

int readInt(stage::PreferenceStore& store, const char* key, int firstRun, int least, int most) {
    const std::string text = store.getString(key, std::to_string(firstRun));
    int value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is not a digit, so "7x" yields 7 but fails the end
    // check. For a range of 0 to 10, "12" parses fully and fails the range; empty text fails with
    // an error code.
    if (problem == std::errc() && end == text.data() + text.size() && value >= least && value <= most) return value;
    warnUnusable(store, key, std::to_string(firstRun));
    store.setInt(key, firstRun);
    return firstRun;
}

}  // namespace

ProgramSettings* ProgramSettings::getInstance() {
    // Never being deleted, it stays usable while other static objects are destroyed at exit.
    static ProgramSettings* instance = new ProgramSettings();
    return instance;
}

bool ProgramSettings::getDamper() const { return readBool(store, kDamperKey); }

void ProgramSettings::setDamper(bool value) {
    store.setBool(kDamperKey, value);
    store.flush();
}

bool ProgramSettings::getTouchVelocity() const { return readBool(store, kTouchVelocityKey); }

void ProgramSettings::setTouchVelocity(bool value) {
    store.setBool(kTouchVelocityKey, value);
    store.flush();
}

bool ProgramSettings::getGlideFill() const { return readBool(store, kGlideFillKey, true); }

void ProgramSettings::setGlideFill(bool value) {
    store.setBool(kGlideFillKey, value);
    store.flush();
}

int ProgramSettings::getKeyboardLevel() const {
    return readInt(store, kKeyboardLevelKey, kKeyboardLevelSteps, 0, kKeyboardLevelSteps);
}

void ProgramSettings::setKeyboardLevel(int value) {
    // 14 is stored as 10 and -3 as 0, so the setter cannot write a level that readInt would
    // reject.
    store.setInt(kKeyboardLevelKey, std::clamp(value, 0, kKeyboardLevelSteps));
    store.flush();
}
