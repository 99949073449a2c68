#include "Classes/Settings/UserData.h"

#include <cstdio>
#include <limits>
#include <string>

#include "stage/platform/Log.h"
#include "stage/platform/PreferenceStore.h"

namespace {

stage::PreferenceStore& store() { return stage::PreferenceStore::getInstance(); }

// These strings are the names of the entries in the saved file. Changing one makes the value
// people already have under it read as missing, so it falls back to the first-run value.
constexpr const char* kSavedKey = "isHaveSaveFileXml";
constexpr const char* kTextKey = "isText";
constexpr const char* kCurIndexKey = "curIndex";
constexpr const char* kSingleKey = "single";
constexpr const char* kPk1Key = "pk1";
constexpr const char* kPk2Key = "pk2";
constexpr const char* kDouble1Key = "double1";
constexpr const char* kDouble2Key = "double2";
constexpr const char* kSgScaleKey = "sgScale";
constexpr const char* kPkScaleKey = "pkScale";
constexpr const char* kDbScaleKey = "dbScale";

// The first-run values have to lie inside the ranges the getters accept. Otherwise a repaired
// entry would fail the check again and be logged on every read.
constexpr int kFirstRunIndex = 1;
constexpr float kFirstRunPosition = 0.5f;
constexpr float kFirstRunScale = 1.0f;
// The zoom buttons of the settings panel never store a scale outside these.
constexpr float kLeastScale = 0.1836969f;
constexpr float kMostScale = 1.5f;

// A stored value no screen can use (edited by hand, restored from elsewhere, written by
// an older build, or missing) gives way to the first-run value of its key alone. The
// caller keeps the repair in memory, so it is logged once and written with the next
// save, and every other entry of the file stays as it was.
void warnUnusable(const char* key, const char* firstRun) {
    // Tells a bad value from an absent one, so the log can quote the text that was found.
    if (store().contains(key))
        stage::logPrint(stage::LogPriority::Warn, stage::kEngineLogTag,
                        "UserData: \"%s\" holds \"%s\", which no screen can use; using %s", key,
                        store().getString(key).c_str(), firstRun);
    else
        stage::logPrint(stage::LogPriority::Warn, stage::kEngineLogTag, "UserData: \"%s\" is missing; using %s", key,
                        firstRun);
}

float getFloat(const char* key, float firstRun, float least, float most) {
    // NaN stands in for a missing key: both comparisons below fail for it, so a missing entry
    // takes the same repair path as one out of range.
    const float value = store().getFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (value >= least && value <= most) return value;  // false for NaN
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(firstRun));
    // Logged before the store is changed, since the warning reads the unusable text back from the
    // store.
    warnUnusable(key, text);
    store().setFloat(key, firstRun);
    return firstRun;
}

float getPosition(const char* key) { return getFloat(key, kFirstRunPosition, 0.0f, 1.0f); }
float getScale(const char* key) { return getFloat(key, kFirstRunScale, kLeastScale, kMostScale); }

// The marker lost or garbled beside stored values: they stay (one no screen can use gives
// way when it is read), and only missing keys take their first-run values.
void warnOfLostMarker() {
    for (const char* key : {kTextKey, kCurIndexKey, kSingleKey, kPk1Key, kPk2Key, kDouble1Key, kDouble2Key, kSgScaleKey,
                            kPkScaleKey, kDbScaleKey})
        if (store().contains(key)) {
            warnUnusable(kSavedKey, "true, keeping the values stored beside it");
            return;
        }
}

// The value is not checked here, only when it is read. A position of 1.2 is saved as it is, and
// the next getter finds it above 1, logs it and returns 0.5.
void setFloat(const char* key, float value) {
    store().setFloat(key, value);
    store().save();
}

}  // namespace

UserData* UserData::getInstance() {
    static UserData* instance = new UserData();
    return instance;
}

bool UserData::isHaveSaveFile() {
    if (store().getBool(kSavedKey)) return true;
    warnOfLostMarker();
    store().setBool(kSavedKey, true);
    if (!store().contains(kTextKey)) store().setBool(kTextKey, false);
    for (const char* key : {kSingleKey, kPk1Key, kPk2Key, kDouble1Key, kDouble2Key})
        if (!store().contains(key)) store().setFloat(key, kFirstRunPosition);
    for (const char* key : {kSgScaleKey, kPkScaleKey, kDbScaleKey})
        if (!store().contains(key)) store().setFloat(key, kFirstRunScale);
    if (!store().contains(kCurIndexKey)) store().setInt(kCurIndexKey, kFirstRunIndex);
    store().save();
    return false;
}

bool UserData::getTextVist() {
    // Read as text, because a read as bool could not show that the entry is unusable. Only the
    // exact words count: "1" or "TRUE" is logged and replaced by false.
    const std::string text = store().getString(kTextKey);
    if (text == "true" || text == "false") return text == "true";
    warnUnusable(kTextKey, "false");
    store().setBool(kTextKey, false);
    return false;
}

void UserData::setTextVist(bool value) {
    store().setBool(kTextKey, value);
    store().save();
}

int UserData::getCurIndex() {
    // Absent, it is the store's 0 for an int, as it always read; only a stored value no
    // screen can use is repaired.
    if (!store().contains(kCurIndexKey)) return 0;
    const int value = store().getInt(kCurIndexKey, -1);
    if (value >= 0 && value <= 2) return value;
    warnUnusable(kCurIndexKey, std::to_string(kFirstRunIndex).c_str());
    store().setInt(kCurIndexKey, kFirstRunIndex);
    return kFirstRunIndex;
}

void UserData::setCurIndex(int value) {
    store().setInt(kCurIndexKey, value);
    store().save();
}

float UserData::getSingle() { return getPosition(kSingleKey); }
void UserData::setSingle(float value) { setFloat(kSingleKey, value); }
float UserData::getPk1() { return getPosition(kPk1Key); }
void UserData::setPk1(float value) { setFloat(kPk1Key, value); }
float UserData::getPk2() { return getPosition(kPk2Key); }
void UserData::setPk2(float value) { setFloat(kPk2Key, value); }
float UserData::getDouble1() { return getPosition(kDouble1Key); }
void UserData::setDouble1(float value) { setFloat(kDouble1Key, value); }
float UserData::getDouble2() { return getPosition(kDouble2Key); }
void UserData::setDouble2(float value) { setFloat(kDouble2Key, value); }
float UserData::getSgScale() { return getScale(kSgScaleKey); }
void UserData::setSgScale(float value) { setFloat(kSgScaleKey, value); }
float UserData::getPkScale() { return getScale(kPkScaleKey); }
void UserData::setPkScale(float value) { setFloat(kPkScaleKey, value); }
float UserData::getDbScale() { return getScale(kDbScaleKey); }
void UserData::setDbScale(float value) { setFloat(kDbScaleKey, value); }
