/*
 * Three preference entries are read and written through the one store that the singleton owns.
 * Each setter puts its value in the store and flushes it before returning, while the getters
 * supply the value used when a key is absent.
 */
#include "Classes/Settings/ProgramSettings.h"

#include <algorithm>

namespace {

constexpr const char* kDamperKey = "damper";
constexpr const char* kTouchVelocityKey = "touchVelocity";
constexpr const char* kKeyboardLevelKey = "keyboardLevel";

}  // namespace

ProgramSettings* ProgramSettings::getInstance() {
    static ProgramSettings* instance = new ProgramSettings();
    return instance;
}

bool ProgramSettings::getDamper() const { return store.getBool(kDamperKey, false); }

void ProgramSettings::setDamper(bool value) {
    store.setBool(kDamperKey, value);
    store.flush();
}

bool ProgramSettings::getTouchVelocity() const { return store.getBool(kTouchVelocityKey, false); }

void ProgramSettings::setTouchVelocity(bool value) {
    store.setBool(kTouchVelocityKey, value);
    store.flush();
}

int ProgramSettings::getKeyboardLevel() const {
    // An absent key reads as the top step, 10. A stored 14 reads as 10 and a stored -3 as 0, but
    // the entry itself is left as it was.
    return std::clamp(store.getInt(kKeyboardLevelKey, kKeyboardLevelSteps), 0, kKeyboardLevelSteps);
}

void ProgramSettings::setKeyboardLevel(int value) {
    store.setInt(kKeyboardLevelKey, std::clamp(value, 0, kKeyboardLevelSteps));
    store.flush();
}
